// korven-validate: loads a plug-in binary through VSTPluginMain and runs the suites a
// DAW would put it through, printing their figures. Exits non-zero on any failure,
// including a fault the plug-in's shield caught and logged (it hides a crash).
//
//   korven-validate <plugin binary> [lifecycle|matrix|concurrency|hostile|buffers ...]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host_module.h"
#include "suites.h"

namespace {

using namespace korven::validate;

struct SuiteEntry {
    const char* name;
    void (*run)(Suite&, const PluginModule&);
};

constexpr SuiteEntry kSuites[] = {
    {"lifecycle", lifecycleSuite}, {"matrix", matrixSuite}, {"concurrency", concurrencySuite},
    {"hostile", hostileSuite},     {"buffers", buffersSuite},
};

size_t countOf(const std::string& text, const char* word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <plugin binary> [suite ...]\n", argv[0]);
        return 2;
    }
    // Before the plug-in is loaded: its fault log and vault go to a folder of our own.
    PrivateUserFolder folder;
    if (!folder.ready()) {
        std::fprintf(stderr, "validate: cannot make a private per-user folder\n");
        return 2;
    }
    PluginModule module(argv[1]);
    if (!module.entry()) {
        std::fprintf(stderr, "validate: cannot load %s: %s\n", argv[1], module.error().c_str());
        return 2;
    }
    std::vector<const SuiteEntry*> chosen;
    for (int i = 2; i < argc; ++i) {
        const SuiteEntry* found = nullptr;
        for (const auto& s : kSuites)
            if (std::strcmp(s.name, argv[i]) == 0) found = &s;
        if (!found) {
            std::fprintf(stderr, "validate: no suite named %s\n", argv[i]);
            return 2;
        }
        chosen.push_back(found);
    }
    if (chosen.empty())
        for (const auto& s : kSuites) chosen.push_back(&s);

    size_t failedSuites = 0;
    for (const SuiteEntry* entry : chosen) {
        const size_t logBefore = folder.faultLog().size();
        const auto started = std::chrono::steady_clock::now();
        Suite suite(entry->name);
        entry->run(suite, module);
        const std::string log = folder.faultLog().substr(logBefore);
        suite.check(log.empty(), "the shield caught " + std::to_string(countOf(log, "[KORVEN HOST SHIELD ACTIVE]")) +
                                     " faults; the log reads:\n" + log);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("%s: %s, %zu checks, %zu failed (%.1f s)\n", entry->name, suite.failures() ? "FAIL" : "PASS",
                    suite.checks(), suite.failures(), seconds);
        failedSuites += suite.failures() ? 1 : 0;
    }
    return failedSuites ? 1 : 0;
}
