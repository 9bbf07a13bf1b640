// The VST 2.4 plug-in ABI as this plug-in speaks it: the effect record, the entry
// signatures, the opcodes we answer or send, and the editor rectangle. Declared here
// from the published layout so that no vendor header is needed.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// 64-bit Windows has a single default convention and the compiler ignores __cdecl there; the macro
// keeps the signatures explicit.
#define KORVEN_VST_CALL __cdecl
#else
#define KORVEN_VST_CALL
#endif

namespace vst {

// Declared ahead because the signatures take an AEffect pointer and the record in turn holds
// pointers of those types.
struct AEffect;

using DispatcherProc = intptr_t(KORVEN_VST_CALL*)(AEffect* effect, int32_t opcode, int32_t index,
                                                   intptr_t value, void* ptr, float opt);
using ProcessProc = void(KORVEN_VST_CALL*)(AEffect* effect, float** inputs, float** outputs,
                                           int32_t sampleFrames);
using ProcessDoubleProc = void(KORVEN_VST_CALL*)(AEffect* effect, double** inputs,
                                                 double** outputs, int32_t sampleFrames);
using SetParameterProc = void(KORVEN_VST_CALL*)(AEffect* effect, int32_t index, float value);
using GetParameterProc = float(KORVEN_VST_CALL*)(AEffect* effect, int32_t index);

// The host's callback has the dispatcher's signature.
using HostCallback = DispatcherProc;

// Host and plug-in are compiled apart and meet only at these offsets, so no field may be moved,
// resized or inserted. Fields the effect's constructor does not set keep the zero from allocation.
struct AEffect {
    int32_t magic;
    // Four bytes of padding precede this pointer: magic ends at 4 and a pointer needs a multiple
    // of 8.
    DispatcherProc dispatcher;
    ProcessProc process;
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t flags;
    // Padding again: flags ends at 60, so this starts at 64.
    intptr_t reserved1;
    intptr_t reserved2;
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    // The plug-in's own pointer, which effectOf turns back into a Vst2Effect; null once the effect
    // is closed.
    void* object;
    void* user;
    int32_t uniqueID;
    int32_t version;
    ProcessProc processReplacing;
    // Stays null, as the effect offers only single-precision processing and sets no flag for
    // double.
    ProcessDoubleProc processDoubleReplacing;
    // Fills the record to its full size: the last pointer ends at 136, and 136 + 56 is 192.
    char future[56];
};

// These checks stop the build when a type, an alignment or the target shifts a field, which a host
// would otherwise meet as a call through a wrong pointer.
static_assert(sizeof(void*) == 8, "the record layout below is the x86-64 one");
static_assert(offsetof(AEffect, magic) == 0);
static_assert(offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, process) == 16);
static_assert(offsetof(AEffect, setParameter) == 24);
static_assert(offsetof(AEffect, getParameter) == 32);
static_assert(offsetof(AEffect, numPrograms) == 40);
static_assert(offsetof(AEffect, numParams) == 44);
static_assert(offsetof(AEffect, numInputs) == 48);
static_assert(offsetof(AEffect, numOutputs) == 52);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, reserved1) == 64);
static_assert(offsetof(AEffect, reserved2) == 72);
static_assert(offsetof(AEffect, initialDelay) == 80);
static_assert(offsetof(AEffect, ioRatio) == 92);
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, user) == 104);
static_assert(offsetof(AEffect, uniqueID) == 112);
static_assert(offsetof(AEffect, version) == 116);
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(offsetof(AEffect, processDoubleReplacing) == 128);
static_assert(sizeof(AEffect) == 192);

// The order is top, left, bottom, right, so a height is stored before its width.
struct ERect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};
static_assert(sizeof(ERect) == 8);

// The first character lands in the highest byte: 'V', 's', 't', 'P' gives 0x56737450. Shifting is
// done unsigned to keep the top byte from overflowing a signed int. Characters should be ASCII,
// since a negative char would widen to set bits over the earlier ones.
constexpr int32_t fourCharCode(char a, char b, char c, char d) {
    return static_cast<int32_t>((static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(b) << 16) |
                                (static_cast<uint32_t>(c) << 8) | static_cast<uint32_t>(d));
}

