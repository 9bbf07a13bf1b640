// The module path comes from the loaded module, not from the product name or the host:
// a probe module loaded under another name reports that name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/own_module.h"
#include "update_test_support.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

namespace fs = std::filesystem;
using korven::updatetest::TempFolder;

TEST(OwnModule, ALoadedModuleKnowsTheNameItWasLoadedUnder) {
    TempFolder dir;
#if defined(_WIN32)
    const std::string copy = dir.file("Renamed Shaper.dll");
#else
    const std::string copy = dir.file("Renamed Shaper.so");
#endif
    // Windows builds name it beside the test program; Linux builds give the full path.
    const fs::path probe = fs::path(korven::platform::hostProgramPath()).parent_path() / KORVEN_MODULE_PROBE;
    fs::copy_file(probe, copy);
    using Probe = const char* (*)();
#if defined(_WIN32)
    HMODULE module = LoadLibraryA(copy.c_str());
    ASSERT_NE(module, nullptr);
    auto ask = reinterpret_cast<Probe>(reinterpret_cast<void*>(GetProcAddress(module, "korvenProbeModulePath")));
#else
    void* module = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto ask = reinterpret_cast<Probe>(dlsym(module, "korvenProbeModulePath"));
#endif
    ASSERT_NE(ask, nullptr);
    const std::string reported = ask();
    EXPECT_TRUE(fs::equivalent(reported, copy)) << reported;
    EXPECT_EQ(fs::path(reported).filename().string(), fs::path(copy).filename().string());
    EXPECT_NE(reported, korven::platform::hostProgramPath());
#if defined(_WIN32)
    FreeLibrary(module);
#else
    dlclose(module);
#endif
}

}  // namespace
