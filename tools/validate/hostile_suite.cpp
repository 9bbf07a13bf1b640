// What a careless or broken host may pass through the ABI: every opcode with null,
// extreme and garbage arguments, unterminated texts, odd sample rates, junk chunks, bad
// parameter indices and values, odd process calls, and calls after close. None may
// fault, write past the VST text limits, or leave the instance unusable.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio.h"
#include "suites.h"

namespace korven::validate {
namespace {

// Filler for the sweep's buffer: a byte that no longer holds this value was written by the
// plug-in.
constexpr unsigned char kCanary = 0xA5;
constexpr size_t kCanaryBytes = 512;

// Kinds are sorts of hostile input and calls are single calls. Both feed the closing figure, and
// calls also picks the float argument in the opcode sweep.
struct Count {
    size_t kinds = 0, calls = 0;
};

// Opcodes whose pointer argument a host must fill in a particular way, tried on their own.
bool readsHostText(int32_t opcode) {
    // These are left out of the buffer pass, where the filler has no NUL and would be taken as the
    // host's text or chunk. They still get the null-pointer pass.
    return opcode == vst::effSetProgramName || opcode == vst::effSetChunk || opcode == vst::effCanDo;
}
// Left out of the sweep altogether, because its pointer stands for a parent window that the
// validator does not have.
bool needsRealWindow(int32_t opcode) { return opcode == vst::effEditOpen; }

// How many bytes an opcode may write at ptr: the VST text limits, a pointer for the
// opcodes that hand one back, nothing for every other opcode.
size_t writeLimit(int32_t opcode) {
    // A limit of 0 is strict: for an opcode not listed here, one changed byte in the buffer is a
    // failure.
    switch (opcode) {
        case vst::effGetParamLabel:
        case vst::effGetParamDisplay:
        case vst::effGetParamName: return vst::kVstMaxParamStrLen;
        case vst::effGetProgramName:
        case vst::effGetProgramNameIndexed: return vst::kVstMaxProgNameLen;
        case vst::effGetEffectName: return 32;
        case vst::effGetVendorString: return vst::kVstMaxVendorStrLen;
        case vst::effGetProductString: return vst::kVstMaxProductStrLen;
        case vst::effEditGetRect:
        case vst::effGetChunk: return sizeof(void*);
        default: return 0;
    }
}

// Reads back all 17 parameters, the current program and the state text after hostile input. The &=
// form runs each check even after one has failed, so a single call reports everything that is
// wrong. A NaN parameter fails too, because its comparison with 0 is false.
bool instanceSane(Suite& suite, const Effect& effect, const std::string& after) {
    vst::AEffect* e = effect.record();
    bool ok = true;
    for (int p = 0; p < 17; ++p) {
        const float v = e->getParameter(e, p);
        ok &= suite.check(v >= 0.0f && v <= 1.0f, after + ": parameter " + std::to_string(p) + " is " + std::to_string(v));
    }
    const intptr_t program = effect.dispatch(vst::effGetProgram);
    ok &= suite.check(program >= 0 && program < 30, after + ": current program is " + std::to_string(program));
    const std::string state = effect.stateText();
    ok &= suite.check(wellFormedState(state.data(), state.size(), 30), after + ": state text is " + state);
    return ok;
}

// Plays 2048 frames of ordinary signal in blocks of 256 and fails on any NaN, infinity or
// subnormal. Callers prepare the instance first, so that it is ready to process.
bool soundsFinite(Suite& suite, const Effect& effect, const std::string& after) {
    const SampleCensus c = census(render(effect, continuousSignal(2048, 44100.0f, 9), 256));
    return suite.check(c.clean(), after + ": " + std::to_string(c.nan + c.inf + c.subnormal) + " bad output samples");
}

// One instance takes the whole sweep, so damage from an early opcode can build up and show in the
// checks at the end.
void opcodeSweep(Suite& suite, const PluginModule& module, Count& count) {
    static const int32_t kIndices[] = {0, -1, 17, 30, INT32_MIN, INT32_MAX};
    static const intptr_t kValues[] = {0, -1, INTPTR_MIN, INTPTR_MAX, intptr_t(1) << 40};
    static const float kOpts[] = {0.0f, -1.0f, NAN, INFINITY, FLT_MAX};
    Effect effect(module);
    effect.prepare(44100.0f, 512);
    std::vector<unsigned char> buffer(kCanaryBytes);
    size_t overruns = 0;
    for (int32_t opcode = -64; opcode < 256; ++opcode) {
        // effClose would end the instance that the remaining opcodes still need; afterClose tests
        // it separately.
        if (opcode == vst::effClose || needsRealWindow(opcode)) continue;
        // Null pointer, every index, value and float argument.
        ++count.kinds;
        for (int32_t index : kIndices)
            for (intptr_t value : kValues) {
                // Valid programs are not hostile input, so of kValues only 0 is skipped. On a
                // 64-bit build 1 << 40 is still sent, and a plug-in that narrowed it to 32 bits
                // would see program 0.
                if (opcode == vst::effSetProgram && value >= 0 && value < 30) continue;
                // The float follows the call counter instead of having its own loop. Six indices
                // times five values make 30 calls for an opcode with nothing skipped, and each
                // float comes up six times.
                effect.dispatch(opcode, index, value, nullptr, kOpts[(count.calls++) % 5]);
            }
        if (readsHostText(opcode)) continue;
        // A buffer: nothing may be written beyond what the opcode's limit allows.
        ++count.kinds;
        for (int32_t index : kIndices)
            for (float opt : kOpts) {
                // Refilled before each call, so that bytes from the previous call are not counted
                // again.
                std::memset(buffer.data(), kCanary, buffer.size());
                effect.dispatch(opcode, index, 0, buffer.data(), opt);
                ++count.calls;
                const size_t limit = writeLimit(opcode);
                // Scans back from the end to the last changed byte. A call that writes four
                // letters and a NUL leaves written at 5, and a stray byte at offset 100 makes it
                // 101 even if the bytes between are untouched.
                size_t written = buffer.size();
                while (written > 0 && buffer[written - 1] == kCanary) --written;
                if (!suite.check(written <= limit, "opcode " + std::to_string(opcode) + " index " + std::to_string(index) +
                                                       " wrote " + std::to_string(written) + " bytes, limit " +
                                                       std::to_string(limit)))
                    ++overruns;
                // These two opcodes hand back a pointer, whose bytes need not contain a NUL.
                const bool text = limit > 0 && opcode != vst::effEditGetRect && opcode != vst::effGetChunk;
                // The NUL must lie within the limit, not just somewhere in the buffer. An opcode
                // that wrote nothing passes.
                if (text)
                    suite.check(written == 0 || std::memchr(buffer.data(), 0, limit) != nullptr,
                                "opcode " + std::to_string(opcode) + " left a text without NUL");
            }
    }
    // The sweep has sent NaN and infinite sample rates, and its buffer pass sends effMainsChanged
    // with value 0, which suspends. A normal rate and a resume are needed before the sound check
    // means anything.
    effect.dispatch(vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    effect.resume();
    instanceSane(suite, effect, "the opcode sweep");
    soundsFinite(suite, effect, "the opcode sweep");
    suite.figure("opcode sweep: opcodes -64..255 with null, extreme and buffer arguments, " +
                 std::to_string(overruns) + " writes past a limit");
}

void texts(Suite& suite, const PluginModule& module, Count& count) {
    Effect effect(module);
    // A full 24-byte name buffer without its NUL, right before an inaccessible page.
    FencedBuffer fenced(vst::kVstMaxProgNameLen);
    std::memset(fenced.data(), 'N', vst::kVstMaxProgNameLen);
    // A reader that searches for the NUL beyond 24 bytes runs into the fence and faults.
    effect.dispatch(vst::effSetProgramName, 0, 0, fenced.data());
    ++count.kinds, ++count.calls;
    char name[64] = {};
    effect.dispatch(vst::effGetProgramName, 0, 0, name);
    // The 24-byte limit includes the NUL, so 23 letters survive.
    suite.check(std::string(name) == std::string(23, 'N'),
                std::string("an unterminated 24-byte name reads back as \"") + name + "\"");
    // effCanDo with texts no host should ask about: empty, near misses, very long.
    const std::string longText(5000, 'b');
    // The near misses are one letter short, one letter too many and the wrong case, so a prefix or
    // case-insensitive match would be caught. The answer must be exactly 0.
    for (const char* text : {"", "bypas", "bypasss", "BYPASS", longText.c_str()}) {
        suite.check(effect.dispatch(vst::effCanDo, 0, 0, const_cast<char*>(text)) == 0,
                    std::string("effCanDo answers yes to \"") + text + "\"");
        ++count.calls;
    }
    ++count.kinds;
    instanceSane(suite, effect, "hostile texts");
}

// Sends broken state to a single instance through effSetChunk. A chunk may be rejected or partly
// used; what counts is that the instance still holds valid values afterwards and still plays.
void chunks(Suite& suite, const PluginModule& module, Count& count) {
    Effect effect(module);
    effect.prepare(44100.0f, 256);
    uint32_t seed = 99;
    // The fixed seed gives the same junk on every run, so a failure can be repeated. The shift
    // drops the low bits, which are the least random in this kind of generator.
    auto random = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    // Junk of every size, with and without the prefix; texts full of numbers a reader
    // could trip on.
    const std::vector<std::string> texts = {
        "KORVENTSI_V1:", "KORVENTSI_V1:-5:", "KORVENTSI_V1:2147483648:0.5", "KORVENTSI_V1:0:nan,inf,-inf,1e400,-1e400,",
        "KORVENTSI_V1:1:" + std::string(3000, '9'), "KORVENTSI_V1:3:0x1p-2,  .5,+.25e1,-0,1e-400,",
        "KORVENTSI_V1:0:" + std::string(1000, ','), "KORVENTSI_V0:0:0.1,", std::string(68, '\xff'),
        "KORVENTSI_V1:29:0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,1,1,1,1,1,1,1,1,1,1,1,1"};
    for (const std::string& text : texts) {
        // Exactly the bytes of the text, no NUL after them, ending at a fence.
        FencedBuffer fenced(text.size());
        std::memcpy(fenced.data(), text.data(), text.size());
        // The value argument carries the byte count. With no NUL and a fence behind the text, a
        // parser that ignores the count faults.
        effect.dispatch(vst::effSetChunk, 0, static_cast<intptr_t>(text.size()), fenced.data());
        ++count.kinds, ++count.calls;
        instanceSane(suite, effect, "effSetChunk of \"" + text.substr(0, 40) + "\"");
    }
    for (size_t size = 1; size <= 300; ++size) {
        FencedBuffer fenced(size);
        for (size_t i = 0; i < size; ++i) fenced.data()[i] = static_cast<char>(random());
        // Odd sizes from 21 to 299 get the 13-byte prefix, so junk also gets past a prefix check
        // and into the number parsing. At size 21, eight random bytes remain after it.
        if (size > 20 && size % 2) std::memcpy(fenced.data(), "KORVENTSI_V1:", 13);
        effect.dispatch(vst::effSetChunk, 0, static_cast<intptr_t>(size), fenced.data());
        ++count.calls;
    }
    count.kinds += 2;
    // Raw floats that are not numbers or far out of range.
    const float raw[17] = {NAN, INFINITY, -INFINITY, -1e30f, 1e30f, -0.0f, 1e-45f, 2.0f, -1.0f, 0.5f,
                           NAN, 0.25f, 1.0f, 0.0f, 3.0f, -3.0f, 0.75f};
    // One float per parameter, 17 x 4 = 68 bytes, the same length as the 0xff text above.
    effect.dispatch(vst::effSetChunk, 0, sizeof raw, const_cast<float*>(raw));
    ++count.kinds, ++count.calls;
    instanceSane(suite, effect, "junk chunks");
    soundsFinite(suite, effect, "junk chunks");
}

// Writes through the record's own function pointers, first at indices outside 0..16 and then with
// bad values at valid ones.
void parameters(Suite& suite, const PluginModule& module, Count& count) {
    Effect effect(module);
    effect.prepare(44100.0f, 256);
    vst::AEffect* e = effect.record();
    static const float kValues[] = {NAN, -NAN, INFINITY, -INFINITY, 1e30f, -1e30f, -0.0f, 1e-45f, 1.0000001f};
    static const int32_t kBadIndices[] = {-1, 17, 1000, INT32_MIN, INT32_MAX};
    for (int32_t index : kBadIndices) {
        for (float v : kValues) e->setParameter(e, index, v), ++count.calls;
        // Read after the writes, so a value stored under a bad index would show. Index 17 is the
        // first one past the end.
        suite.check(e->getParameter(e, index) == 0.0f, "getParameter(" + std::to_string(index) + ") is not 0");
        ++count.calls;
    }
    count.kinds += 2;
    for (int p = 0; p < 17; ++p)
        for (float v : kValues) {
            if (p == 11) continue;  // Bypass on would keep the engine from being heard below
            e->setParameter(e, p, v);
            ++count.calls;
            const float stored = e->getParameter(e, p);
            // A stored NaN fails here as well, since both comparisons are false for it. The value
            // 1.0000001f tests the upper edge by a hair.
            suite.check(stored >= 0.0f && stored <= 1.0f,
                        "setParameter(" + std::to_string(p) + ", " + std::to_string(v) + ") stored " + std::to_string(stored));
        }
    ++count.kinds;
    instanceSane(suite, effect, "bad parameter values");
    soundsFinite(suite, effect, "bad parameter values");
}

void sampleRates(Suite& suite, const PluginModule& module, Count& count) {
    // A new instance for each rate keeps one bad rate from affecting the next. The test signal
    // itself is still made for 44100 Hz; only the rate told to the plug-in is odd.
    for (float rate : {0.0f, -44100.0f, NAN, INFINITY, 1e-9f, 1.0f, 8000.0f, 1e9f, FLT_MAX}) {
        Effect effect(module);
        effect.prepare(rate, 256);
        ++count.kinds, ++count.calls;
        effect.setProgram(8);
        soundsFinite(suite, effect, "sample rate " + std::to_string(rate));
    }
}

void processCalls(Suite& suite, const PluginModule& module, Count& count) {
    Effect effect(module);
    effect.prepare(44100.0f, 256);
    vst::AEffect* e = effect.record();
    Stereo in = continuousSignal(256, 44100.0f, 4), out(256);
    float* inputs[2] = {in.left.data(), in.right.data()};
    float* outputs[2] = {out.left.data(), out.right.data()};
    float* noOutputs[2] = {nullptr, nullptr};
    float* leftOnly[2] = {out.left.data(), nullptr};
    float* noInputs[2] = {nullptr, nullptr};
    float* monoInput[2] = {in.left.data(), nullptr};
    for (int32_t frames : {0, -1, INT32_MIN}) {
        // The marker 7 shows whether a call with no frames, or a negative number of them, touched
        // the output.
        std::fill(out.left.begin(), out.left.end(), 7.0f);
        e->processReplacing(e, inputs, outputs, frames);
        suite.check(out.left[0] == 7.0f, "processReplacing with " + std::to_string(frames) + " frames wrote output");
        ++count.kinds, ++count.calls;
    }
    // A null array and an array of null channels are separate cases: a check for the first does
    // not cover the second.
    e->processReplacing(e, inputs, nullptr, 256);
    e->processReplacing(e, inputs, noOutputs, 256);
    e->processReplacing(e, inputs, leftOnly, 256);
    // Checked at once, before the later calls overwrite the left channel.
    suite.check(census(out).clean(), "a left-only output is not clean");
    e->processReplacing(e, nullptr, outputs, 256);
    e->processReplacing(e, noInputs, outputs, 256);
    e->processReplacing(e, monoInput, outputs, 256);
    e->process(e, inputs, outputs, 256);  // the old accumulating entry
    count.kinds += 7, count.calls += 7;
    suite.check(census(out).clean(), "odd process calls left bad samples");
    soundsFinite(suite, effect, "odd process calls");
}

// Takes the record before closing and then calls its function pointers directly, as a host holding
// on to an old pointer would.
void afterClose(Suite& suite, const PluginModule& module, Count& count) {
    Effect effect(module);
    vst::AEffect* e = effect.record();
    effect.close();
    // The record stays readable after close; every call through it must do nothing.
    char text[64] = {};
    // The text starts zeroed, so a first byte of 0 shows that no name was written.
    suite.check(e->dispatcher(e, vst::effGetProductString, 0, 0, text, 0.0f) == 0 && text[0] == 0,
                "the dispatcher answers after effClose");
    suite.check(e->getParameter(e, 0) == 0.0f, "getParameter answers after effClose");
    e->setParameter(e, 0, 0.3f);
    Stereo in(64), out(64);
    float* io[2] = {in.left.data(), in.right.data()};
    float* o[2] = {out.left.data(), out.right.data()};
    // Neither this call nor setParameter has its result checked: the test is that they return
    // without a fault.
    e->processReplacing(e, io, o, 64);
    suite.check(e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0.0f) == 0, "a second effClose answers");
    count.kinds += 5, count.calls += 5;
}

}  // namespace

// Each test makes its own instances, so what one leaves behind does not reach the next. They share
// only the module, the suite and the running count.
void hostileSuite(Suite& suite, const PluginModule& module) {
    Count count;
    opcodeSweep(suite, module, count);
    texts(suite, module, count);
    chunks(suite, module, count);
    parameters(suite, module, count);
    sampleRates(suite, module, count);
    processCalls(suite, module, count);
    afterClose(suite, module, count);
    suite.figure("hostile input: " + std::to_string(count.calls) + " calls of " + std::to_string(count.kinds) + " kinds");
}

}  // namespace korven::validate
