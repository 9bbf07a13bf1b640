// Authenticode through WinVerifyTrust on the open file, then the signer's subject name.
#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <string>

#include "platform/code_signature.h"

namespace korven::platform {

void closeProgramHandle(intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

namespace {

// Walks from the verification state to the first signer and then to the first certificate in its
// chain, which is the signer's own. Valid only while the state is open, so between the VERIFY and
// CLOSE calls below.
std::string signerName(HANDLE stateData) {
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(stateData);
    if (provider == nullptr) return {};
    CRYPT_PROVIDER_SGNR* signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
    if (signer == nullptr) return {};
    CRYPT_PROVIDER_CERT* cert = WTHelperGetProvCertFromChain(signer, 0);
    if (cert == nullptr || cert->pCert == nullptr) return {};
    char name[512] = {};
    const DWORD n = CertGetNameStringA(cert->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, sizeof name);
    // The count includes the terminator, so 1 means an empty name.
    return n > 1 ? std::string(name) : std::string();
}

}  // namespace

bool verifyProgramSignature(const std::string& path, const SignatureTrust& trust, VerifiedProgram& out) {
    out.reset();
    // An empty publisher must be refused here, because signerName also returns an empty string on
    // failure and the two would compare equal.
    if (path.empty() || trust.publisher.empty()) return false;
    // Read sharing only: nobody may write, rename or delete the file until it has started.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    VerifiedProgram held;
    held.adopt(reinterpret_cast<intptr_t>(file), path);

    const std::wstring widePath(path.begin(), path.end());
    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof fileInfo;
    fileInfo.pcwszFilePath = widePath.c_str();
    // The check reads through this already open handle, so the bytes verified belong to the file
    // that is being held.
    fileInfo.hFile = file;
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;  // revocation as the system policy sets it
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    // INVALID_HANDLE_VALUE as the window says that no user is present to answer a dialog.
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    const bool ok = status == 0 && signerName(data.hWVTStateData) == trust.publisher;
    // The VERIFY call allocated state that only a CLOSE call frees, so this runs for a failed
    // check too.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // On failure out stays as the reset at the top left it.
    if (ok) out = std::move(held);
    return ok;
}

}  // namespace korven::platform
