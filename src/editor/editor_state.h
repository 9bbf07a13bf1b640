// Editor state kept by the instance whether or not the window is open.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/display_list.h"
#include "draw/surfaces.h"
#include "editor/layout.h"
#include "editor/value_entry.h"
#include "platform/native_window.h"
#include "vst/vst_abi.h"

namespace korven::editor {

constexpr int kRippleCount = 4;

// A ring sent out from the monolith on a transient hit.
struct Ripple {
    float radius = 0.0f;  // base units
    float maxRadius = 240.0f;
    float alpha = 0.0f;  // 0..180
    bool active = false;
};

struct EditorState {
    platform::NativeWindow editorWindow = nullptr;
    vst::ERect editorRect{0, 0, kBaseHeight, kBaseWidth};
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

    KnobFaceCache knobFaceCache;
    ValueEntry valueEntry;

    bool compactMode = false;
    float uiScale = 1.0f;  // 1.0, or 0.8 compact; divisor for mouse positions

    std::unique_ptr<Layer> staticLayer;  // redrawn only when the client size changes
    std::unique_ptr<Layer> frameBuffer;  // each frame is composed here
    // The drawing calls of the frame the frame buffer holds, when it was composed from
    // them; the next frame is redrawn only where its calls differ.
    DisplayList shownFrame;
    bool shownFrameValid = false;
    DisplayList nextFrame;  // the frame being recorded (its buffers are reused)

    // The clock (milliseconds) of a window that ticks itself from the host's idle calls
    // (X11); null for the platform's monotonic clock. A test puts its own here to say
    // when time passes.
    uint64_t (*clockMs)() = nullptr;

    // Timer: display smoothing and whether the last tick repainted.
    bool wasAnimating = false;
    float smoothedGainDb = 0.0f;
    float smoothedSurge = 0.0f;
};

}  // namespace korven::editor
