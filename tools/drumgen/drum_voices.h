// Synthesised drum voices for the demo loop: a pitched-down sine kick with a click, a
// tone-and-noise snare and noise hats. All randomness comes from a seeded generator,
// so the same seed always gives the same samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korven::drumgen {

// xorshift32: small, fast and the same on every platform.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double next();  // uniform in -1..1

private:
    uint32_t state_;
};

// Each voice adds one hit of the given velocity (0..1) into a mono buffer at start.
void addKick(std::vector<double>& out, size_t start, double rate, double velocity, Noise& noise);
void addSnare(std::vector<double>& out, size_t start, double rate, double velocity, Noise& noise);
void addHat(std::vector<double>& out, size_t start, double rate, double velocity, bool open, Noise& noise);

}  // namespace korven::drumgen
