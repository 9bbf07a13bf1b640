// Authenticode through WinVerifyTrust, then the signer's certificate against the pinned
// SHA-256. The candidate's bytes are copied into a folder only the user can write and
// the check runs on that copy's open handle, which stays open without write or delete
// sharing until the copy has started: re-pointing a folder of the candidate's path
// after the check changes nothing.
#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cstring>
#include <string>

#include "platform/code_signature.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/win32/reparse_points.h"
#include "platform/win32/user_only_folder.h"

namespace korven::platform {

void closeProgramHandle(intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

namespace {

DWORD attributesOf(const std::string& path) { return GetFileAttributesA(path.c_str()); }

// The per-user data folder's "Updater" subfolder, the user's alone. Empty on failure.
std::string privateCopyFolder() {
    const std::string parent = perUserDataFolder();
    if (parent.empty()) return {};
    CreateDirectoryA(parent.c_str(), nullptr);
    const std::string folder = parent + "\\Updater";
    return makeUserOnlyFolder(folder) ? folder : std::string();
}

// Writes the bytes to `path` and opens it again for reading only, sharing only reading:
// nobody may write, rename or delete it while the handle is open.
HANDLE writeAndHold(const std::string& path, const std::string& bytes) {
    HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (out == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        DWORD n = 0;
        ok = WriteFile(out, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n, nullptr) && n > 0;
        done += n;
    }
    ok = FlushFileBuffers(out) && ok;
    CloseHandle(out);
    if (!ok) return INVALID_HANDLE_VALUE;
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// The signer's own certificate (the first of the signer's chain) hashes to the pin.
bool signerMatchesPin(HANDLE stateData, const unsigned char pin[32]) {
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(stateData);
    if (provider == nullptr) return false;
    CRYPT_PROVIDER_SGNR* signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
    if (signer == nullptr) return false;
    CRYPT_PROVIDER_CERT* cert = WTHelperGetProvCertFromChain(signer, 0);
    if (cert == nullptr || cert->pCert == nullptr) return false;
    unsigned char hash[32] = {};
    DWORD size = sizeof hash;
    return CryptHashCertificate2(BCRYPT_SHA256_ALGORITHM, 0, nullptr, cert->pCert->pbCertEncoded,
                                 cert->pCert->cbCertEncoded, hash, &size) &&
           size == sizeof hash && std::memcmp(hash, pin, sizeof hash) == 0;
}

// WinVerifyTrust on the open file: digest, chain and the revocation of every certificate
// but the root's. Revocation that cannot be found out (offline) fails the check: an
// updater that cannot be vetted is not started.
bool verifiesWithPin(HANDLE file, const std::string& path, const unsigned char pin[32]) {
    const int wideSize = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (wideSize <= 0) return false;
    std::wstring widePath(static_cast<size_t>(wideSize), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath.data(), wideSize);
    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof fileInfo;
    fileInfo.pcwszFilePath = widePath.c_str();
    fileInfo.hFile = file;
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwProvFlags = WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    const bool ok = status == 0 && signerMatchesPin(data.hWVTStateData, pin);
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return ok;
}

}  // namespace

bool verifyProgramSignature(const std::string& path, const SignatureTrust& trust, VerifiedProgram& out) {
    out.reset();
    unsigned char pin[32];
    if (path.empty() || !parseHex32(trust.certificateSha256Hex, pin)) return false;
    if (reachedThroughReparsePoint(path, attributesOf)) return false;
    std::string bytes;  // read not through a link; the copy made of them is what is checked
    if (!readPlainFile(path, kLargestProgram, bytes)) return false;
    const std::string folder = privateCopyFolder();
    if (folder.empty()) return false;
    const std::string copy = folder + "\\KorvenUpdater.exe";
    HANDLE held = writeAndHold(copy, bytes);
    if (held == INVALID_HANDLE_VALUE) return false;
    VerifiedProgram program;
    program.adopt(reinterpret_cast<intptr_t>(held), path, copy);
    if (!verifiesWithPin(held, copy, pin)) return false;
    out = std::move(program);
    return true;
}

}  // namespace korven::platform
