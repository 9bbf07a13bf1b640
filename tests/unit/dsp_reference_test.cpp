// The block procedure against a plain sample-by-sample model of the chain, written the
// way the arithmetic reads: every output sample, meter, scope slot, hit latch and tracker
// word must match bit for bit, for every mode and for block sizes around the chunking.
// The model derives its settings, curves, soft clip and focus designs itself (dsp_model.h);
// only processBlock, setSampleRate and designFocusFilter of the engine are used.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "dsp_model.h"
#include "dsp_rig.h"

namespace korven::dsptest {
namespace {

// The two-element arrays, counter, index and the scope slots carry over from one block to the
// next; the peaks, surge, gainDb and hit start again in each call of block(). A model therefore
// has to see the same blocks in the same order as the engine it is compared with.
struct Model {
    float fast[2] = {0, 0}, slow[2] = {0, 0}, s1[2] = {0, 0}, s2[2] = {0, 0};
    int counter = 0, index = 0;
    float scopeIn[dsp::kScopePoints] = {}, scopeDelta[dsp::kScopePoints] = {};
    float inL = 0, inR = 0, outL = 0, outR = 0, surge = 0, gainDb = 0;
    bool hit = false;

    // Runs one sample through channel c's filter and envelopes. Returns the transient amount r,
    // hands back the sustain amount in q and raises surge. The envelopes move on every call, so a
    // channel must be fed once per sample.
    float detect(int c, float x, const formula::Settings& d, const dsp::BiquadCoefficients& k, float& q) {
        float y = x;
        if (d.filtered) {
            // The order matters: s1 needs the new y and the old s2, so s2 is written last.
            y = k.b0 * x + s1[c];
            s1[c] = k.b1 * x - k.a1 * y + s2[c];
            s2[c] = k.b2 * x - k.a2 * y;
        }
        const float m = std::fabs(y);
        if (m > fast[c]) fast[c] = fast[c] + (m - fast[c]) * d.cFastAttack;
        else fast[c] = fast[c] + (m - fast[c]) * d.cFastRelease;
        if (m > slow[c]) slow[c] = slow[c] + (m - slow[c]) * d.cSlowAttack;
        else slow[c] = slow[c] + (m - slow[c]) * d.cSlowRelease;
        // A fast envelope below the slow one counts as no transient. The negated test also turns
        // NaN into 0. With fast 0.5 and slow 0.2, e is 0.3 and r about 0.6; in silence the small
        // constant keeps the division at 0 instead of 0/0.
        float e = fast[c] - slow[c];
        if (!(e > 0)) e = 0;
        float r = e / (fast[c] + 0.00001f);
        // Below the threshold r fades with the square of the level: at half of theta about a
        // quarter of it remains.
        if (d.theta > m) {
            float g = m / (d.theta + 0.00001f);
            if (!(g > 0)) g = 0;
            r = r * (g * g);
        }
        // Sustain is high while the envelopes agree. Slow 0.2 and fast 0.25 give e 0.05 and q
        // about 0.75; with fast 0.5 the quotient is negative and q becomes 0.
        q = (slow[c] - e) / (slow[c] + 0.00001f);
        if (!(q > 0)) q = 0;
        surge = std::max(surge, r);
        return r;
    }

    // Turns the two amounts into linear gains: G for both together, GS for sustain alone, which
    // the third listen choice needs. Boost and cut have different ranges, and kP scales only the
    // transient boost. For example t -0.5 with r 0.6 gives -5.4 dB, a factor of about 0.54.
    void gain(float r, float q, const formula::Settings& o, float& G, float& GS) {
        const float t = o.t, s = o.s;
        const float gT = t > 0 ? t * 12.0f * o.kP * r : (t < 0 ? t * 18.0f * r : 0.0f);
        const float gS = s > 0 ? s * 12.0f * q : (s < 0 ? s * 24.0f * q : 0.0f);
        const float g = gT + gS;
        G = std::pow(10.0f, g / 20.0f);
        GS = std::pow(10.0f, gS / 20.0f);
        // Keeps the signed gain of largest magnitude, so -6 replaces +4. On a tie the earlier one
        // stays, which makes the call order of the channels matter.
        if (std::fabs(g) > std::fabs(gainDb)) gainDb = g;
    }

