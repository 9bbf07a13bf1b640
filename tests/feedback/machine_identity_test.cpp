// The machine identifier against a reference hash written out here from the published
// definitions (FNV-1a 64, the golden-ratio hash combine, the SplitMix64 finaliser), and
// the identity text against what the test itself reads from the machine.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "feedback/machine_identity.h"
#include "platform/app_data_folder.h"
#include "temp_folder.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/statvfs.h>
#endif

namespace korven::feedback {
namespace {

// Expected at the start of every identity text, its closing bar included. A change to it changes
// every identifier.
const std::string kSalt = "VELDOR-MISTY-8413-PANORAMA-WHEY|";

// The XOR comes before the multiplication; the other order is FNV-1 and gives different hashes.
// Reading the bytes as unsigned char keeps those above 0x7f from being sign-extended into the
// upper bits.
uint64_t referenceFnv1a(const std::string& bytes) {
    uint64_t h = 14695981039346656037ULL;  // offset basis
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;  // FNV prime 2^40 + 2^8 + 0xb3
    }
    return h;
}

// The seed starts at the golden constant, so an empty text returns that constant. Both shifts use
// the seed from before the step, and the sums wrap modulo 2^64.
uint64_t referenceCombine(const std::string& bytes) {
    const uint64_t golden = 0x9e3779b97f4a7c15ULL;
    uint64_t seed = golden;
    for (unsigned char c : bytes) {
        const uint64_t before = seed;
        seed = before ^ (uint64_t{c} + golden + (before << 6) + (before >> 2));
    }
    return seed;
}

// Only the finaliser: the generator's step of adding gamma is left to the caller, which is why the
// vectors below pass gamma itself.
uint64_t referenceSplitMix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Fills from the right and drops whatever does not fit: hex(0x1a2b, 2) gives "2b", and 6 digits
// give "001a2b".
std::string hex(uint64_t value, int digits) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = kDigits[value & 0xf];
    return out;
}

// Two independent hashes of the same text, each finalised: all 16 digits of the first, then the
// low 32 bits of the second as 8 digits, 24 in all.
std::string referenceId(const std::string& text) {
    return hex(referenceSplitMix(referenceFnv1a(text)), 16) + hex(referenceSplitMix(referenceCombine(text)), 8);
}

std::string upperHex8(uint32_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = kDigits[value & 0xf];
    return out;
}

TEST(MachineIdentityReference, MatchesPublishedVectors) {
    // Published test vectors, so the reference above is itself checked.
    EXPECT_EQ(referenceFnv1a(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(referenceFnv1a("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(referenceFnv1a("foobar"), 0x85944171f73967e8ULL);
    // SplitMix64 from seed 0: the first two outputs finish gamma and 2 * gamma.
    EXPECT_EQ(referenceSplitMix(0x9e3779b97f4a7c15ULL), 0xe220a8397b1dcdafULL);
    // The doubled gamma exceeds 64 bits and wraps, just as the generator's state does.
    EXPECT_EQ(referenceSplitMix(0x9e3779b97f4a7c15ULL * 2), 0x6e789e6aa1b965f4ULL);
}

// The serial is passed by pointer so that "no volume" differs from a serial of 0. A null pointer
// leaves out both the bar and the digits. With no GUID but a serial, two bars meet: the salt's own
// and the separator.
TEST(MachineIdentity, IdentityTextJoinsSaltGuidAndUpperCaseSerial) {
    const uint32_t serial = 0x00c0ffee;
    EXPECT_EQ(machineIdentityText("", nullptr), kSalt);
    EXPECT_EQ(machineIdentityText("guid-1", nullptr), kSalt + "guid-1");
    EXPECT_EQ(machineIdentityText("", &serial), kSalt + "|00C0FFEE");
    EXPECT_EQ(machineIdentityText("guid-1", &serial), kSalt + "guid-1|00C0FFEE");
}

TEST(MachineIdentity, IdentifierIsTheReferenceHashInLowerCase) {
    const uint32_t serial = 0xDEADBEEF;
    // A serial of 0 is still a serial and adds "|00000000" to the text.
    const uint32_t zero = 0;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"salt only", machineIdentityText("", nullptr)},
        {"guid, no volume", machineIdentityText("5f3c9a2e-1b7d-4e0a-9c6f-2d8b4a1e7c30", nullptr)},
        {"volume, no guid", machineIdentityText("", &serial)},
        {"zero volume serial", machineIdentityText("", &zero)},
        {"guid and volume", machineIdentityText("5f3c9a2e-1b7d-4e0a-9c6f-2d8b4a1e7c30", &serial)},
        {"bytes above 0x7f", kSalt + "\xff\x80\x01"},
    };
    // The case with bytes above 0x7f would fail if the production hash read them as signed char.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = machineIdFromText(c.text);
        EXPECT_EQ(id, referenceId(c.text));
        ASSERT_EQ(id.size(), 24u);
        for (char ch : id) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(ch)) || (ch >= 'a' && ch <= 'f')) << id;
    }
    // Each part changes the identifier.
    EXPECT_NE(machineIdFromText(machineIdentityText("g", nullptr)), machineIdFromText(machineIdentityText("", nullptr)));
    // A known serial and a zero one must not share an identifier.
    EXPECT_NE(machineIdFromText(machineIdentityText("", &serial)), machineIdFromText(machineIdentityText("", &zero)));
}

