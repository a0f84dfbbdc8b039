// The exception by which failures with a code and a message travel inside a call.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace hq {

// The message used where no particular text applies: the class's own name.
inline constexpr const char* kZdPluginExceptionText = "ZdPlugin_Exception";

class ZdPlugin_Exception : public std::runtime_error {
  public:
    ZdPlugin_Exception(const std::string& message, int16_t code);
    ~ZdPlugin_Exception() override;
    virtual int16_t code() const;

  private:
    int16_t code_;
};

}  // namespace hq
