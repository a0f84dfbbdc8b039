// The host entry point's dispatcher, the plug-in object and the registration of the external
// functions with the host.
#pragma once

#include <fmx/sdk.h>
#include <shell/strings.h>

#include <cstdint>
#include <span>
#include <vector>

namespace hq {

// One external function or constant to register. Constants are hidden (display flags 0), the
// others are shown (0xFF00).
struct FunctionEntry {
    uint16_t id;
    fmx_ExternalFunction callback;
    int16_t minArgs;
    int16_t maxArgs;
    bool hidden = false;
};

inline constexpr int32_t kInitResult = 59;
inline constexpr uint32_t kDisplayFlagsShown = 0xFF00;
inline constexpr uint32_t kDisplayFlagsHidden = 0;
inline constexpr int16_t kFirstVersionWithDescription = 56;

// The one plug-in object: the creator, the ids the host accepted and the host application type.
class ZdPlugin {
  public:
    explicit ZdPlugin(const fmx::QuadChar& creator);
    // Unregisters every accepted id in registration order; never throws.
    ~ZdPlugin();
    ZdPlugin(const ZdPlugin&) = delete;
    ZdPlugin& operator=(const ZdPlugin&) = delete;

    int16_t RegisterFunction(uint16_t id, fmx_ExternalFunction callback, int16_t minArgs, int16_t maxArgs);
    int16_t RegisterHiddenFunction(uint16_t id, fmx_ExternalFunction callback, int16_t minArgs,
                                   int16_t maxArgs);
    // A maximum of 0 means the minimum. Below extension version 56 the host gets no description.
    // Returns the host's code; 0 adds the id to the registered list.
    int16_t DoRegister(uint32_t displayFlags, uint16_t id, fmx_ExternalFunction callback, int16_t minArgs,
                       int16_t maxArgs);

    void SetAppType(uint8_t appType) { appType_ = appType; }
    bool IsServerApp() const { return appType_ == 3 || appType_ == 4 || appType_ == 7; }
    const std::vector<uint16_t>& Registered() const { return registered_; }

  private:
    fmx::QuadChar creator_;
    std::vector<uint16_t> registered_;
    uint8_t appType_ = 0;
};

// Process-wide: the call block of the latest entry call, and the plug-in object between Init and
// Shutdown. Written only by HandleExternCall.
extern fmx_CallBlock* gHostCallBlock;
extern ZdPlugin* gPlugin;

// Everything FMExternCallProc does: stores the block, then 0 Init, 4 Shutdown, 7 GetString; every
// other selector is ignored and leaves the result field as it was. No exception leaves it.
void HandleExternCall(fmx_CallBlock* block, std::span<const FunctionEntry> table);

// Creates the plug-in object and registers the table in its order. A registration that raises is
// skipped like a refused one; always returns 59.
int32_t PluginInit(fmx_CallBlock* block, std::span<const FunctionEntry> table);

// Destroys the plug-in object (which unregisters) when there is one.
void PluginShutdown();

}  // namespace hq
