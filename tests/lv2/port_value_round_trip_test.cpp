// A host that applies only a preset's port values gives the plug-in real units; the
// adapter stores them back through the table's typed-entry rule (choices through the
// editor's value of the choice). How close does that come to the program's own values?
// Choices must land on the same choice; continuous values are measured in float steps.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/parameter_table.h"
#include "common/unit_range.h"
#include "factory_programs.h"
#include "port_list.h"

namespace korven::lv2 {
namespace {

// The port's literal as a host reads it: a double, kept as a float.
float readBack(const std::string& literal) {
    double value = 0.0;
    std::from_chars(literal.data(), literal.data() + literal.size(), value);
    return static_cast<float>(value);
}

// What the adapter stores for a port value.
float storedFromPort(int index, float portValue) {
    const ParamRow& row = kParamTable[index];
    if (row.kind == ParamKind::kContinuous) return clampUnit(typedToStored(row, portValue));
    return choiceValue(row.choiceCount, static_cast<int>(portValue));
}

// Float steps between two values of 0..1 (same sign, so the bit patterns order them).
int64_t stepsBetween(float a, float b) {
    int32_t ia = 0, ib = 0;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    return ia > ib ? int64_t{ia} - ib : int64_t{ib} - ia;
}

TEST(PortValueRoundTrip, PresetPortValuesMapBackToTheProgramsValues) {
    const std::vector<PortDescription> ports = describePorts();
    const std::vector<FactoryProgram> programs = factoryPrograms();
    ASSERT_EQ(programs.size(), 30u);

    struct Figures {
        int exact = 0, off = 0;
        int64_t worstSteps = 0;
        float worstAbs = 0.0f;
        std::string worstProgram;
    } figures[kNumParams];

    for (const FactoryProgram& program : programs) {
        for (int i = 0; i < kNumParams; ++i) {
            const ParamRow& row = kParamTable[i];
            const float stored = program.stored[i];
            const float port = hostValue(i, stored);
            const std::string literal = portLiteral(ports[static_cast<size_t>(i)], port);
            ASSERT_EQ(readBack(literal), port) << program.name << " " << row.name << " " << literal;
            const float back = storedFromPort(i, readBack(literal));
            if (row.kind != ParamKind::kContinuous) {
                EXPECT_EQ(choiceOf(row, back), choiceOf(row, stored)) << program.name << " " << row.name;
            }
            Figures& f = figures[i];
            if (back == stored) {
                ++f.exact;
                continue;
            }
            ++f.off;
            const int64_t steps = stepsBetween(back, stored);
            if (steps > f.worstSteps) {
                f.worstSteps = steps;
                f.worstAbs = back > stored ? back - stored : stored - back;
                f.worstProgram = program.name;
            }
        }
    }

    std::printf("stored -> port value -> stored, over %zu programs:\n", programs.size());
    std::printf("  %-8s %-10s %5s %4s %12s %11s  %s\n", "param", "kind", "exact", "off", "worst steps", "worst diff",
                "worst program");
    for (int i = 0; i < kNumParams; ++i) {
        const ParamRow& row = kParamTable[i];
        const Figures& f = figures[i];
        const char* kind =
            row.kind == ParamKind::kContinuous ? "continuous" : (row.kind == ParamKind::kChoice ? "choice" : "switch");
        std::printf("  %-8s %-10s %5d %4d %12lld %11.3g  %s\n", row.name, kind, f.exact, f.off,
                    static_cast<long long>(f.worstSteps), static_cast<double>(f.worstAbs), f.worstProgram.c_str());
        // A continuous value comes back within a few float steps of the program's.
        // A few roundings each way: within two float steps (today's programs: one at most).
        if (row.kind == ParamKind::kContinuous) {
            EXPECT_LE(f.worstSteps, 2) << row.name;
        }
    }
}

}  // namespace
}  // namespace korven::lv2
