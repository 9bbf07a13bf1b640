// Everything the per-sample chain needs from the parameters, read once at the start of
// a block: the detector's coefficients and gate, and the output stage's gains and
// switches. The four exponentials and the output-gain power live here, never per sample.
#pragma once

#include "dsp/engine.h"

namespace korven::dsp {

enum StereoMode : int { kModeMain = 0, kModeCenter = 1, kModeStereo = 2 };
enum ListenMode : int { kListenFull = 0, kListenTrans = 1, kListenSust = 2 };
enum DriveCharacter : int { kCharClean = 0, kCharTape = 1, kCharTube = 2, kCharClip = 3 };

struct DetectorSettings {
    float cFastAttack;
    float cFastRelease;
    float cSlowAttack;
    float cSlowRelease;
    float gateThreshold;    // θ
    float gateDenominator;  // θ + 0.00001
    bool filtered;
};

struct OutputSettings {
    float transientAmount;  // t
    float sustainAmount;    // s
    float punch;            // kP
    float transientScale;   // dB per unit r: t·12·kP, t·18 or 0
    float sustainScale;     // dB per unit q: s·12, s·24 or 0
    float compensationDb;
    float outLin;
    float wet;
    float dry;
    float widthFactor;  // w2
    bool widthOn;
    bool driveOn;
    float driveGain;  // kD
    int character;
    int listen;
    bool softClip;
    int mode;
};

struct BlockSettings {
    DetectorSettings detector;
    OutputSettings output;
};

DetectorSettings detectorSettings(const ParamArray& params, float sampleRate);
OutputSettings outputSettings(const ParamArray& params);

inline BlockSettings blockSettings(const ParamArray& params, float sampleRate) {
    return {detectorSettings(params, sampleRate), outputSettings(params)};
}

}  // namespace korven::dsp
