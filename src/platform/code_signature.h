// The code-signature check of a program before it is started. What starts is the bytes
// that were checked, held so nobody can change them in between: Linux a sealed memory
// file, Windows a copy in a folder only the user can write, held open without write or
// delete sharing.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <utility>

namespace korven::platform {

// Who must have signed. Windows: the Authenticode signature must verify and the SHA-256
// of its signer's certificate (DER) must be `certificateSha256Hex` (64 hex digits).
// Linux: `path`.sig beside the program must be the Ed25519 signature of its bytes under
// `publicKeyHex` (64 hex digits).
struct SignatureTrust {
    std::string certificateSha256Hex;
    std::string publicKeyHex;
};

// 64 hex digits (either letter case) as 32 bytes; false for anything else.
inline bool parseHex32(const std::string& hex, unsigned char out[32]) {
    if (hex.size() != 64) return false;
    for (size_t i = 0; i < 64; ++i) {
        const char c = hex[i];
        const int digit = (c >= '0' && c <= '9') ? c - '0'
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                   : -1;
        if (digit < 0) return false;
        out[i / 2] = static_cast<unsigned char>((i % 2 == 0) ? digit << 4 : (out[i / 2] | digit));
    }
    return true;
}

// True when the target's half of the trust is 64 hex digits; otherwise nothing can pass.
inline bool signatureTrustConfigured(const SignatureTrust& trust) {
    unsigned char bytes[32];
#if defined(_WIN32)
    return parseHex32(trust.certificateSha256Hex, bytes);
#else
    return parseHex32(trust.publicKeyHex, bytes);
#endif
}

// Largest program read for a check.
constexpr size_t kLargestProgram = 64u * 1024 * 1024;

// Closes a handle the target's signature check opened (CloseHandle, close).
void closeProgramHandle(intptr_t handle);

class VerifiedProgram {
public:
    static constexpr intptr_t kNoHandle = -1;

    VerifiedProgram() = default;
    ~VerifiedProgram() { reset(); }
    VerifiedProgram(VerifiedProgram&& other) noexcept
        : handle_(other.handle_), path_(std::move(other.path_)), runPath_(std::move(other.runPath_)) {
        other.handle_ = kNoHandle;
    }
    VerifiedProgram& operator=(VerifiedProgram&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.handle_;
            path_ = std::move(other.path_);
            runPath_ = std::move(other.runPath_);
            other.handle_ = kNoHandle;
        }
        return *this;
    }
    VerifiedProgram(const VerifiedProgram&) = delete;
    VerifiedProgram& operator=(const VerifiedProgram&) = delete;

    bool valid() const { return handle_ != kNoHandle; }
    const std::string& path() const { return path_; }        // the candidate that was checked
    const std::string& runPath() const { return runPath_; }  // Windows: the held copy; Linux: empty
    intptr_t handle() const { return handle_; }  // Windows HANDLE of the copy, Linux memory file

    void reset() {
        if (handle_ != kNoHandle) closeProgramHandle(handle_);
        handle_ = kNoHandle;
        path_.clear();
        runPath_.clear();
    }
    void adopt(intptr_t handle, const std::string& path, const std::string& runPath = std::string()) {
        reset();
        handle_ = handle;
        path_ = path;
        runPath_ = runPath;
    }

private:
    intptr_t handle_ = kNoHandle;
    std::string path_;
    std::string runPath_;
};

// Reads the candidate (a regular file reached through no link or reparse point, at most
// kLargestProgram bytes), checks the signature of those bytes and holds them as above;
// on success `out` holds them. Any failure leaves `out` empty and gives false.
bool verifyProgramSignature(const std::string& path, const SignatureTrust& trust, VerifiedProgram& out);

}  // namespace korven::platform
