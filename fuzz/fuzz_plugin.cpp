/*
 * Holds the process-wide state behind the fuzz checks: one private folder, one effect and the log
 * size last seen. The folder is made and exported as XDG_CONFIG_HOME before the shared effect is
 * constructed, and the shield's log is looked for beneath it. A log whose size has changed ends
 * the run through fail, as does any failed require.
 */
#include "fuzz_plugin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "format/vst2/vst2_effect.h"
#include "state_text_shape.h"

namespace korven::fuzz {
namespace {

std::string gUserFolder;
off_t gLogSize = 0;

std::string logPath() { return gUserFolder + "/KorvenAudio/CrashReports/host_shield_log.txt"; }

}  // namespace

void fail(const std::string& message) {
    std::fprintf(stderr, "fuzz check failed: %s\n", message.c_str());
    std::abort();
}

// An empty gUserFolder means not made yet, so later calls return at once. An empty TMPDIR counts
// as unset.
void usePrivateUserFolder() {
    if (!gUserFolder.empty()) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/korven-fuzz-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) fail("cannot make a private per-user folder");
    gUserFolder = pattern;
    setenv("XDG_CONFIG_HOME", gUserFolder.c_str(), 1);
}

void requireNoShieldFault() {
    struct stat info;
    // No log file, or one of unchanged size, means no new fault.
    if (stat(logPath().c_str(), &info) != 0 || info.st_size == gLogSize) return;
    std::FILE* log = std::fopen(logPath().c_str(), "rb");
    // Zeroed and filled to at most 2047 bytes, so the text always ends in a NUL.
    char text[2048] = {};
    if (log) {
        std::fseek(log, gLogSize, SEEK_SET);
        std::fread(text, 1, sizeof text - 1, log);
        std::fclose(log);
    }
    gLogSize = info.st_size;
    fail(std::string("the shield caught a fault:\n") + text);
}

vst::AEffect* newEffect() { return &(new vst2::Vst2Effect(nullptr))->effect; }

vst::AEffect* sharedEffect() {
    // The static initializer runs once, on the first call.
    static vst::AEffect* effect = [] {
        usePrivateUserFolder();
        vst::AEffect* e = newEffect();
        require(e != nullptr, "VSTPluginMain returned no record");
        return e;
    }();
    return effect;
}

intptr_t dispatch(vst::AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    return e->dispatcher(e, opcode, index, value, ptr, opt);
}

std::string stateText(vst::AEffect* e) {
    void* data = nullptr;
    const intptr_t size = dispatch(e, vst::effGetChunk, 0, 0, &data);
    require(size > 0 && data != nullptr, "effGetChunk gave nothing");
    // The returned size sets the length, not a NUL.
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

bool wellFormedState(const std::string& text) { return validate::wellFormedState(text.data(), text.size(), 30); }

}  // namespace korven::fuzz
