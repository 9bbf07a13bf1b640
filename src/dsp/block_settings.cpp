/*
 * Turns stored parameter values into the plain numbers the sample loop uses, so that no
 * exponential, power or table look-up is left for it. Small helpers load a parameter with a
 * relaxed atomic read and map it to a choice, a switch or a real value. One function then builds
 * the tracker coefficients and gate, the other the gains and switches of the output stage. Neither
 * keeps state, so the result depends on the arguments alone.
 */
#include "dsp/block_settings.h"

#include <cmath>

#include "common/parameter_table.h"

namespace korven::dsp {
namespace {

float read(const ParamArray& params, int index) { return params[index].load(std::memory_order_relaxed); }

// Step factor for env + (m - env)·c: after the given time about 63% of a jump is covered. 0.0001 s
// at 44100 Hz is 4.41 samples, giving about 0.203. The product of both arguments must be above
// zero.
float onePole(float seconds, float sampleRate) { return 1.0f - std::exp(-1.0f / (seconds * sampleRate)); }

// Stored values are always 0..1; the bound only keeps table look-ups safe for any word.
int bounded(int choice, int last) { return choice < 0 ? 0 : (choice > last ? last : choice); }
// The result indexes the three-entry tables below, so it must stay within the row's choices.
int pick(const ParamArray& params, int index) {
    const ParamRow& row = kParamTable[index];
    return bounded(choiceOf(row, read(params, index)), row.choiceCount - 1);
}
bool on(const ParamArray& params, int index) { return choiceOf(kParamTable[index], read(params, index)) == 1; }
float real(const ParamArray& params, int index) { return realValue(index, read(params, index)); }

}  // namespace

DetectorSettings detectorSettings(const ParamArray& params, float sampleRate) {
    static constexpr float kAttackSeconds[3] = {0.0001f, 0.0006f, 0.002f};
    const float attack = kAttackSeconds[pick(params, kSpeed)];
    const float period = real(params, kPeriod) * 0.001f;
    const float slowAttack = 8.0f * attack >= 0.02f ? 8.0f * attack : 0.02f;
    // Periods under 50 ms meet the floor: 30 ms gives 0.12 s, raised to 0.2 s.
    const float slowRelease = 4.0f * period >= 0.2f ? 4.0f * period : 0.2f;

    DetectorSettings d{};
    d.cFastAttack = onePole(attack, sampleRate);
    d.cFastRelease = onePole(period, sampleRate);
    d.cSlowAttack = onePole(slowAttack, sampleRate);
    d.cSlowRelease = onePole(slowRelease, sampleRate);
    // More sensitivity lowers the gate: 0 gives 0.0601, 1 gives 0.0001, which keeps it above zero.
    d.gateThreshold = (1.0f - read(params, kSens)) * 0.06f + 0.0001f;
    d.gateDenominator = d.gateThreshold + 0.00001f;
    d.filtered = pick(params, kFocus) != 0;
    return d;
}

OutputSettings outputSettings(const ParamArray& params) {
    static constexpr float kPunchMultiplier[3] = {1.0f, 2.0f, 4.0f};
    OutputSettings o{};
    const float t = (read(params, kTrans) - 0.5f) * 2.0f;
    const float s = (read(params, kSustain) - 0.5f) * 2.0f;
    o.transientAmount = t;
    o.sustainAmount = s;
    o.punch = kPunchMultiplier[pick(params, kPunch)];
    // Punch scales boosts only. With t = 0.5 and punch 2 this is 12 dB; with t = -0.5 it is -9 dB
    // at any punch.
    o.transientScale = t > 0.0f ? t * 12.0f * o.punch : (t < 0.0f ? t * 18.0f : 0.0f);
    o.sustainScale = s > 0.0f ? s * 12.0f : (s < 0.0f ? s * 24.0f : 0.0f);
    // Only a boost is compensated: t = 0.5 with punch 2 gives -3.85 dB.
    o.compensationDb = (on(params, kAutoLink) && t > 0.0f) ? -t * 5.5f * (o.punch > 1.0f ? 1.4f : 1.0f) : 0.0f;
    o.outLin = std::pow(10.0f, (o.compensationDb + real(params, kOutGain)) / 20.0f);
    o.wet = read(params, kDryWet);
    o.dry = 1.0f - o.wet;
    o.widthFactor = read(params, kWidth) * 2.0f;
    o.widthOn = std::fabs(o.widthFactor - 1.0f) > 0.001f;
    const float drive = read(params, kDrive);
    o.driveOn = drive > 0.001f;
    o.driveGain = drive * 3.5f + 1.0f;
    o.character = pick(params, kChar);
    o.listen = pick(params, kListen);
    o.softClip = on(params, kSoftClip);
    o.mode = pick(params, kMode);
    return o;
}

}  // namespace korven::dsp
