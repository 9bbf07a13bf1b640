/*
 * Loads a VST 2.4 binary and wraps each instance it creates, so that other code never handles the
 * effect record itself. Parameter values and audio go straight through the record's function
 * pointers; nearly everything else passes through dispatch() as an opcode. An instance is opened
 * on construction, may be configured, and needs prepare() before process(); its destructor undoes
 * these steps in reverse. The library has to outlive its instances, because their code lives in
 * it.
 */
#include "plugin_host.h"

#include <dlfcn.h>

#include <cstring>

#include "errors.h"

namespace korven::render {
namespace {

// Host callback opcodes we answer beyond what the plug-in sends.
constexpr int32_t kAudioMasterVersion = 1;

// A plug-in may call this while its entry point is still running, before an Effect exists, so it
// uses no instance. 2400 announces VST 2.4; 0 means the request is not handled.
intptr_t KORVEN_VST_CALL hostCallback(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    // Automation and window-size requests mean nothing offline.
    return opcode == kAudioMasterVersion ? 2400 : 0;
}

// Text opcodes write into a host buffer; give them room well beyond the VST limits.
constexpr size_t kTextBuffer = 256;

}  // namespace

PluginLibrary::PluginLibrary(const std::string& path) : path_(path) {
    // RTLD_NOW resolves symbols at once, so a missing one is reported here rather than halfway
    // through a render.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        // dlerror() clears its message when read, so it is called once and kept; it can also
        // return null.
        const char* why = dlerror();
        throw ToolError("cannot load plug-in '" + path + "': " + (why ? why : "unknown error"));
    }
    void* symbol = dlsym(handle_, "VSTPluginMain");
    // Older VST 2 binaries export their entry point as main.
    if (symbol == nullptr) symbol = dlsym(handle_, "main");
    if (symbol == nullptr) {
        // The destructor does not run when a constructor throws, so the handle has to be released
        // here.
        dlclose(handle_);
        handle_ = nullptr;
        throw ToolError("'" + path + "' is not a VST 2.4 plug-in (no VSTPluginMain)");
    }
    entry_ = reinterpret_cast<EntryPoint>(symbol);
}

PluginLibrary::~PluginLibrary() {
    if (handle_) dlclose(handle_);
}

std::unique_ptr<Effect> PluginLibrary::createEffect() const {
    vst::AEffect* e = entry_(hostCallback);
    // The magic number is checked before wrapping, because Effect's constructor already calls
    // through the record.
    if (e == nullptr || e->magic != vst::kEffectMagic) {
        throw ToolError("plug-in '" + path_ + "' did not create an effect");
    }
    // Wrapped before the remaining checks, so that a refusal below still closes the instance
    // through ~Effect.
    auto effect = std::make_unique<Effect>(e);
    if (e->numInputs != 2 || e->numOutputs != 2 || (e->flags & vst::effFlagsCanReplacing) == 0 ||
        e->processReplacing == nullptr) {
        throw ToolError("plug-in '" + path_ + "' is not a stereo in, stereo out replacing effect");
    }
    return effect;
}

Effect::Effect(vst::AEffect* effect) : effect_(effect) { dispatch(vst::effOpen); }

Effect::~Effect() {
    // An instance used only for listing or saving state was not prepared, so there is nothing to
    // stop.
    if (running_) {
        dispatch(vst::effStopProcess);
        dispatch(vst::effMainsChanged, 0, 0);
    }
    // Has to be the last call: a VST 2 plug-in normally frees its record on effClose.
    dispatch(vst::effClose);
}

intptr_t Effect::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) const {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

namespace {
// The length is bounded, so a text that fills the buffer without a terminator is still read within
// it. As callers zero the buffer, an unanswered request gives an empty string.
std::string textFrom(const char* buffer, size_t size) { return std::string(buffer, strnlen(buffer, size)); }
}  // namespace

std::string Effect::vendor() const {
    char buffer[kTextBuffer] = {};
    dispatch(vst::effGetVendorString, 0, 0, buffer);
    return textFrom(buffer, sizeof buffer);
}

std::string Effect::product() const {
    char buffer[kTextBuffer] = {};
    dispatch(vst::effGetProductString, 0, 0, buffer);
    return textFrom(buffer, sizeof buffer);
}

intptr_t Effect::vendorVersion() const { return dispatch(vst::effGetVendorVersion); }

std::string Effect::paramName(int index) const {
    char buffer[kTextBuffer] = {};
    dispatch(vst::effGetParamName, index, 0, buffer);
    return textFrom(buffer, sizeof buffer);
}

std::string Effect::paramDisplay(int index) const {
    char buffer[kTextBuffer] = {};
    dispatch(vst::effGetParamDisplay, index, 0, buffer);
    return textFrom(buffer, sizeof buffer);
}

std::string Effect::paramLabel(int index) const {
    char buffer[kTextBuffer] = {};
    dispatch(vst::effGetParamLabel, index, 0, buffer);
    return textFrom(buffer, sizeof buffer);
}

float Effect::param(int index) const { return effect_->getParameter(effect_, index); }

void Effect::setParam(int index, float value) { effect_->setParameter(effect_, index, value); }

std::string Effect::programName(int index) const {
    char buffer[kTextBuffer] = {};
    dispatch(vst::effGetProgramNameIndexed, index, 0, buffer);
    return textFrom(buffer, sizeof buffer);
}

int Effect::program() const { return static_cast<int>(dispatch(vst::effGetProgram)); }

void Effect::setProgram(int index) { dispatch(vst::effSetProgram, 0, index); }

std::string Effect::stateText() const {
    void* data = nullptr;
    // The plug-in points data at memory of its own and returns the size, so the bytes are copied
    // before any further call can change them. Index 0 asks for the whole bank, matching
    // loadState.
    const intptr_t size = dispatch(vst::effGetChunk, 0, 0, &data);
    if (data == nullptr || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

bool Effect::loadState(const std::string& bytes) {
    // Pass a private copy: the plug-in is entitled to read it as a mutable buffer.
    std::string copy = bytes;
    return dispatch(vst::effSetChunk, 0, static_cast<intptr_t>(copy.size()), copy.data()) != 0;
}

// Rate and block size are set while the plug-in is suspended; effMainsChanged with 1 then resumes
// it, and effStartProcess must follow that.
void Effect::prepare(float sampleRate, int maxBlock) {
    dispatch(vst::effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(vst::effSetBlockSize, 0, maxBlock);
    dispatch(vst::effMainsChanged, 0, 1);
    dispatch(vst::effStartProcess);
    running_ = true;
}

// frames must not exceed the maxBlock given to prepare(). Both arrays need two channel pointers
// even for mono audio, since createEffect accepts only two-in, two-out effects.
void Effect::process(float** inputs, float** outputs, int frames) {
    effect_->processReplacing(effect_, inputs, outputs, frames);
}

}  // namespace korven::render
