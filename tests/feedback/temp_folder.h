// A fresh, empty folder for one test, removed with everything in it afterwards; on Linux
// it can also stand in for the per-user folder ($XDG_CONFIG_HOME) meanwhile.
#pragma once

#include <string>
#include <vector>

#include "support/temp_files.h"

namespace korven::feedbacktest {

using testhost::fileExists;
using testhost::filesIn;
using testhost::readBytes;
using testhost::writeBytes;

class TempFolder : public testhost::TempFolder {
public:
    explicit TempFolder(bool asUserFolder = false);
    ~TempFolder();

private:
    bool asUserFolder_;
};

// The target's text line end on disk.
std::string diskLineEnd();

}  // namespace korven::feedbacktest
