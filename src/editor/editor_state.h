// Editor state kept by the instance whether or not the window is open.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/display_list.h"
#include "draw/surfaces.h"
#include "editor/layout.h"
#include "editor/value_entry.h"
#include "common/base_size.h"
#include "common/parameter_ids.h"
#include "platform/native_window.h"

namespace korven::editor {

constexpr int kRippleCount = 4;

// A ring sent out from the monolith on a transient hit.
struct Ripple {
    float radius = 0.0f;  // base units
    float maxRadius = 240.0f;
    float alpha = 0.0f;  // 0..180
    bool active = false;
};

// The editor's size in pixels, as the host is asked to give it.
struct EditorSize {
    int width = kBaseWidth;
    int height = kBaseHeight;
};

struct EditorState {
    platform::NativeWindow editorWindow = nullptr;
    EditorSize size;
    uintptr_t gdiplusToken = 0;
    bool gdiplusStarted = false;

    // Monolith animation.
    float spinAngleOuter = 0.0f;  // degrees
    float spinAngleInner = 0.0f;
    float spinSpeed = 0.5f;
    Ripple ripples[kRippleCount];

    // Pointer state.
    int32_t dragKnob = -1;  // 0..7 while dragging
    int32_t dragStartY = 0;  // base units
    float dragStartValue = 0.0f;
    int32_t hoverKnob = -1;
    int32_t hoverDot = -1;  // 0 green, 1 amber, 2 red
    bool hoverBadge = false;
    bool hoverFeedback = false;
    bool hoverRecover = false;

    // Hit rectangles of the controls, header buttons included.
    Layout layout;

    draw::KnobFaceCache knobFaceCache;
    ValueEntry valueEntry;

    bool compactMode = false;
    float uiScale = 1.0f;  // 1.0, or 0.8 compact; divisor for mouse positions

    std::unique_ptr<draw::Layer> staticLayer;  // redrawn only when the client size changes
    std::unique_ptr<draw::Layer> frameBuffer;  // each frame is composed here
    // The drawing calls of the frame the frame buffer holds, when it was composed from
    // them; the next frame is redrawn only where its calls differ.
    draw::DisplayList shownFrame;
    bool shownFrameValid = false;
    draw::DisplayList nextFrame;  // the frame being recorded (its buffers are reused)

    // The clock (milliseconds) of a window that ticks itself from the host's idle calls
    // (X11); null for the platform's monotonic clock. A test puts its own here to say
    // when time passes.
    uint64_t (*clockMs)() = nullptr;

    // What the shown frame was drawn with: a tick repaints when the host, a program or
    // the shield changed any of it meanwhile, though nothing moves.
    struct DrawnWith {
        float params[kNumParams] = {};
        int32_t program = 0;
        bool tripped = false;
        bool valid = false;  // a frame is shown
    } drawnWith;

    // Timer: display smoothing and whether the last tick repainted.
    bool wasAnimating = false;
    float smoothedGainDb = 0.0f;
    float smoothedSurge = 0.0f;

    // The audio counts as stopped once no block has arrived for a while: the host
    // suspended the effect or calls it no more. The editor then shows no signal.
    uint32_t blocksSeen = 0;     // the block count at the last tick that saw it change
    uint64_t blocksSeenAt = 0;   // that tick's time, ms
    bool blockClockStarted = false;
    bool audioStopped = false;

    // The user's gesture on a parameter that the host has been told of and not yet told
    // the end of: a drag until the button is up, a wheel burst until a pause.
    struct OpenGesture {
        int32_t param = -1;  // -1: none
        bool wheel = false;
        uint64_t lastNotch = 0;  // ms
    } gesture;
};

}  // namespace korven::editor
