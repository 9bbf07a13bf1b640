// The fault log "host_shield_log.txt" under the per-user folder's CrashReports. One
// writer at a time per process, taken by an atomic exchange of logBusy; a writer that
// finds it taken skips its entry. The writer uses no heap and static path buffers: it
// runs inside fault handling, possibly with little stack left.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/fault_guard.h"

namespace korven::shield {

// A log that the next entry would take past this size moves aside to
// "host_shield_log.old.txt" (replacing the one before) and the entry starts a new log.
constexpr uint64_t kShieldLogLimitBytes = 4u * 1024u * 1024u;

// 1 while an entry is being written.
extern std::atomic<int32_t> logBusy;

// Appends one entry for a fault caught in the named component ("Unknown" when null).
void writeShieldLog(const char* component, uint32_t code, const void* address);

// Called when a fault escaped writeShieldLog: releases logBusy if this thread held it,
// so one bad write cannot silence every later entry.
void shieldLogWriterFaulted();

// Formats one entry (seven lines and an empty line, each ended by lineEnd) into out.
// Returns its length, or 0 if it does not fit.
size_t formatShieldLogEntry(char* out, size_t capacity, const platform::LocalTime& time, const char* component,
                            uint32_t code, const void* address, uint64_t threadId, const char* lineEnd);

}  // namespace korven::shield
