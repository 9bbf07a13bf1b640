/*
 * Turns each opcode the host sends into a call on the engine, the model or the editor, and the
 * outcome into the integer the host gets back. dispatch is a single switch; the helpers above it
 * bound what is written to the host's buffers and take the bank mutex for program names and chunk
 * loading. Names are copied into memory the host owns, while a saved state stays in the effect's
 * per-thread store and only its address goes out. An opcode without a case answers 0.
 */
#include "format/vst2/dispatcher.h"

#include <cstring>
#include <mutex>

#include "common/identity.h"
#include "dsp/engine.h"
#include "dsp/meter_feed.h"
#include "editor/editor_api.h"
#include "editor/value_entry.h"
#include "format/vst2/host_keys.h"
#include "model/parameters.h"
#include "model/presets.h"
#include "model/state_chunk.h"

namespace korven::vst2 {
namespace {

// Copies at most maxChars characters of source and a NUL.
void copyText(void* ptr, const char* source, size_t maxChars) {
    char* out = static_cast<char*>(ptr);
    size_t i = 0;
    for (; i < maxChars && source[i] != '\0'; ++i) out[i] = source[i];
    // With maxChars 7, an eight-letter name loses its last letter and the NUL lands in out[7], so
    // the buffer must hold maxChars + 1 bytes.
    out[i] = '\0';
}

// The ABI limits count the NUL and copyText adds its own, so each count here is one less: 8 gives
// 7 characters.
constexpr size_t kParamTextChars = vst::kVstMaxParamStrLen - 1;
constexpr size_t kProgramNameChars = vst::kVstMaxProgNameLen - 1;
constexpr size_t kVendorChars = vst::kVstMaxVendorStrLen - 1;
constexpr intptr_t kVstVersion = 2400;
constexpr intptr_t kPlugCategoryEffect = 1;  // hosts file a plug-in answering 0 as "Unknown"

// Must pass before an index is cast to size_t, where -1 would become a huge subscript.
bool programInBank(const PluginInstance& inst, int index) {
    return index >= 0 && index < inst.programCount();
}

void invalidateEditor(PluginInstance& inst) { inst.repaintEditor(); }

// Answers 1 only when a loader accepted the data; null data, a size of 0 or less, and refused data
// answer 0 without a repaint.
intptr_t setChunk(PluginInstance& inst, const void* data, intptr_t size) {
    if (data == nullptr || size <= 0) return 0;
    const size_t bytes = static_cast<size_t>(size);
    {
        // This scope frees the mutex before the repaint is asked for; std::mutex is not recursive,
        // so a repaint that needed it would otherwise deadlock.
        const std::lock_guard<std::mutex> lock(inst.bankMutex);
        // Another version of our text is refused whole: it is not seventeen floats.
        const bool loaded = loadStateChunk(inst, data, bytes) ||
                            (!hasStateFamilyPrefix(data, bytes) && loadRawState(inst, data, bytes));
        if (!loaded) return 0;
    }
    invalidateEditor(inst);
    return 1;
}

// The state text for the calling thread, kept until that thread's next request or end.
intptr_t getChunk(Vst2Effect& fx, void* ptr) {
    if (ptr == nullptr) return 0;
    // The host receives the address of the store's own characters and must not free them; closing
    // the effect ends them too. The size returned leaves out the terminating NUL.
    const std::string& kept = fx.chunkTexts.keep(buildStateChunk(fx.instance));
    *static_cast<void**>(ptr) = const_cast<char*>(kept.data());
    return static_cast<intptr_t>(kept.size());
}

// A host's name buffer holds the VST 2.4 program-name length; a name that fills it has no NUL.
void setProgramName(PluginInstance& inst, const char* text) {
    // Counting stops at 24, so a full buffer is stored whole, though copyProgramName later gives
    // back only its first 23 characters.
    size_t length = 0;
    while (length < static_cast<size_t>(vst::kVstMaxProgNameLen) && text[length] != '\0') ++length;
    // Built before the lock is taken, so the bank is not held during the allocation.
    std::string name(text, length);
    const std::lock_guard<std::mutex> lock(inst.bankMutex);
    const int program = inst.currentProgram;
    if (programInBank(inst, program)) inst.presets[static_cast<size_t>(program)].name = std::move(name);
}

// The lock is held through the copy, so setProgramName cannot replace the string while it is read.
// An index outside the bank leaves the host's buffer untouched.
void copyProgramName(const PluginInstance& inst, void* ptr, int index) {
    const std::lock_guard<std::mutex> lock(inst.bankMutex);
    if (programInBank(inst, index)) copyText(ptr, inst.presets[static_cast<size_t>(index)].name.c_str(), kProgramNameChars);
}

// An unlisted text ends as 0, which in VST 2.4 means "don't know"; a firm no would be -1.
bool canDo(const char* text) {
    return std::strcmp(text, "receiveVstTimeInfo") == 0 || std::strcmp(text, "conformsToWindowRules") == 0 ||
           std::strcmp(text, "bypass") == 0;
}

}  // namespace

intptr_t dispatch(Vst2Effect& fx, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    using namespace vst;
    PluginInstance& inst = fx.instance;
    switch (opcode) {
        case effOpen: return 1;
        // The destructor ends both fx and inst, so nothing may touch either after the delete.
        case effClose: delete &fx; return 1;
        case effSetProgram:
            // The value travels as a pointer-sized integer; anything outside int32 is out of range.
            if (value >= 0 && value < inst.programCount()) setProgram(inst, static_cast<int>(value));
            invalidateEditor(inst);
            return 1;
        case effGetProgram: return inst.currentProgram;
        case effSetProgramName:
            if (ptr) setProgramName(inst, static_cast<const char*>(ptr));
            return 1;
        case effGetProgramName:
            if (ptr) copyProgramName(inst, ptr, inst.currentProgram);
            return 1;
        case effGetParamLabel:
            if (ptr) copyText(ptr, paramLabel(index), kParamTextChars);
            return 1;
        case effGetParamDisplay:
            if (ptr) {
                // An index out of range is shown with the value 0 instead of reading past the
                // parameters; paramDisplay still gets the index as the host sent it.
                const float v = (index >= 0 && index < kNumParams) ? inst.param(index) : 0.0f;
                copyText(ptr, paramDisplay(index, v).c_str(), kParamTextChars);
            }
            return 1;
        case effGetParamName:
            if (ptr) copyText(ptr, paramName(index), kParamTextChars);
            return 1;
        case effSetSampleRate: dsp::setSampleRate(inst.engine, inst.params, opt); return 1;
        // A value of 1 resumes and 0 suspends; any other changes nothing. The resume passes the
        // engine its present rate, so the rate itself stays.
        case effMainsChanged:
            // A resume starts a render afresh, as a new rate does: hosts render, then bounce.
            // A suspension leaves the meters as silence would, so the editor comes to rest.
            if (value == 1) dsp::setSampleRate(inst.engine, inst.params, inst.engine.sampleRate);
            if (value == 0) dsp::suspendEngine(inst.engine);
            return 0;
        case effSetBlockSize: fx.blockSize = static_cast<int32_t>(value); return 1;
        case effEditGetRect:
            // ptr is the address of a pointer, which is set to the effect's own rectangle; the
            // host gets no copy.
            if (ptr) *static_cast<ERect**>(ptr) = &fx.editorRect;
            return 1;
        case effEditOpen: return editor::openEditor(inst, inst.editorWindows(), ptr) ? 1 : 0;
        case effEditClose: editor::closeEditor(inst, inst.editorWindows()); return 1;
        case effEditKey: return 1;
        case effEditIdle: editor::idleEditor(inst, inst.editorWindows()); return 1;
        case effGetChunk: return getChunk(fx, ptr);
        case effSetChunk: return setChunk(inst, ptr, value);
        case effGetProgramNameIndexed:
            if (ptr) copyProgramName(inst, ptr, index);
            return 1;
        case effGetVendorString:
            if (ptr == nullptr) return 0;
            copyText(ptr, kVendorName, kVendorChars);
            return 1;
        case effGetProductString:
            if (ptr == nullptr) return 0;
            // The vendor limit serves here as well, both limits being 64 with the NUL.
            copyText(ptr, kProductName, kVendorChars);
            return 1;
        case effGetVendorVersion: return kVendorVersion;
        case effGetVstVersion: return kVstVersion;
        case effGetPlugCategory: return kPlugCategoryEffect;
        case effCanBeAutomated: return (index >= 0 && index < kNumParams) ? 1 : 0;
        case effCanDo: return (ptr && canDo(static_cast<const char*>(ptr))) ? 1 : 0;
        case effEditKeyDown: {
            // For this opcode index carries the character and value the virtual key. An answer of
            // 1 tells the host that the editor used the key.
            const int result = editor::valueEntryHostKey(inst, index, editorKeyOf(static_cast<int>(value)));
            return editor::commitValueEntry(inst, inst.editor.editorWindow, result) ? 1 : 0;
        }
        default: return 0;
    }
}

}  // namespace korven::vst2
