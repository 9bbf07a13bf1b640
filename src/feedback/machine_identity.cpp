/*
 * Turns what the platform can tell about the machine into identity text and hashes that text into
 * the reported id. machineId gathers the parts, machineIdFor chooses between the guid and the
 * install's random value, and both branches end in machineIdFromText. The exclusive creation of
 * the install file lets several processes starting at once settle on one value. Changing the salt,
 * the text layout or a hash constant gives existing machines new ids.
 */
#include "feedback/machine_identity.h"

#include <cstdio>

#include "platform/app_data_folder.h"
#include "platform/files.h"
#include "platform/machine_identity.h"
#include "platform/narrow_files.h"

namespace korven::feedback {
namespace {

uint64_t splitMix64Finish(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

constexpr size_t kInstallValueBytes = 16;

std::string freshRandomHex() {
    uint8_t bytes[kInstallValueBytes];
    if (!platform::systemRandomBytes(bytes, sizeof bytes)) return {};
    std::string hex;
    for (const uint8_t b : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(b));
        hex += pair;
    }
    return hex;
}

// Accepts exactly the form freshRandomHex writes: 32 characters, lower case. An upper-case digit
// or a 33rd character makes the text count as damaged.
bool isInstallValue(const std::string& text) {
    if (text.size() != 2 * kInstallValueBytes) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

std::string installRandomValue(const std::string& appDataFolder) {
    if (appDataFolder.empty()) return {};
    const std::string folder = appDataFolder + platform::kNarrowSeparator + "KorvenAudio";
    const std::string path = folder + platform::kNarrowSeparator + kInstallValueFile;
    std::string stored;
    // A file that can be read but holds no valid value is left as it is and yields an empty
    // result. machineIdFor then hashes an unstored random value, so the id changes from call to
    // call while that file stays.
    if (platform::readPlainFile(path, 2 * kInstallValueBytes, stored)) return isInstallValue(stored) ? stored : "";
    platform::createFolder(folder);
    const std::string made = freshRandomHex();
    if (made.empty()) return {};
    platform::ExclusiveFile file;
    const platform::CreateResult created = file.create(path);
    if (created == platform::CreateResult::NameTaken) {
        // Another process made it first (or something else has the name): use what is
        // there if it is a value, never what a link points at.
        return platform::readPlainFile(path, 2 * kInstallValueBytes, stored) && isInstallValue(stored) ? stored : "";
    }
    if (created != platform::CreateResult::Created) return {};
    // close() stands first so that it runs even after a failed write. The value is handed out only
    // when both succeeded, because an id built on an unstored value would not come back next time.
    const bool written = file.write(made);
    return file.close() && written ? made : "";
}

std::string machineIdFor(const std::string& guid, const uint32_t* volumeSerial, const std::string& appDataFolder) {
    if (!guid.empty()) return machineIdFromText(machineIdentityText(guid, volumeSerial));
    std::string value = installRandomValue(appDataFolder);
    if (value.empty()) value = freshRandomHex();
    return machineIdFromText(std::string(kIdentitySalt) + "install|" + value);
}

std::string machineIdentityText(const std::string& guid, const uint32_t* volumeSerial) {
    std::string text = kIdentitySalt;
    text += guid;
    if (volumeSerial != nullptr) {
        // The bar, eight digits and the terminator take 10 of the 16 bytes: serial 0x1A2B becomes
        // "|00001A2B".
        char part[16];
        std::snprintf(part, sizeof part, "|%08lX", static_cast<unsigned long>(*volumeSerial));
        text += part;
    }
    return text;
}

std::string machineIdFromText(const std::string& identityText) {
    uint64_t a = 0xcbf29ce484222325ULL;
    uint64_t b = 0x9e3779b97f4a7c15ULL;
    for (const char ch : identityText) {
        // Going through unsigned char keeps bytes above 0x7F from being sign-extended where char
        // is signed, which would change the id between targets.
        const uint64_t c = static_cast<unsigned char>(ch);
        a = (a ^ c) * 0x100000001b3ULL;
        b ^= c + 0x9e3779b97f4a7c15ULL + (b << 6) + (b >> 2);
    }
    a = splitMix64Finish(a);
    b = splitMix64Finish(b);
    char id[32];
    std::snprintf(id, sizeof id, "%016llx%08lx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long>(b & 0xffffffffULL));
    return id;
}

std::string machineId() {
    uint32_t serial = 0;
    // A missing serial is passed as null, not as 0, because 0 would add "|00000000" to the text
    // and give a different id.
    const bool haveSerial = platform::systemVolumeSerial(serial);
    return machineIdFor(platform::machineGuidText(), haveSerial ? &serial : nullptr, platform::shellAppDataFolder());
}

}  // namespace korven::feedback
