// The code-signature check of a program before it is started, and the file it checked
// held open until then, so it cannot be replaced or changed in between.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace korven::platform {

// Who must have signed. Windows: the Authenticode signature must verify and its signing
// certificate's subject must be `publisher`. Linux: `path`.sig beside the program must
// be the Ed25519 signature of its bytes under `publicKeyHex` (64 hex digits).
struct SignatureTrust {
    std::string publisher;
    std::string publicKeyHex;
};

// Closes a handle the target's signature check opened (CloseHandle, close).
void closeProgramHandle(intptr_t handle);

class VerifiedProgram {
public:
    static constexpr intptr_t kNoHandle = -1;

    VerifiedProgram() = default;
    ~VerifiedProgram() { reset(); }
    VerifiedProgram(VerifiedProgram&& other) noexcept : handle_(other.handle_), path_(std::move(other.path_)) {
        other.handle_ = kNoHandle;
    }
    VerifiedProgram& operator=(VerifiedProgram&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.handle_;
            path_ = std::move(other.path_);
            other.handle_ = kNoHandle;
        }
        return *this;
    }
    VerifiedProgram(const VerifiedProgram&) = delete;
    VerifiedProgram& operator=(const VerifiedProgram&) = delete;

    bool valid() const { return handle_ != kNoHandle; }
    const std::string& path() const { return path_; }
    intptr_t handle() const { return handle_; }  // Windows HANDLE, Linux descriptor

    void reset() {
        if (handle_ != kNoHandle) closeProgramHandle(handle_);
        handle_ = kNoHandle;
        path_.clear();
    }
    void adopt(intptr_t handle, const std::string& path) {
        reset();
        handle_ = handle;
        path_ = path;
    }

private:
    intptr_t handle_ = kNoHandle;
    std::string path_;
};

// Opens the file (Windows: no write or delete sharing) and checks its signature on that
// open file; on success `out` holds it. Any failure leaves `out` empty and gives false.
bool verifyProgramSignature(const std::string& path, const SignatureTrust& trust, VerifiedProgram& out);

}  // namespace korven::platform
