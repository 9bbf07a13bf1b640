// Four-lane float vectors (SSE through the compiler's vector extension). Each lane does
// exactly the IEEE float32 operation the scalar code does, so results are identical;
// only the order of independent work changes.
#pragma once

#include <cstdint>
#include <cstring>

namespace korven::dsp {

using Vec4 = float __attribute__((vector_size(16)));
using Mask4 = int32_t __attribute__((vector_size(16)));

template <class T>
inline T splat(float v);
template <>
inline float splat<float>(float v) {
    return v;
}
template <>
inline Vec4 splat<Vec4>(float v) {
    return Vec4{v, v, v, v};
}

inline Vec4 load4(const float* p) {
    Vec4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store4(float* p, Vec4 v) { std::memcpy(p, &v, sizeof v); }

inline Vec4 abs4(Vec4 v) {
    Mask4 bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits &= Mask4{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Non-finite lanes (NaN, ±inf) become 0.
inline Vec4 finiteOrZero4(Vec4 v) {
    Mask4 bits;
    std::memcpy(&bits, &v, sizeof bits);
    const Mask4 magnitude = bits & Mask4{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    const Mask4 finite = magnitude < Mask4{0x7f800000, 0x7f800000, 0x7f800000, 0x7f800000};
    bits &= finite;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// All-ones in the lanes that hold NaN or an infinity.
inline Mask4 nonFiniteLanes4(Vec4 v) {
    Mask4 bits;
    std::memcpy(&bits, &v, sizeof bits);
    const Mask4 magnitude = bits & Mask4{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    return magnitude > Mask4{0x7f7fffff, 0x7f7fffff, 0x7f7fffff, 0x7f7fffff};
}

// max(a, b) of non-negative values through their bit patterns: the float maximum for finite
// values, while an infinity or a NaN, whose patterns lie above every finite one, stays on top.
inline Vec4 maxBits4(Vec4 a, Vec4 b) {
    Mask4 x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    const Mask4 m = x > y ? x : y;
    Vec4 v;
    std::memcpy(&v, &m, sizeof v);
    return v;
}

// max(a, b) for values that are never NaN, lane by lane.
inline Vec4 max4(Vec4 a, Vec4 b) { return a > b ? a : b; }

inline float horizontalMax(Vec4 v) {
    float m = v[0];
    for (int k = 1; k < 4; ++k) m = v[k] > m ? v[k] : m;
    return m;
}

inline bool anyLane(Mask4 m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }

// Scalar comparisons give bool, vector ones a lane mask; both select with ?:.
inline float pick(bool c, float a, float b) { return c ? a : b; }
inline Vec4 pick(Mask4 c, Vec4 a, Vec4 b) { return c ? a : b; }

}  // namespace korven::dsp
