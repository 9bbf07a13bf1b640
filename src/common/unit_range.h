// The one rule for keeping a normalised value in 0..1. A non-number passes through, for
// the stores to apply their own rule to it.
#pragma once

namespace korven {

// Compared in the argument's own type, so a double just below zero becomes 0, not -0.
template <class T>
constexpr float clampUnit(T value) {
    return value > T(1) ? 1.0f : (value < T(0) ? 0.0f : static_cast<float>(value));
}

}  // namespace korven
