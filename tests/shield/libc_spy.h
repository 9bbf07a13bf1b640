// (Linux) A spy on a few C library calls, for what cannot happen here for real: a power
// loss (did the vault flush its file before the rename, and the folder after?) and a
// signal arriving while another thread holds the library's time-zone lock or heap lock
// (did the fault handler call a function that takes one?). The spy's definitions stand in
// for the C library's in this one test program and pass every call on.
#pragma once

#include <string>
#include <vector>

namespace korven::shieldtest::spy {

struct FileCall {
    std::string name;  // "fsync", "fdatasync" or "rename"
    std::string path;  // the file or folder flushed, or the rename's source
    std::string to;    // the rename's target
    bool directory = false;
    unsigned long long inode = 0;  // of the file flushed, or of the rename's source
};

// The flushes and renames since the last take.
std::vector<FileCall> takeFileCalls();

// The time-zone and heap functions called on a signal's alternate stack (that is, by a
// fault handler) since the last take.
std::vector<std::string> takeCallsInSignalHandler();

}  // namespace korven::shieldtest::spy
