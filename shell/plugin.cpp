#include <shell/registration.h>

namespace hq {

fmx_CallBlock* gHostCallBlock = nullptr;
ZdPlugin* gPlugin = nullptr;

namespace {

constexpr char kCreator[4] = {'H', 'v', 'q', 't'};

}  // namespace

ZdPlugin::ZdPlugin(const fmx::QuadChar& creator) : creator_(creator) {}

ZdPlugin::~ZdPlugin() {
    // Each id in its own try: one failed unregistration must not keep the others registered.
    for (uint16_t id : registered_) {
        try {
            fmx::ExprEnv::UnRegisterExternalFunction(creator_, static_cast<int16_t>(id));
        } catch (...) {
        }
    }
}

int16_t ZdPlugin::RegisterFunction(uint16_t id, fmx_ExternalFunction callback, int16_t minArgs,
                                   int16_t maxArgs) {
    return DoRegister(kDisplayFlagsShown, id, callback, minArgs, maxArgs);
}

int16_t ZdPlugin::RegisterHiddenFunction(uint16_t id, fmx_ExternalFunction callback, int16_t minArgs,
                                         int16_t maxArgs) {
    return DoRegister(kDisplayFlagsHidden, id, callback, minArgs, maxArgs);
}

int16_t ZdPlugin::DoRegister(uint32_t displayFlags, uint16_t id, fmx_ExternalFunction callback,
                             int16_t minArgs, int16_t maxArgs) {
    if (maxArgs == 0) maxArgs = minArgs;

    fmx::Text name;
    fmx::Text prototype;
    LoadFunctionText(id, name, kFunctionName);
    LoadFunctionText(id, prototype, kFunctionPrototype);

    const bool withDescription =
        gHostCallBlock != nullptr && gHostCallBlock->extensionVersion >= kFirstVersionWithDescription;
    fmx_errcode code = 0;
    if (withDescription) {
        fmx::Text description;
        LoadFunctionText(id, description, kFunctionDescription);
        code =
            fmx::ExprEnv::RegisterExternalFunctionEx(creator_, static_cast<int16_t>(id), name, prototype,
                                                     description, minArgs, maxArgs, displayFlags, callback);
    } else {
        code = fmx::ExprEnv::RegisterExternalFunction(creator_, static_cast<int16_t>(id), name, prototype,
                                                      minArgs, maxArgs, displayFlags, callback);
    }
    if (code == 0) registered_.push_back(id);
    return code;
}

int32_t PluginInit(fmx_CallBlock* block, std::span<const FunctionEntry> table) {
    try {
        // A second Init without Shutdown replaces the object; its ids are unregistered first so
        // that none stays registered without an owner.
        PluginShutdown();
        const fmx::QuadChar creator(kCreator[0], kCreator[1], kCreator[2], kCreator[3]);
        gPlugin = new ZdPlugin(creator);
        gPlugin->SetAppType(static_cast<uint8_t>(block->parameter1));
    } catch (...) {
        // Without a plug-in object nothing can be registered; the host still gets its answer.
        return kInitResult;
    }

    // A registration that raises (out of memory, a host error while building its texts) is
    // skipped like a refused one, and Init goes on with the next entry.
    for (const FunctionEntry& entry : table) {
        try {
            if (entry.hidden) {
                gPlugin->RegisterHiddenFunction(entry.id, entry.callback, entry.minArgs, entry.maxArgs);
            } else {
                gPlugin->RegisterFunction(entry.id, entry.callback, entry.minArgs, entry.maxArgs);
            }
        } catch (...) {
        }
    }
    return kInitResult;
}

void PluginShutdown() {
    if (gPlugin == nullptr) return;
    delete gPlugin;
    gPlugin = nullptr;
}

void HandleExternCall(fmx_CallBlock* block, std::span<const FunctionEntry> table) {
    if (block == nullptr) return;
    gHostCallBlock = block;
    try {
        switch (block->callSelector) {
            case kFmxSelectorInit:
                block->result = static_cast<uint64_t>(static_cast<int64_t>(PluginInit(block, table)));
                break;
            case kFmxSelectorShutdown:
                PluginShutdown();
                break;
            case kFmxSelectorGetString:
                GetPluginString(static_cast<uint8_t>(block->parameter1), block->parameter2, block->parameter3,
                                reinterpret_cast<char16_t*>(block->result));
                break;
            default:
                break;
        }
    } catch (...) {
        // Nothing may reach the host through its entry point.
    }
}

}  // namespace hq
