// The target's fixed plug-in locations and file names.
#pragma once

namespace korven::platform {

#if defined(_WIN32)
// Neither folder ends in a separator, so code that appends a name must add one.
constexpr const char* kSharedPluginFolder = "C:\\Program Files\\VstPlugins";
constexpr const char* kCommonVst3Folder = "C:\\Program Files\\Common Files\\VST3";
// The dot is part of the extension: "Name" + kModuleExtension gives "Name.dll".
constexpr const char* kModuleExtension = ".dll";
constexpr const char* kUpdaterFileName = "KorvenUpdater.exe";
#else
constexpr const char* kSharedPluginFolder = "/usr/lib/vst";
constexpr const char* kCommonVst3Folder = "/usr/lib/vst3";
constexpr const char* kModuleExtension = ".so";
constexpr const char* kUpdaterFileName = "KorvenUpdater";
#endif

}  // namespace korven::platform
