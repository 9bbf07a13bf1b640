// The validator's suites: each drives fresh instances of the loaded binary through the
// effect record only and records its figures and failures in the suite.
#pragma once

#include "host_module.h"
#include "suite.h"

namespace korven::validate {

void lifecycleSuite(Suite& suite, const PluginModule& module);    // 16 instances x 200 cycles, resume, queries
void matrixSuite(Suite& suite, const PluginModule& module);       // rate x block, sample census, block splits
void concurrencySuite(Suite& suite, const PluginModule& module);  // audio, UI and save threads at once
void hostileSuite(Suite& suite, const PluginModule& module);      // bad ABI input of every kind
void buffersSuite(Suite& suite, const PluginModule& module);      // in-place and shared buffers, oversize blocks

}  // namespace korven::validate
