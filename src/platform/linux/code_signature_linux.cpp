// A detached Ed25519 signature (<program>.sig, 64 raw bytes) over the program's bytes,
// checked with libcrypto on a copy read into memory. Those very bytes go into a sealed
// memory file, which is what starts: the owner of the file on disk may rewrite it at any
// moment, the sealed copy nobody can.
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/code_signature.h"
#include "platform/files.h"

namespace korven::platform {

void closeProgramHandle(intptr_t handle) { close(static_cast<int>(handle)); }

namespace {

bool ed25519Verifies(const unsigned char key[32], const std::string& message, const std::string& signature) {
    EVP_PKEY* pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key, 32);
    if (pkey == nullptr) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok = ctx != nullptr && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1 &&
                    EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                                     reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    return ok;
}

// The bytes in an anonymous memory file, sealed against any change. MFD_CLOEXEC suits
// an ELF program: the kernel has opened it before the exec closes the descriptor.
int sealedMemoryFile(const std::string& bytes) {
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
    // Plain files only, read without blocking (a FIFO would wait for a writer) and not
    // through a final link.
    std::string signature;
    std::string program;
    if (!readPlainFile(path + ".sig", 64, signature) || signature.size() != 64) return false;
    if (!readPlainFile(path, kLargestProgram, program) || !ed25519Verifies(key, program, signature)) return false;
    const int fd = sealedMemoryFile(program);
    if (fd < 0) return false;
    out.adopt(fd, path);
    return true;
}

}  // namespace korven::platform
