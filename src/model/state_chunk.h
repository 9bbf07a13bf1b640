// The persistent state text ("KORVENTSI_V1:<program>:<17 values>,"), its reader, and the
// JSON snapshot used by diagnostics.
#pragma once

#include <cstddef>
#include <string>

#include "model/plugin_model.h"

namespace korven {

constexpr const char* kStatePrefix = "KORVENTSI_V1:";
constexpr size_t kStatePrefixLength = 13;
constexpr size_t kRawStateBytes = kNumParams * sizeof(float);

// "KORVENTSI_": the start every version of our state text shares.
constexpr size_t kStateFamilyPrefixLength = 10;

std::string buildStateChunk(const PluginModel& inst);

// Whether data begins with the text family's prefix: such data is never raw floats.
bool hasStateFamilyPrefix(const void* data, size_t size);

// Accepts any text that starts with the prefix; reads at most size bytes and stops at
// a NUL. Values are stored through the plain store; the host is not told.
bool loadStateChunk(PluginModel& inst, const void* data, size_t size);

// The raw form: 17 little-endian float32 values, each clamped to 0..1. Tried only for data
// that does not begin with the text family's prefix.
bool loadRawState(PluginModel& inst, const void* data, size_t size);

std::string buildStateJson(const PluginModel& inst);

// RFC 8259 string escaping (without the surrounding quotes), used by the snapshot.
std::string escapeJsonString(const std::string& text);

}  // namespace korven
