/*
 * Opens a plug-in binary for the life of one object and reaches its code by exported name. A
 * failed load leaves the handle null; lookups then give null and create returns null instead of
 * calling through it. Instances run code inside the binary, so they must be finished with before
 * the object is destroyed.
 */
#include "support/loaded_plugin.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace korven::testhost {

LoadedPlugin::LoadedPlugin(const char* path) {
#if defined(_WIN32)
    handle_ = reinterpret_cast<void*>(LoadLibraryA(path));
#else
    // RTLD_NOW makes an unresolved function fail here, not at its first call.
    handle_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
#endif
}

LoadedPlugin::~LoadedPlugin() {
#if defined(_WIN32)
    if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
#else
    if (handle_) dlclose(handle_);
#endif
}

EntryPoint LoadedPlugin::symbol(const char* name) const {
    if (!handle_) return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name)));
#else
    return reinterpret_cast<EntryPoint>(dlsym(handle_, name));
#endif
}

vst::AEffect* LoadedPlugin::create() const {
    EntryPoint entry = symbol("VSTPluginMain");
    return entry ? entry(recordingHostCallback) : nullptr;
}

// Reads through e unchecked: test create() for null first.
intptr_t dispatch(vst::AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    return e->dispatcher(e, opcode, index, value, ptr, opt);
}

}  // namespace korven::testhost
