// A small loadable module around the plug-in's own-module lookup, so a test can load it
// under any name and ask which file it thinks it is.
#include <string>

#include "platform/own_module.h"

#if defined(_WIN32)
#define KORVEN_PROBE_EXPORT extern "C" __declspec(dllexport)
#else
#define KORVEN_PROBE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

KORVEN_PROBE_EXPORT const char* korvenProbeModulePath() {
    static std::string path;
    path = korven::platform::ownModulePath();
    return path.c_str();
}
