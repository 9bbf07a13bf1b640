// A fresh, empty folder of the test's own under the system's temporary folder, removed
// with everything in it afterwards, and the few file reads and writes tests make.
#pragma once

#include <string>
#include <vector>

namespace korven::testhost {

class TempFolder {
public:
    // "<temp>/<prefix>_<process>_<count>"
    explicit TempFolder(const std::string& prefix = "korven_test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const;  // path() + separator + name
    // path() joined with the parts by the target's separator.
    std::string join(const std::vector<std::string>& parts) const;

private:
    std::string path_;
};

std::string readBytes(const std::string& path);  // empty when missing
void writeBytes(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
void removePath(const std::string& path);                        // file or whole folder; missing is fine
std::vector<std::string> filesIn(const std::string& directory);  // names, sorted

}  // namespace korven::testhost
