/*
 * Each class takes one operating-system resource in its constructor and gives it back in its
 * destructor. Failures are not thrown: a module keeps an error text and a null entry point, a
 * folder keeps an empty path, and a buffer that cannot be mapped aborts the process. The folder
 * has to exist before a module is loaded, because it works by changing an environment variable
 * that the plug-in can read from then on.
 */
#include "host_module.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace korven::validate {

PluginModule::PluginModule(const std::string& path) {
#if defined(_WIN32)
    handle_ = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (!handle_) {
        error_ = "LoadLibrary failed with error " + std::to_string(GetLastError());
        return;
    }
    entry_ = reinterpret_cast<EntryPoint>(
        reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), "VSTPluginMain")));
#else
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        error_ = dlerror();
        return;
    }
    entry_ = reinterpret_cast<EntryPoint>(dlsym(handle_, "VSTPluginMain"));
#endif
    // The handle stays set when the export is missing, so the destructor still unloads the
    // library.
    if (!entry_) error_ = "no VSTPluginMain export";
}

PluginModule::~PluginModule() {
#if defined(_WIN32)
    if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
#else
    if (handle_) dlclose(handle_);
#endif
}

PrivateUserFolder::PrivateUserFolder() {
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    // create_directory returns false for a folder that already exists, so one left behind under
    // the same process id is skipped, not reused.
    for (int attempt = 0; attempt < 100; ++attempt) {
#if defined(_WIN32)
        const unsigned long id = GetCurrentProcessId();
#else
        const unsigned long id = static_cast<unsigned long>(getpid());
#endif
        const auto candidate = base / ("korven-validate-" + std::to_string(id) + "-" + std::to_string(attempt));
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate.string();
            break;
        }
    }
    if (path_.empty()) return;
#if defined(_WIN32)
    SetEnvironmentVariableW(L"APPDATA", std::filesystem::path(path_).wstring().c_str());
#else
    setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
#endif
}

PrivateUserFolder::~PrivateUserFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string PrivateUserFolder::faultLog() const {
    const auto log = std::filesystem::path(path_) / "KorvenAudio" / "CrashReports" / "host_shield_log.txt";
    std::ifstream in(log, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A log that does not exist leaves the stream failed, which gives the empty text.
    return in ? text.str() : std::string();
}

FencedBuffer::FencedBuffer(size_t size) {
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
#else
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
    // Rounds up to whole pages, since protection works per page. With 4096-byte pages, size 24
    // gives usable 4096 and mapped_ 8192.
    const size_t usable = (size + page - 1) / page * page;
    mapped_ = usable + page;
#if defined(_WIN32)
    base_ = VirtualAlloc(nullptr, mapped_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    DWORD old = 0;
    if (base_) VirtualProtect(static_cast<char*>(base_) + usable, page, PAGE_NOACCESS, &old);
#else
    base_ = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base_ == MAP_FAILED) base_ = nullptr;
    if (base_) mprotect(static_cast<char*>(base_) + usable, page, PROT_NONE);
#endif
    if (!base_) {
        std::fprintf(stderr, "validate: cannot map a fenced buffer\n");
        std::abort();
    }
    // For size 24 this is offset 4072, so byte 24 is the first inaccessible one. The start is
    // therefore not page-aligned in general.
    data_ = static_cast<char*>(base_) + usable - size;
}

FencedBuffer::~FencedBuffer() {
#if defined(_WIN32)
    VirtualFree(base_, 0, MEM_RELEASE);
#else
    munmap(base_, mapped_);
#endif
}

}  // namespace korven::validate