    void block(const float* in0, const float* in1, float* out0, float* out1, int n, const formula::Settings& bs,
               const dsp::BiquadCoefficients k[2]) {
        const formula::Settings& d = bs;
        const formula::Settings& o = bs;
        inL = inR = outL = outR = surge = gainDb = 0;
        hit = false;
        for (int i = 0; i < n; ++i) {
            const float L = in0[i], R = in1[i];
            inL = std::max(inL, std::fabs(L));
            inR = std::max(inR, std::fabs(R));
            float yL, yR, dL, dR, uL, uR, q, G, GS;
            if (o.mode == 0) {
                float rl = detect(0, L, d, k[0], q);
                gain(rl, q, o, G, GS);
                yL = G * L; dL = yL - L; uL = GS * L;
                float rr = detect(1, R, d, k[1], q);
                gain(rr, q, o, G, GS);
                yR = G * R; dR = yR - R; uR = GS * R;
            } else {
                // One detector drives both outputs here, so channel 1's state stays at zero. L 0.8
                // and R 0.2 give M 0.5 and S 0.3.
                const float M = (L + R) * 0.5f, S = (L - R) * 0.5f;
                const float r = detect(0, o.mode == 1 ? M : S, d, k[0], q);
                gain(r, q, o, G, GS);
                if (o.mode == 1) {
                    // Only the mid is scaled, and both sides get the same delta. With those values
                    // and G 2, Mp is 1.0, the outputs are 1.3 and 0.7, and each delta is 0.5.
                    const float Mp = G * M;
                    yL = Mp + S; yR = Mp - S; dL = dR = Mp - M; uL = GS * M + S; uR = GS * M - S;
                } else {
                    const float Sp = G * S;
                    // The side's delta has opposite signs left and right. It is negated rather
                    // than written as S - Sp because an unchanged side then gives -0, which same()
                    // distinguishes from +0.
                    yL = M + Sp; yR = M - Sp; dL = Sp - S; dR = -(Sp - S); uL = M + GS * S; uR = M - GS * S;
                }
            }
            if (o.driveOn) {
                // Drive shapes only the delta. The old delta is taken out of y and the shaped one
                // added, in this order, since regrouping the sums could change the last bit. The
                // deltas are updated too, for the width step and for listening.
                const float a = formula::shape(dL, o.kD, o.character), b = formula::shape(dR, o.kD, o.character);
                yL = yL - dL + a; yR = yR - dR + b; dL = a; dR = b;
            }
            if (o.widthOn) {
                // Width scales the difference between the two deltas and leaves their mean. Deltas
                // 0.5 and 0.1 with w2 2 become 0.7 and -0.1. Equal deltas have no side part and
                // stay as they are.
                const float mid = (dL + dR) * 0.5f, side = (dL - dR) * 0.5f * o.w2;
                const float a = mid + side, b = mid - side;
                yL = yL - dL + a; yR = yR - dR + b; dL = a; dR = b;
            }
            // Listen 1 plays the delta after drive and width; the last choice plays the
            // sustain-only signal, which has passed neither.
            float vL = o.listen == 0 ? yL : (o.listen == 1 ? dL : uL);
            float vR = o.listen == 0 ? yR : (o.listen == 1 ? dR : uR);
            vL = vL * o.outLin;
            vR = vR * o.outLin;
            if (o.softClip && o.listen == 0) {
                vL = formula::softClip(vL);
                vR = formula::softClip(vR);
            }
            // The dry share is mixed in after output gain and clipping, so neither touches it, and
            // it is still heard while listening.
            out0[i] = o.dry * L + o.wet * vL;
            out1[i] = o.dry * R + o.wet * vR;
            outL = std::max(outL, std::fabs(out0[i]));
            outR = std::max(outR, std::fabs(out1[i]));
            // The counter runs across block edges. The slot takes the input level of this one
            // sample but the highest surge since the block began, not since the previous slot. In
            // blocks of 3 the 32nd sample is the second of its block, so that surge covers two
            // samples.
            if (++counter == 32) {
                counter = 0;
                scopeIn[index] = (std::fabs(L) + std::fabs(R)) * 0.5f;
                scopeDelta[index] = surge;
                index = (index + 1) % dsp::kScopePoints;
                // The latch is tested only when a slot is written; a surge after the block's last
                // slot sets nothing.
                if (surge > 0.2f) hit = true;
            }
        }
    }
};

// Compares bit patterns, so +0 and -0 differ and a NaN equals an identical NaN, unlike with ==.
bool same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Preset {
    const char* name;
    std::vector<std::pair<int, float>> values;
};

const Preset kPresets[] = {
    {"defaults", {}},
    {"main boost", {{kTrans, 1.0f}, {kSustain, 0.2f}, {kPunch, 1.0f}, {kAutoLink, 1.0f}, {kSoftClip, 0.0f}}},
    {"main cut, LowPnc, Tape", {{kTrans, 0.1f}, {kSustain, 0.8f}, {kFocus, 0.34f}, {kDrive, 0.6f}, {kChar, 0.34f}, {kSens, 0.0f}}},
    {"center SnrMid Tube width", {{kMode, 0.5f}, {kFocus, 0.67f}, {kTrans, 0.8f}, {kSustain, 0.3f}, {kDrive, 0.5f}, {kChar, 0.67f}, {kWidth, 0.75f}, {kDryWet, 0.7f}}},
    {"stereo HiCrs Clip", {{kMode, 1.0f}, {kFocus, 1.0f}, {kTrans, 0.9f}, {kDrive, 1.0f}, {kChar, 1.0f}, {kWidth, 1.0f}, {kSpeed, 0.0f}}},
    {"stereo heaviest", {{kMode, 1.0f}, {kFocus, 0.67f}, {kTrans, 0.85f}, {kSustain, 0.3f}, {kDrive, 0.5f}, {kChar, 0.67f}, {kWidth, 0.75f}, {kDryWet, 0.7f}}},
    {"listen trans", {{kListen, 0.5f}, {kTrans, 0.7f}, {kSustain, 0.0f}, {kWidth, 0.0f}, {kOutGain, 0.8f}}},
    {"listen sust main", {{kListen, 1.0f}, {kTrans, 0.9f}, {kSustain, 0.9f}, {kSpeed, 1.0f}, {kPeriod, 1.0f}}},
    {"listen sust center", {{kListen, 1.0f}, {kMode, 0.5f}, {kSustain, 0.1f}, {kDrive, 0.3f}}},
    {"listen sust stereo, sustain only", {{kListen, 1.0f}, {kMode, 1.0f}, {kSustain, 0.95f}, {kFocus, 0.34f}}},
    {"sustain only, full", {{kSustain, 0.05f}, {kDryWet, 0.4f}, {kOutGain, 0.9f}}},
};

TEST(DspReference, EveryModeMatchesThePlainChainBitForBit) {
    // Different periods and seeds keep left and right apart, so swapped channels or a lost side
    // signal would show.
    const Stereo in{drums(44100 / 2, 5000, 71), drums(44100 / 2, 3700, 72)};
    int hits = 0, blocks = 0;
    for (const Preset& preset : kPresets) {
        for (int blockSize : {1, 3, 31, 64, 65, 127, 512, 1000}) {
            EngineRig rig;
            for (const auto& [index, value] : preset.values) rig.set(index, value);
            Model model;
            const formula::Settings bs = formula::settingsOf(rig.params, 44100.0f);
            // Unused while Focus is "Wide": the filter is bypassed then.
            const dsp::BiquadCoefficients design =
                bs.filtered ? formula::cookbook(bs.focus, 44100.0f) : dsp::BiquadCoefficients{0, 0, 0, 0, 0};
            const dsp::BiquadCoefficients k[2] = {design, design};
            // At most 300 blocks per run: size 1 covers 300 samples, while sizes from 127 up reach
            // all 22050 and end on a shorter block, 50 samples for size 1000.
            const size_t total = std::min<size_t>(in.left.size(), static_cast<size_t>(blockSize) * 300);
            Samples expectL(total), expectR(total);
            for (size_t start = 0; start < total; start += static_cast<size_t>(blockSize)) {
                const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(blockSize), total - start));
                const Stereo out = rig.run(Samples(in.left.begin() + start, in.left.begin() + start + n),
                                           Samples(in.right.begin() + start, in.right.begin() + start + n));
                model.block(in.left.data() + start, in.right.data() + start, expectL.data() + start,
                            expectR.data() + start, n, bs, k);
                for (int i = 0; i < n; ++i) {
                    // Stops at the first difference, because the carried state would make later
                    // samples differ as well.
                    ASSERT_TRUE(same(out.left[i], expectL[start + i]) && same(out.right[i], expectR[start + i]))
                        << preset.name << " block " << blockSize << " sample " << start + i << ": " << out.left[i]
                        << " vs " << expectL[start + i] << ", " << out.right[i] << " vs " << expectR[start + i];
                }
                const dsp::MeterFeed& feed = rig.state.meters;
                ASSERT_TRUE(same(feed.inPeakL.load(), model.inL) && same(feed.inPeakR.load(), model.inR) &&
                            same(feed.outPeakL.load(), model.outL) && same(feed.outPeakR.load(), model.outR) &&
                            same(feed.transientSurge.load(), model.surge) && same(feed.appliedGainDb.load(), model.gainDb))
                    << preset.name << " block " << blockSize << " at " << start;
                // Taken as the editor takes it, so every block's latch is seen on its own.
                const float hit = rig.state.meters.transientHit.exchange(0.0f);
                ASSERT_TRUE(hit == 0.0f || hit == 1.0f) << hit;
                ASSERT_EQ(hit == 1.0f, model.hit) << preset.name << " block " << blockSize << " at " << start;
                hits += model.hit ? 1 : 0;
                ++blocks;
            }
            // In the modes with one detector the model's channel 1 is still zero here, so the
            // engine must have left its own untouched.
            for (int c = 0; c < 2; ++c) {
                EXPECT_TRUE(same(rig.state.detector.fastEnv[c], model.fast[c])) << preset.name;
                EXPECT_TRUE(same(rig.state.detector.slowEnv[c], model.slow[c])) << preset.name;
                EXPECT_TRUE(same(rig.state.detector.focusFilter[c].s1, model.s1[c])) << preset.name;
                EXPECT_TRUE(same(rig.state.detector.focusFilter[c].s2, model.s2[c])) << preset.name;
            }
            EXPECT_EQ(rig.scopeIndex(), model.index);
            EXPECT_EQ(rig.state.scope.scopeCounter, model.counter);
            for (int p = 0; p < dsp::kScopePoints; ++p) {
                ASSERT_TRUE(same(rig.state.scope.scopeIn[p].load(), model.scopeIn[p]) &&
                            same(rig.state.scope.scopeDelta[p].load(), model.scopeDelta[p]))
                    << preset.name << " block " << blockSize << " slot " << p;
            }
        }
    }
    // The latch was checked both ways: blocks with a hit and blocks without.
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, blocks);
}

}  // namespace
}  // namespace korven::dsptest
