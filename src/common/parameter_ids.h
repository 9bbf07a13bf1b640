// Parameter indices and the choice rule shared by the engine, the display texts and
// the editor.
#pragma once

namespace korven {

enum ParamIndex : int {
    kTrans = 0,
    kSpeed = 1,
    kPeriod = 2,
    kMode = 3,
    kOutGain = 4,
    kAutoLink = 5,
    kPunch = 6,
    kSustain = 7,
    kFocus = 8,
    kSoftClip = 9,
    kDryWet = 10,
    kBypass = 11,
    kListen = 12,
    kDrive = 13,
    kChar = 14,
    kSens = 15,
    kWidth = 16,
    kNumParams = 17,
};

// A 3-way choice is the integer part of the float32 product v * 2.99, a 4-way choice
// that of v * 3.99, so each choice starts a little above the even split.
inline int choice3(float v) {
    const float product = v * 2.99f;
    return static_cast<int>(product);
}
inline int choice4(float v) {
    const float product = v * 3.99f;
    return static_cast<int>(product);
}
inline bool switchOn(float v) { return v >= 0.5f; }

}  // namespace korven
