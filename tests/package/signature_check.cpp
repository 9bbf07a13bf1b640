// Checks a file's detached Ed25519 signature (<file>.sig) with the verifier the plug-in
// itself runs before it starts an updater, so a release is held to the same rule.
// Usage: package_signature_check <file> <public key, 64 hex digits>; exit 0 when it verifies.
#include <cstdio>

#include "platform/code_signature.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <file> <public key hex>\n", argv[0]);
        return 2;
    }
    korven::platform::SignatureTrust trust;
    trust.publicKeyHex = argv[2];
    korven::platform::VerifiedProgram program;
    if (!korven::platform::verifyProgramSignature(argv[1], trust, program)) {
        std::printf("%s: signature does not verify\n", argv[1]);
        return 1;
    }
    std::printf("%s: signature verifies\n", argv[1]);
    return 0;
}