constexpr int32_t kEffectMagic = fourCharCode('V', 's', 't', 'P');

// Flags are single bits joined by OR; the three here make 1 + 16 + 32 = 49.
constexpr int32_t effFlagsHasEditor = 1 << 0;
constexpr int32_t effFlagsCanReplacing = 1 << 4;
// Tells the host to save and restore through effGetChunk and effSetChunk instead of parameter by
// parameter.
constexpr int32_t effFlagsProgramChunks = 1 << 5;

// Dispatcher opcodes (plug-in side).
enum Opcode : int32_t {
    // The numbers are fixed by the ABI and have gaps, such as 27 to 29, so each is written out.
    // Some are named here but have no case in dispatch and answer 0.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effGetVu = 9,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditDraw = 16,
    effEditMouse = 17,
    effEditKey = 18,
    effEditIdle = 19,
    effEditTop = 20,
    effEditSleep = 21,
    effIdentify = 22,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetPlugCategory = 35,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    // Reaches a handler only in the fault-injection build; otherwise dispatch answers 0.
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effStartProcess = 71,
    effStopProcess = 72,
};

// Host callback opcodes the plug-in sends.
enum HostOpcode : int32_t {
    // The index is the parameter's, and its new value travels in the float argument.
    audioMasterAutomate = 0,
    audioMasterSizeWindow = 15,
    audioMasterUpdateDisplay = 42,  // programs or parameter values changed: read them again
    audioMasterBeginEdit = 43,      // a user's gesture on parameter index starts
    audioMasterEndEdit = 44,        // and ends
};

// Text limits, including the terminating NUL.
constexpr int kVstMaxParamStrLen = 8;
constexpr int kVstMaxProgNameLen = 24;
constexpr int kVstMaxVendorStrLen = 64;
constexpr int kVstMaxProductStrLen = 64;

// Host virtual-key codes passed with effEditKeyDown.
enum VirtualKey : int32_t {
    // These are VST's own codes, not the Windows ones: Windows gives Return 13, which here is
    // VKEY_RIGHT.
    VKEY_BACK = 1,
    VKEY_TAB = 2,
    VKEY_CLEAR = 3,
    VKEY_RETURN = 4,
    VKEY_PAUSE = 5,
    VKEY_ESCAPE = 6,
    VKEY_SPACE = 7,
    VKEY_NEXT = 8,
    VKEY_END = 9,
    VKEY_HOME = 10,
    VKEY_LEFT = 11,
    VKEY_UP = 12,
    VKEY_RIGHT = 13,
    VKEY_DOWN = 14,
    VKEY_PAGEUP = 15,
    VKEY_PAGEDOWN = 16,
    VKEY_SELECT = 17,
    VKEY_PRINT = 18,
    VKEY_ENTER = 19,
    VKEY_SNAPSHOT = 20,
    VKEY_INSERT = 21,
    VKEY_DELETE = 22,
    VKEY_HELP = 23,
    // The digits must stay consecutive from 24 to 33, because editorKeyOf finds the digit by
    // subtraction.
    VKEY_NUMPAD0 = 24,
    VKEY_NUMPAD1 = 25,
    VKEY_NUMPAD2 = 26,
    VKEY_NUMPAD3 = 27,
    VKEY_NUMPAD4 = 28,
    VKEY_NUMPAD5 = 29,
    VKEY_NUMPAD6 = 30,
    VKEY_NUMPAD7 = 31,
    VKEY_NUMPAD8 = 32,
    VKEY_NUMPAD9 = 33,
    // Not every numpad key is taken: this one, the separator and divide become kHostKeyNone.
    VKEY_MULTIPLY = 34,
    VKEY_ADD = 35,
    VKEY_SEPARATOR = 36,
    VKEY_SUBTRACT = 37,
    VKEY_DECIMAL = 38,
    VKEY_DIVIDE = 39,
};

}  // namespace vst
