// Output files appear whole or not at all: each is written under a temporary name in
// its target folder and renamed over the target only when everything succeeded.
#pragma once

#include <string>

namespace korven::render {

class AtomicFile {
public:
    explicit AtomicFile(std::string target);
    ~AtomicFile();  // removes the temporary unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& target() const { return target_; }
    const std::string& temporary() const { return temporary_; }

    // Renames the temporary over the target; throws ToolError when that fails.
    void commit();

private:
    std::string target_;
    std::string temporary_;
    bool committed_ = false;
};

// Writes bytes to path; errors name shownName. Throws ToolError on failure.
void writeBytes(const std::string& path, const std::string& shownName, const std::string& bytes);

// Writes bytes to path through a temporary; throws ToolError on failure.
void writeFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace korven::render
