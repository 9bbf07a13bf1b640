// A fresh, empty folder for one test, removed with everything in it afterwards; on Linux
// it can also stand in for the per-user folder ($XDG_CONFIG_HOME) meanwhile.
#pragma once

#include <string>
#include <vector>

namespace korven::feedbacktest {

class TempFolder {
public:
    explicit TempFolder(bool asUserFolder = false);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // path() joined with the parts by the target's separator.
    std::string join(const std::vector<std::string>& parts) const;

private:
    std::string path_;
    bool asUserFolder_;
};

std::string readBytes(const std::string& path);  // empty when missing
void writeBytes(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
std::vector<std::string> filesIn(const std::string& directory);  // names, sorted

// The target's text line end on disk.
std::string diskLineEnd();

}  // namespace korven::feedbacktest
