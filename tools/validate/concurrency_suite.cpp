// The threads a DAW runs against one instance: its audio thread, its UI thread reading
// texts and automating, and its save threads fetching the chunk, alone and two at once.
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio.h"
#include "suites.h"

namespace korven::validate {
namespace {

// Failures seen on worker threads, handed to the suite after they have joined.
class ThreadChecks {
public:
    // Passing checks return before the lock, so the threads under test are not serialised by their
    // own checks.
    void check(bool condition, const std::string& what) {
        if (condition) return;
        std::lock_guard<std::mutex> lock(mutex_);
        // The text is kept for the first 8 failures, the count for all: 11 failures are reported
        // as 8 messages and "3 more failures".
        if (messages_.size() < 8) messages_.push_back(what);
        ++failures_;
    }
    // Reads without the lock, so every thread that calls check() must have been joined. Without
    // failures the part is recorded as one passed check.
    void report(Suite& suite, const std::string& part) const {
        for (const auto& m : messages_) suite.fail(part + ": " + m);
        if (failures_ > messages_.size())
            suite.fail(part + ": " + std::to_string(failures_ - messages_.size()) + " more failures");
        if (failures_ == 0) suite.check(true, part);
    }

private:
    std::mutex mutex_;
    std::vector<std::string> messages_;
    size_t failures_ = 0;
};

// Releases all threads at once, so that they overlap from their first call.
class StartLine {
public:
    // threads must equal the number of callers of arrive(): with fewer, those that came would spin
    // for ever.
    explicit StartLine(int threads) : waiting_(threads) {}
    void arrive() {
        waiting_.fetch_sub(1);
        while (waiting_.load() > 0) std::this_thread::yield();
    }

private:
    std::atomic<int> waiting_;
};

// One effGetChunk as a save thread does it: the text must be whole, and must stay as it
// was until this thread asks again, whatever other threads do meanwhile.
bool fetchAndHoldChunk(const Effect& effect, ThreadChecks& checks, std::string& copy) {
    void* data = nullptr;
    // The plug-in answers with a pointer to its own text, and the size leaves out the closing NUL
    // that is tested below at text[size].
    const intptr_t size = effect.dispatch(vst::effGetChunk, 0, 0, &data);
    const char* text = static_cast<const char*>(data);
    if (size <= 0 || text == nullptr) {
        checks.check(false, "effGetChunk answered " + std::to_string(size));
        return false;
    }
    copy.assign(text, static_cast<size_t>(size));
    checks.check(wellFormedState(copy.data(), copy.size(), 30), "a torn state text: " + copy);
    // Gives other threads a chance to run between the copy and the comparison, the stretch in
    // which the text must not change.
    std::this_thread::yield();
    const bool held = std::memcmp(text, copy.data(), copy.size()) == 0 && text[size] == '\0';
    checks.check(held, "the chunk handed out changed before this thread's next effGetChunk");
    return held;
}

void hostContract(Suite& suite, const PluginModule& module) {
    constexpr int kAudioBlocks = 3000, kUiRounds = 1500, kSaveRounds = 1500;
    Effect effect(module);
    effect.prepare(44100.0f, 256);
    const Stereo input = continuousSignal(256 * 32, 44100.0f, 17);
    ThreadChecks audioChecks, uiChecks, saveChecks;
    StartLine start(3);
    std::atomic<bool> audioRunning{true};
    // A plain counter is enough: the audio thread alone writes it and it is read after the join.
    size_t audioFrames = 0;

    std::thread audio([&] {
        start.arrive();
        Stereo in = input, out(256);
        SampleCensus total;
        for (int block = 0; block < kAudioBlocks; ++block) {
            // Loops over the 32 blocks of input: block 31 starts at 7936 and block 32 at 0 again.
            const size_t at = static_cast<size_t>(block % 32) * 256;
            float* inputs[2] = {in.left.data() + at, in.right.data() + at};
            float* outputs[2] = {out.left.data(), out.right.data()};
            effect.process(inputs, outputs, 256);
            total.add(census(out));
            audioFrames += 256;
        }
        audioChecks.check(total.clean(), std::to_string(total.nan + total.inf + total.subnormal) +
                                             " NaN, Inf or subnormal samples while other threads ran");
        audioRunning = false;
    });
    std::thread ui([&] {
        start.arrive();
        char text[256];
        for (int round = 0; round < kUiRounds; ++round) {
            for (int p = 0; p < 17; ++p) {
                const float v = effect.record()->getParameter(effect.record(), p);
                uiChecks.check(v >= 0.0f && v <= 1.0f, "parameter " + std::to_string(p) + " reads " + std::to_string(v));
                // Filled with a non-zero byte, so a NUL found afterwards was written by this call
                // and not left from the last one.
                std::memset(text, 0x7F, sizeof text);
                effect.dispatch(vst::effGetParamDisplay, p, 0, text);
                uiChecks.check(std::memchr(text, 0, 8) != nullptr, "a display text without NUL in 8 bytes");
            }
            std::memset(text, 0x7F, sizeof text);
            effect.dispatch(vst::effGetProgramName, 0, 0, text);
            uiChecks.check(std::memchr(text, 0, 24) != nullptr, "a program name without NUL in 24 bytes");
            effect.dispatch(vst::effEditIdle);
            // Automation from the UI, never the Bypass switch, so the engine keeps working.
            const int index = round % 17 == 11 ? 0 : round % 17;
            // Values run from 0.00 to 1.00 in steps of 0.01. Rounds 11 and 28 would both pick
            // index 11 and use 0 instead.
            effect.record()->setParameter(effect.record(), index, static_cast<float>(round % 101) / 100.0f);
        }
    });
    std::thread save([&] {
        start.arrive();
        std::string copy;
        for (int round = 0; round < kSaveRounds; ++round) {
            if (!fetchAndHoldChunk(effect, saveChecks, copy)) continue;
            if (round % 8 == 0) {
                // Every eighth round puts back the state just fetched, so this thread writes the
                // state as well as reading it. The plug-in gets the private copy, not the pointer
                // it handed out.
                const intptr_t taken = effect.dispatch(vst::effSetChunk, 0, static_cast<intptr_t>(copy.size()), copy.data());
                saveChecks.check(taken == 1, "effSetChunk refused a text effGetChunk gave");
            }
            // Round 16 selects program 16 and round 32 program 2, so the program can also change
            // under the audio and UI threads.
            if (round % 16 == 0) effect.setProgram(round % 30);
        }
    });
    // All three must end before the reports and before the locals they capture by reference go
    // away.
    audio.join();
    ui.join();
    save.join();
    audioChecks.report(suite, "audio thread");
    uiChecks.report(suite, "UI thread");
    saveChecks.report(suite, "save thread");
    suite.figure("audio, UI and save threads at once: " + std::to_string(audioFrames) + " frames, " +
                 std::to_string(kUiRounds * 17) + " parameter reads and texts, " + std::to_string(kSaveRounds) +
                 " chunks fetched and held");
}

void twoSaveThreads(Suite& suite, const PluginModule& module) {
    constexpr int kRounds = 10000;
    Effect effect(module);
    effect.prepare(44100.0f, 256);
    effect.setProgram(4);
    ThreadChecks checks;
    StartLine start(2);
    std::atomic<int> held{0};
    // Both threads run this one lambda on the same instance, each with its own copy. Nothing sets
    // parameters or programs meanwhile, so the two fetches are the only calls that can disturb
    // each other.
    auto saver = [&] {
        start.arrive();
        std::string copy;
        for (int round = 0; round < kRounds; ++round) held += fetchAndHoldChunk(effect, checks, copy) ? 1 : 0;
    };
    std::thread a(saver), b(saver);
    a.join();
    b.join();
    checks.report(suite, "two save threads");
    suite.figure("two save threads: " + std::to_string(held.load()) + " of " + std::to_string(2 * kRounds) +
                 " chunks whole and held");
}

// A host renaming the program while its UI (or the editor) reads the names.
void namesWhileRead(Suite& suite, const PluginModule& module) {
    constexpr int kRounds = 10000;
    // The names cover empty, short, exactly 23 characters and longer; 23 plus the NUL fills the 24
    // bytes that the readers check.
    static const char* const kNames[] = {"", "Kick", "A name of exactly 23 ch", "A rather long name of forty characters.",
                                         "Snare Room", "x"};
    Effect effect(module);
    ThreadChecks checks;
    StartLine start(3);
    // Accepts the name a reader may find before the first rename, or one of the list cut to 23
    // characters. The length test refuses a text that goes on past the cut.
    auto known = [](const char* text) {
        if (std::strcmp(text, "Default Neutral") == 0) return true;
        for (const char* name : kNames)
            if (std::strncmp(text, name, 23) == 0 && std::strlen(text) == std::min<size_t>(std::strlen(name), 23)) return true;
        return false;
    };
    std::thread writer([&] {
        start.arrive();
        char name[64];
        for (int round = 0; round < kRounds; ++round) {
            std::strcpy(name, kNames[round % 6]);
            effect.dispatch(vst::effSetProgramName, 0, 0, name);
        }
    });
    auto reader = [&](int opcode) {
        start.arrive();
        char text[64];
        for (int round = 0; round < kRounds; ++round) {
            std::memset(text, 0x7F, sizeof text);
            effect.dispatch(opcode, 0, 0, text);
            const bool terminated = std::memchr(text, 0, 24) != nullptr;
            checks.check(terminated, "a program name without NUL in 24 bytes");
            // known() uses string functions that need a NUL, so an unterminated text is not passed
            // to it.
            if (terminated) checks.check(known(text), std::string("a torn program name: ") + text);
        }
    };
    // The same reader runs with two opcodes, so both ways to fetch the name race with the renames.
    std::thread current(reader, vst::effGetProgramName), indexed(reader, vst::effGetProgramNameIndexed);
    writer.join();
    current.join();
    indexed.join();
    checks.report(suite, "names while read");
    suite.figure("program names: " + std::to_string(kRounds) + " renames against " + std::to_string(2 * kRounds) +
                 " reads on two threads");
}

}  // namespace

// The parts run one after the other, each on an instance of its own.
void concurrencySuite(Suite& suite, const PluginModule& module) {
    hostContract(suite, module);
    twoSaveThreads(suite, module);
    namesWhileRead(suite, module);
}

}  // namespace korven::validate
