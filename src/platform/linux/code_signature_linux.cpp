// A detached Ed25519 signature (<program>.sig, 64 raw bytes) over the program's bytes,
// checked with libcrypto on a copy read into memory. Those very bytes go into a sealed
// memory file, which is what starts: the owner of the file on disk may rewrite it at any
// moment, the sealed copy nobody can.
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/code_signature.h"

namespace korven::platform {

void closeProgramHandle(intptr_t handle) { close(static_cast<int>(handle)); }

namespace {

// Not blocking (a FIFO would wait for a writer), not through a final link, and only a
// regular file is read.
int openRegularFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

// The whole file when it holds at most `limit` bytes; reads to the end, so a file that
// grows meanwhile past the limit is refused too.
bool readWhole(const std::string& path, std::vector<unsigned char>& bytes, size_t limit) {
    const int fd = openRegularFile(path);
    if (fd < 0) return false;
    bytes.clear();
    unsigned char chunk[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || bytes.size() + static_cast<size_t>(n) > limit) {
            ok = false;
            break;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    close(fd);
    return ok;
}

bool ed25519Verifies(const unsigned char key[32], const std::vector<unsigned char>& message,
                     const std::vector<unsigned char>& signature) {
    EVP_PKEY* pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key, 32);
    if (pkey == nullptr) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok = ctx != nullptr && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1 &&
                    EVP_DigestVerify(ctx, signature.data(), signature.size(), message.data(), message.size()) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    return ok;
}

// The bytes in an anonymous memory file, sealed against any change. MFD_CLOEXEC suits
// an ELF program: the kernel has opened it before the exec closes the descriptor.
int sealedMemoryFile(const std::vector<unsigned char>& bytes) {
    const int fd = memfd_create("KorvenUpdater", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return -1;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    if (done != bytes.size() ||
        fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool verifyProgramSignature(const std::string& path, const SignatureTrust& trust, VerifiedProgram& out) {
    out.reset();
    unsigned char key[32];
    if (path.empty() || !parseHex32(trust.publicKeyHex, key)) return false;
    std::vector<unsigned char> signature;
    std::vector<unsigned char> program;
    if (!readWhole(path + ".sig", signature, 64) || signature.size() != 64) return false;
    if (!readWhole(path, program, kLargestProgram) || !ed25519Verifies(key, program, signature)) return false;
    const int fd = sealedMemoryFile(program);
    if (fd < 0) return false;
    out.adopt(fd, path);
    return true;
}

}  // namespace korven::platform