// What this machine offers, read here without the production code.
std::string guidReadByTest() {
#if defined(_WIN32)
    char buffer[128] = {};
    // One byte less than the buffer, so the zeroed last byte always ends the string.
    DWORD size = sizeof buffer - 1;
    // The WOW6464KEY flag makes a 32-bit build read the 64-bit registry view too, instead of being
    // redirected to the 32-bit one.
    if (RegGetValueA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Cryptography", "MachineGuid",
                     RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, buffer, &size) != ERROR_SUCCESS) {
        return {};
    }
    return buffer;
#else
    // The second path is tried when the first file is missing or its first line is empty. getline
    // leaves the line feed out, so it does not enter the hash.
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string line;
        if (std::getline(in, line) && !line.empty()) return line;
    }
    return {};
#endif
}

// The result is separate from the value because 0 can be a real serial.
bool serialReadByTest(uint32_t& serial) {
#if defined(_WIN32)
    DWORD value = 0;
    if (!GetVolumeInformationA("C:\\", nullptr, 0, &value, nullptr, nullptr, nullptr, 0)) return false;
    serial = value;
    return true;
#else
    struct statvfs info;
    if (statvfs("/", &info) != 0) return false;
    // Only the low 32 bits of the file system id are used, to fit the 8 digits of the text.
    serial = static_cast<uint32_t>(info.f_fsid & 0xffffffffu);
    return true;
#endif
}

TEST(MachineIdentity, ThisMachineHashesItsGuidAndVolumeSerial) {
    const std::string guid = guidReadByTest();
    uint32_t serial = 0;
    const bool haveSerial = serialReadByTest(serial);
    std::string text = kSalt + guid;
    if (haveSerial) text += "|" + upperHex8(serial);
    RecordProperty("identity_parts", (guid.empty() ? std::string("no guid") : "guid") + (haveSerial ? " + volume" : ""));
    if (guid.empty()) {
        // Only the install's random value stands in for the machine here.
        const std::string id = machineId();
        const char sep = platform::kNarrowSeparator;
        const std::string stored = platform::shellAppDataFolder() + sep + "KorvenAudio" + sep + "install_id.dat";
        EXPECT_EQ(id, referenceId(kSalt + "install|" + feedbacktest::readBytes(stored)));
    } else {
        EXPECT_EQ(machineId(), referenceId(text));
    }
    EXPECT_EQ(machineId(), machineId());
}

}  // namespace
}  // namespace korven::feedback

