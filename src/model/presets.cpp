/*
 * Turns a compact table of factory sounds into the instance's program bank and loads programs from
 * it into the live parameters. The table has values just for the parameters kept in programs, and
 * building the bank widens each row to a full set indexed by parameter. Selecting a program
 * records its number, then sends its values through setParameter, as a single edit would go. The
 * bank has to be built before a program can be named or selected.
 */
#include "model/presets.h"

#include "common/parameter_table.h"
#include "model/parameters.h"

namespace korven {
namespace {

// Columns: Trans Speed Period Mode OutGain AutoLnk Punch Sustain Focus SoftClp Dry/Wet
// Drive Char Sens Width: the parameters the table keeps in factory programs, in index
// order. The others (Bypass, Listen) hold their defaults in every program.
constexpr int kFactoryColumns = countFactoryColumns();
// Checks the count alone. Reordering the kept parameters still passes and would hand each value to
// the wrong parameter.
static_assert(kFactoryColumns == 15, "the factory table has a column per parameter kept in programs");

// Values are in column order, not parameter index order. A row with fewer than 15 values still
// compiles and ends in zeros, so a new column must be added to every row by hand.
struct FactoryRow {
    const char* name;
    float v[kFactoryColumns];
};

// A row's position is its program index, so moving rows changes what a stored program number
// selects. Values are the stored 0..1 form, not real units.
constexpr FactoryRow kFactoryTable[kFactoryProgramCount] = {
    {"Default Neutral", {0.5f, 0.5f, 0.304f, 0, 0.5f, 0, 0.5f, 0.5f, 0, 1, 1, 0, 0, 0.5f, 0.5f}},
    {"Kick Punch Sub", {0.75f, 1, 0.391f, 0.5f, 0.5f, 1, 0.5f, 0.4f, 0.33f, 1, 1, 0.25f, 0.33f, 0.6f, 0.3f}},
    {"Kick Beater Thump", {0.82f, 0.5f, 0.26f, 0.5f, 0.48f, 1, 1, 0.45f, 0.33f, 1, 1, 0.35f, 0.66f, 0.7f, 0.4f}},
    {"Snare Crack Pop", {0.78f, 0, 0.217f, 0.5f, 0.5f, 1, 0.5f, 0.55f, 0.66f, 1, 1, 0.4f, 0.33f, 0.65f, 0.6f}},
    {"Acoustic Snare Snap", {0.7f, 0.5f, 0.304f, 0.5f, 0.5f, 0, 0.5f, 0.5f, 0.66f, 1, 1, 0.15f, 0.33f, 0.5f, 0.5f}},
    {"Hi-Hat Tick Boost", {0.68f, 0, 0.13f, 0, 0.5f, 0, 0, 0.35f, 1, 1, 1, 0.1f, 0, 0.75f, 0.8f}},
    {"Hi-Hat Harsh De-Click", {0.32f, 0, 0.087f, 0, 0.54f, 1, 0, 0.5f, 1, 1, 1, 0, 0, 0.8f, 0.5f}},
    {"Drum Bus Glue & Punch", {0.65f, 0.5f, 0.348f, 0, 0.48f, 1, 0, 0.52f, 0, 1, 0.85f, 0.2f, 0.33f, 0.55f, 0.65f}},
    {"Brutal Drum Smack", {0.9f, 0, 0.304f, 0, 0.45f, 1, 1, 0.6f, 0, 1, 1, 0.55f, 1, 0.75f, 0.7f}},
    {"Room Bloom Explosive", {0.5f, 0.5f, 0.435f, 0, 0.52f, 0, 0.5f, 0.85f, 0, 1, 1, 0.3f, 0.66f, 0.4f, 0.9f}},
    {"Room Mud Gate Tighten", {0.6f, 0.5f, 0.174f, 0, 0.5f, 0, 0.5f, 0.2f, 0, 1, 1, 0.1f, 0, 0.6f, 0.5f}},
    {"Center Kick Enhancer", {0.72f, 1, 0.348f, 0.5f, 0.5f, 1, 0.5f, 0.5f, 0.33f, 1, 1, 0.2f, 0.33f, 0.65f, 0.2f}},
    {"Stereo Clap Widener", {0.75f, 0, 0.26f, 1, 0.52f, 0, 0.5f, 0.65f, 0.66f, 1, 1, 0.3f, 0.33f, 0.6f, 0.95f}},
    {"Stereo Overhead Air", {0.65f, 0, 0.174f, 1, 0.5f, 0, 0, 0.58f, 1, 1, 0.9f, 0.15f, 0, 0.7f, 0.9f}},
    {"Acoustic Guitar Pluck", {0.7f, 0, 0.217f, 0, 0.5f, 0, 0, 0.48f, 0.66f, 1, 1, 0.1f, 0.33f, 0.5f, 0.55f}},
    {"Funky Slap Bass Pop", {0.76f, 0.5f, 0.26f, 0.5f, 0.5f, 1, 0.5f, 0.42f, 0.66f, 1, 1, 0.3f, 0.66f, 0.6f, 0.35f}},
    {"Electric Bass Attack", {0.72f, 1, 0.391f, 0.5f, 0.5f, 1, 0.5f, 0.5f, 0.33f, 1, 1, 0.25f, 0.33f, 0.55f, 0.3f}},
    {"Vocal Sibilance Soft", {0.3f, 0, 0.087f, 0.5f, 0.52f, 1, 0, 0.5f, 1, 1, 1, 0, 0, 0.75f, 0.5f}},
    {"Vocal Forward Presence", {0.65f, 0.5f, 0.217f, 0.5f, 0.5f, 0, 0, 0.55f, 0.66f, 1, 1, 0.2f, 0.66f, 0.6f, 0.5f}},
    {"Piano Hammer Strike", {0.7f, 0.5f, 0.26f, 0, 0.5f, 0, 0, 0.5f, 0, 1, 1, 0.15f, 0.33f, 0.5f, 0.6f}},
    {"Synth Pluck Sharpener", {0.8f, 0, 0.174f, 0, 0.48f, 1, 0.5f, 0.4f, 0, 1, 1, 0.35f, 1, 0.65f, 0.7f}},
    {"Percussion Loop Smack", {0.74f, 0.5f, 0.26f, 0, 0.5f, 1, 0.5f, 0.5f, 0, 1, 1, 0.3f, 0.33f, 0.6f, 0.65f}},
    {"Master Bus Softener", {0.38f, 1, 0.435f, 0, 0.52f, 1, 0, 0.5f, 0, 1, 0.75f, 0, 0, 0.45f, 0.5f}},
    {"Hyper-Transient Slam", {0.95f, 0, 0.348f, 0, 0.4f, 1, 1, 0.7f, 0, 1, 1, 0.65f, 1, 0.85f, 0.85f}},
    {"808 Click Enhancer", {0.74f, 0, 0.18f, 0.5f, 0.48f, 1, 0.5f, 0.46f, 0.33f, 1, 1, 0.22f, 0.33f, 0.62f, 0.25f}},
    {"Snare Ghost Lift", {0.64f, 0.5f, 0.32f, 0, 0.48f, 1, 0, 0.74f, 0.66f, 1, 1, 0.18f, 0.66f, 0.85f, 0.55f}},
    {"Tight Funk Mute", {0.68f, 0, 0.15f, 0, 0.5f, 1, 0.5f, 0.22f, 0, 1, 1, 0.12f, 0.33f, 0.55f, 0.45f}},
    {"Cymbal Splash Tame", {0.28f, 0, 0.12f, 1, 0.52f, 1, 0, 0.4f, 1, 1, 0.9f, 0, 0, 0.7f, 0.65f}},
    {"Piano Hammer Snap", {0.72f, 0.5f, 0.24f, 0, 0.49f, 1, 0, 0.52f, 0.66f, 1, 0.88f, 0.15f, 0.33f, 0.55f, 0.6f}},
    {"Master Micro-Punch", {0.58f, 1, 0.38f, 0, 0.5f, 1, 0, 0.52f, 0, 1, 0.65f, 0.08f, 0.33f, 0.45f, 0.52f}},
};

// Walks the parameters by index while column moves on just for the kept ones. In the first row the
// third kept parameter gets 0.304; a parameter not kept takes its default and leaves column where
// it was.
Preset presetFromRow(const FactoryRow& row) {
    Preset preset{row.name, {}};
    int column = 0;
    for (int index = 0; index < kNumParams; ++index) {
        const ParamRow& param = kParamTable[index];
        preset.values[index] = param.inFactoryPrograms ? row.v[column++] : param.defaultValue;
    }
    return preset;
}

}  // namespace

// Clearing first makes a second call replace the bank instead of appending to it. Neither the
// current program number nor the live parameters change here.
void buildFactoryPresets(PluginModel& inst) {
    inst.presets.clear();
    for (const FactoryRow& row : kFactoryTable) inst.presets.push_back(presetFromRow(row));
    while (inst.presets.size() < static_cast<size_t>(kFactoryProgramCount)) {
        Preset user = inst.presets.front();
        user.name = "User Preset";
        inst.presets.push_back(user);
    }
}

// Takes bankMutex, which is not recursive, so a caller must not already hold it. The name is
// returned as a copy made under the lock; an index outside the bank gives an empty string.
std::string programName(const PluginModel& inst, int index) {
    const std::lock_guard<std::mutex> lock(inst.bankMutex);
    return index >= 0 && index < inst.programCount() ? inst.presets[static_cast<size_t>(index)].name : std::string();
}

// The index is not checked here, so the caller must have done it.
void loadProgramValues(PluginModel& inst, int index) {
    const Preset& preset = inst.presets[static_cast<size_t>(index)];
    // Going through setParameter also redesigns the focus filter, which a direct write to params
    // would leave at the old setting. Values are stored one by one, so the audio thread may
    // briefly see a mix of two programs.
    for (int i = 0; i < kNumParams; ++i) setParameter(inst, i, preset.values[i]);
}

// An index outside the bank changes nothing. The host is not told of the new values from here.
void setProgram(PluginModel& inst, int index) {
    if (index < 0 || index >= inst.programCount()) return;
    inst.currentProgram = index;
    loadProgramValues(inst, index);
}

}  // namespace korven
