// A detached Ed25519 signature (<program>.sig, 64 raw bytes) over the program's bytes,
// checked with libcrypto on the descriptor that will be started.
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/code_signature.h"

namespace korven::platform {

void closeProgramHandle(intptr_t handle) { close(static_cast<int>(handle)); }

namespace {

constexpr off_t kLargestProgram = 256 * 1024 * 1024;

// Reads a whole regular file of at most limit bytes. pread takes its own offset, so the
// descriptor's file position doesn't move and whoever uses it next still starts where it stood. A
// file that ends before the size fstat gave counts as a failure.
bool readFrom(int fd, std::vector<unsigned char>& bytes, off_t limit) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > limit) return false;
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Two hex digits make one byte, the high one first: "a5" gives 10, then 10 * 16 + 5 = 165. On
// false, key may be partly filled.
bool parseKey(const std::string& hex, unsigned char key[32]) {
    if (hex.size() != 64) return false;
    for (size_t i = 0; i < 32; ++i) {
        unsigned value = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = hex[2 * i + k];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
            else return false;
        }
        key[i] = static_cast<unsigned char>(value);
    }
    return true;
}

bool ed25519Verifies(const unsigned char key[32], const std::vector<unsigned char>& message,
                     const std::vector<unsigned char>& signature) {
    EVP_PKEY* pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key, 32);
    if (pkey == nullptr) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 hashes internally, so no digest is named and the message goes in with one call. Both
    // calls must return exactly 1, since libcrypto can report errors as negative numbers, which
    // would pass as true.
    const bool ok = ctx != nullptr && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1 &&
                    EVP_DigestVerify(ctx, signature.data(), signature.size(), message.data(), message.size()) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    return ok;
}

}  // namespace

bool verifyProgramSignature(const std::string& path, const SignatureTrust& trust, VerifiedProgram& out) {
    // Emptied first, so every false return leaves the caller without a program.
    out.reset();
    unsigned char key[32];
    if (path.empty() || !parseKey(trust.publicKeyHex, key)) return false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    VerifiedProgram held;
    // held has the descriptor from here on; the returns below don't close it themselves, unlike
    // sigFd.
    held.adopt(fd, path);
    const int sigFd = open((path + ".sig").c_str(), O_RDONLY | O_CLOEXEC);
    if (sigFd < 0) return false;
    std::vector<unsigned char> signature;
    const bool sigRead = readFrom(sigFd, signature, 64);
    close(sigFd);
    std::vector<unsigned char> program;
    // The limit of 64 only rejects longer signature files; the size test rejects shorter ones too.
    if (!sigRead || signature.size() != 64 || !readFrom(fd, program, kLargestProgram)) return false;
    if (!ed25519Verifies(key, program, signature)) return false;
    // Handed over only now, with the same descriptor the checked bytes were read from, so the path
    // isn't opened a second time.
    out = std::move(held);
    return true;
}

}  // namespace korven::platform
