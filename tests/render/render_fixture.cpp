/*
 * Helpers behind the render tests: one takes the saved state text apart into numbers, the other
 * compares two audio files bit by bit after reading them with readAudio.
 */
#include "render_fixture.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace korven::rendertest {

RenderTool::State RenderTool::parseState(const std::string& text) {
    State s;
    const std::string prefix = "KORVENTSI_V1:";
    // A text without the prefix leaves program at -1 and no values, which the callers' checks then
    // reject.
    if (text.rfind(prefix, 0) != 0) return s;
    // After the prefix come the program, a colon and the values between commas: 8:0.9,0.5 gives
    // program 8 and two values.
    std::istringstream in(text.substr(prefix.size()));
    std::string field;
    std::getline(in, field, ':');
    s.program = std::atoi(field.c_str());
    while (std::getline(in, field, ',')) s.values.push_back(std::strtod(field.c_str(), nullptr));
    return s;
}

::testing::AssertionResult sameSamples(const std::string& a, const std::string& b) {
    const AudioData x = readAudio(a), y = readAudio(b);
    if (x.frames < 0 || y.frames < 0) return ::testing::AssertionFailure() << "cannot read " << a << " or " << b;
    if (x.channels != y.channels || x.frames != y.frames) {
        return ::testing::AssertionFailure() << a << " and " << b << " differ in shape";
    }
    for (size_t i = 0; i < x.samples.size(); ++i) {
        // Comparing bytes instead of using == tells 0.0 from -0.0 and lets identical NaNs count as
        // equal.
        if (std::memcmp(&x.samples[i], &y.samples[i], sizeof(float)) != 0) {
            return ::testing::AssertionFailure() << a << " and " << b << " first differ at sample " << i << ": "
                                                 << x.samples[i] << " vs " << y.samples[i];
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace korven::rendertest