namespace korven::feedback {
namespace {

using feedbacktest::fileExists;
using feedbacktest::readBytes;
using feedbacktest::TempFolder;
using feedbacktest::writeBytes;

bool isLowerHex(const std::string& text) {
    for (char ch : text) {
        if (!std::isdigit(static_cast<unsigned char>(ch)) && !(ch >= 'a' && ch <= 'f')) return false;
    }
    return true;
}

// A 32-bit serial is found by trying them all in seconds: where it is all there is, the
// identifier comes from a random value kept for this install instead.
TEST(MachineIdentity, WithoutAMachineIdTheIdentifierComesFromTheInstallsRandomValue) {
    const uint32_t serial = 0x1234ABCD;
    const std::string volumeOnly = machineIdFromText(machineIdentityText("", &serial));
    TempFolder appData;
    const std::string id = machineIdFor("", &serial, appData.path());
    const std::string stored = appData.join({"KorvenAudio", "install_id.dat"});
    ASSERT_TRUE(fileExists(stored));
    const std::string value = readBytes(stored);
    EXPECT_EQ(value.size(), 32u);
    EXPECT_TRUE(isLowerHex(value)) << value;
    EXPECT_EQ(id, referenceId(kSalt + "install|" + value));
    EXPECT_NE(id, volumeOnly);
    EXPECT_EQ(machineIdFor("", &serial, appData.path()), id);  // stable for the install
    EXPECT_EQ(machineIdFor("", nullptr, appData.path()), id);
    EXPECT_EQ(readBytes(stored), value);

    TempFolder otherInstall;
    EXPECT_NE(machineIdFor("", &serial, otherInstall.path()), id);
#if !defined(_WIN32)
    struct stat info;
    ASSERT_EQ(lstat(stored.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
#endif

    // With the machine's own id the computation is the published one, and no value is made.
    TempFolder withGuid;
    EXPECT_EQ(machineIdFor("guid-1", &serial, withGuid.path()), machineIdFromText(machineIdentityText("guid-1", &serial)));
    EXPECT_FALSE(fileExists(withGuid.join({"KorvenAudio", "install_id.dat"})));
}

TEST(MachineIdentity, WithNowhereToKeepTheValueTheIdentifierIsStillNotTheVolumes) {
    const uint32_t serial = 0x1234ABCD;
    const std::string id = machineIdFor("", &serial, "");
    EXPECT_EQ(id.size(), 24u);
    EXPECT_TRUE(isLowerHex(id));
    EXPECT_NE(id, machineIdFromText(machineIdentityText("", &serial)));
    EXPECT_NE(id, machineIdFromText(machineIdentityText("", nullptr)));
}

#if !defined(_WIN32)
// A link planted as the value's file would let its planter choose (or read) the value.
TEST(MachineIdentity, ALinkPlantedAsTheInstallsValueIsNotFollowed) {
    const uint32_t serial = 0x1234ABCD;
    TempFolder appData;
    TempFolder victim;
    const std::string chosen = std::string(32, 'a');
    const std::string planted = victim.join({"chosen"});
    const std::string notYet = victim.join({"not_there_yet"});
    writeBytes(planted, chosen);
    std::filesystem::create_directories(appData.join({"KorvenAudio"}));
    const std::string stored = appData.join({"KorvenAudio", "install_id.dat"});
    std::filesystem::create_symlink(planted, stored);
    const std::string id = machineIdFor("", &serial, appData.path());
    EXPECT_NE(id, machineIdFromText(kSalt + "install|" + chosen));
    EXPECT_EQ(readBytes(planted), chosen);

    std::filesystem::remove(stored);
    std::filesystem::create_symlink(notYet, stored);
    machineIdFor("", &serial, appData.path());
    EXPECT_FALSE(fileExists(notYet));
}
#endif

}  // namespace
}  // namespace korven::feedback
