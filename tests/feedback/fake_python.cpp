// Stands in for the python program on PATH in the launch tests: writes how it was
// started (its arguments, and on Windows its window request) to the file named by
// KORVEN_FAKE_PYTHON_OUT, then ends.
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

int main(int argc, char** argv) {
    const char* out = std::getenv("KORVEN_FAKE_PYTHON_OUT");
    if (out == nullptr) return 2;
    // Written aside and renamed at the end, so a reader sees all of it or nothing.
    const std::string partial = std::string(out) + ".partial";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) return 3;
    for (int i = 1; i < argc; ++i) std::fprintf(file, "arg %s\n", argv[i]);
#if defined(_WIN32)
    STARTUPINFOA startup{};
    GetStartupInfoA(&startup);
    std::fprintf(file, "show %s %d\n", (startup.dwFlags & STARTF_USESHOWWINDOW) ? "set" : "unset",
                 static_cast<int>(startup.wShowWindow));
    std::fprintf(file, "console %s\n", GetConsoleWindow() == nullptr ? "none" : "present");
#endif
    std::fclose(file);
    return std::rename(partial.c_str(), out) == 0 ? 0 : 4;
}
