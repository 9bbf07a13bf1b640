// The updater launch with real files, real downloads from the loopback server, real
// signature checks (Authenticode under Wine, Ed25519 on Linux) and a real start of a
// test updater that records its command line. Only the browser is not real: the page
// that would open is recorded instead.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/test_server.h"
#include "platform/app_data_folder.h"
#include "platform/code_signature.h"
#include "platform/own_module.h"
#include "platform/plugin_folders.h"
#include "platform/program_launch.h"
#include "update/build_settings.h"
#include "update/updater_launch.h"
#include "update_test_support.h"

#if defined(_WIN32)
#include <windows.h>

#include "platform/win32/user_only_folder.h"
#else
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <future>
#endif

namespace {

using korven::nettest::TestServer;
using korven::updatetest::TempFolder;
using korven::updatetest::UserDataFolder;
using korven::updatetest::fileExists;
using korven::updatetest::readBytes;
using korven::updatetest::writeBytes;
using namespace KorvenUpdateShield;
namespace platform = korven::platform;
namespace fs = std::filesystem;
const std::string S(1, platform::kNarrowSeparator);
const std::string kUpdater = platform::kUpdaterFileName;

std::string updatersDir() {
    std::string dir = KORVEN_TEST_UPDATERS_DIR;
#if defined(_WIN32)
    for (char& c : dir) c = c == '/' ? '\\' : c;
    dir = "Z:" + dir;
#endif
    return dir;
}

// The order matters: on Windows the enumerator's value is the index into names[] in
// updaterBytes().
enum class Kind { Good, Stranger, Unsigned, Tampered };

// The bytes of one updater copy and, on Linux, of its detached signature (empty: none).
std::pair<std::string, std::string> updaterBytes(Kind kind) {
    const std::string d = updatersDir() + S;
#if defined(_WIN32)
    const char* names[] = {"good.exe", "stranger.exe", "unsigned.exe", "tampered.exe"};
    return {readBytes(d + names[static_cast<int>(kind)]), ""};
#else
    std::string program = readBytes(d + "good");
    if (kind == Kind::Tampered) program[80] ^= 0x20;
    const std::string sig = kind == Kind::Stranger ? readBytes(d + "stranger.sig")
                            : kind == Kind::Unsigned ? std::string()
                                                     : readBytes(d + "good.sig");
    return {program, sig};
#endif
}

#if !defined(_WIN32)
// Another program that records "payload": what must never run in place of the updater.
std::string payloadBytes() { return readBytes(KORVEN_TEST_PAYLOAD_PROGRAM); }
#endif

// Does not remove a ".sig" that is already there, so a caller that reuses a path for an unsigned
// copy must delete the old one first. The size check keeps an empty test program from being
// "refused" for the wrong reason; when it fails it leaves only this helper, and the calling test
// goes on.
void placeUpdater(Kind kind, const std::string& path) {
    const auto [program, sig] = updaterBytes(kind);
    ASSERT_GT(program.size(), 1024u);
    writeBytes(path, program);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
    if (!sig.empty()) writeBytes(path + ".sig", sig);
}

void serveUpdater(TestServer& server, Kind kind, const std::string& folder) {
    const auto [program, sig] = updaterBytes(kind);
    server.putFile(folder + "/precompiled/" + kUpdater, program);
    if (!sig.empty()) server.putFile(folder + "/precompiled/" + kUpdater + ".sig", sig);
}

platform::SignatureTrust testTrust() {
    platform::SignatureTrust trust;
#if defined(_WIN32)
    trust.certificateSha256Hex = readBytes(updatersDir() + "\\keys\\good.sha256");
#else
    trust.publicKeyHex = readBytes(updatersDir() + "/pubkey.hex");
#endif
    return trust;
}

void setVariable(const char* name, const std::string& value) {
#if defined(_WIN32)
    SetEnvironmentVariableA(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

// Members are built in the order declared: user has already redirected XDG_CONFIG_HOME on Linux
// when fromSystem() fills env. SetUp() then replaces the parts of env that the tests depend on
// with folders, addresses and a page recorder of their own.
class UpdaterLaunch : public testing::Test {
protected:
    UserDataFolder user;
    TempFolder temp;
    TestServer& server = TestServer::get();
    UpdaterEnvironment env = UpdaterEnvironment::fromSystem();
    std::vector<std::string> pagesOpened;
    std::string prefix;
    std::string plugins;
    std::string log;

    void SetUp() override {
        // The server object is shared between tests, so each test serves and counts under its own
        // name, such as "launch_DownloadsFromTheConfiguredLocation".
        prefix = std::string("launch_") + testing::UnitTest::GetInstance()->current_test_info()->name();
        plugins = temp.file("plugins");
        fs::create_directories(plugins);
        fs::create_directories(temp.file("devdir"));
        env.userFolder = user.path();
        env.sources.developerDir = temp.file("devdir");
        // The built-in location fails by default; a test that wants a download from it sets
        // another base.
        env.sources.builtInBase = server.url("https", "/status/404/" + prefix + "/builtin");
        env.trust = testTrust();
        env.repositoryUrl = "https://repository.example/releases";
        env.openPage = [this](const std::string& url, platform::NativeWindow) { pagesOpened.push_back(url); };
        log = temp.file("updater.log");
        // The started updater inherits this variable and so learns where to record its command
        // line. The path lies in a fresh folder, so a log found there comes from this test.
        setVariable("KORVEN_TEST_UPDATER_LOG", log);
    }

    size_t requestsFor(const std::string& path) const {
        size_t n = 0;
        // Compares the whole path, so a request for the same name with ".sig" added is not
        // counted.
        for (const auto& r : server.requests(path)) n += r.path == path ? 1 : 0;
        return n;
    }
    std::string installPath() const { return plugins + S + "KorvenTransientShaper" + platform::kModuleExtension; }
    void configure(const std::string& base) { writeBytes(user.file("settings.ini"), "[Updates]\nTunnelUrl=" + base + "\n"); }

    // What the started updater recorded; empty when it did not run within the wait.
    std::string startedWith() const {
        // Polls up to 200 times at 50 ms, about 10 seconds, and stops as soon as the log exists.
        for (int i = 0; i < 200 && !fileExists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return readBytes(log);
    }

    void expectStarted(const LaunchOutcome& outcome, const std::string& updater) {
        EXPECT_EQ(outcome.started, updater);
        EXPECT_TRUE(outcome.openedPage.empty());
        EXPECT_TRUE(pagesOpened.empty());
        const std::string recorded = startedWith();
        const std::string folder = pluginFolderOf(installPath());
#if defined(_WIN32)
        // The raw command line: the program, then exactly the parameter text.
        const std::string params = updaterParameterText(folder, platform::hostProgramPath());
        // Without this check a shorter record would make the subtraction below wrap around, and
        // substr() would throw instead of reporting a failure.
        ASSERT_GE(recorded.size(), params.size()) << recorded;
        EXPECT_EQ(recorded.substr(recorded.size() - params.size()), params) << recorded;
#else
        std::string expected;
        // The log holds one argument per line, starting with the program itself: updater,
        // "--seed-dir", folder, and then "--relaunch" and the host if there is one.
        for (const std::string& a : updaterArguments(updater, folder, platform::hostProgramPath())) expected += a + "\n";
        EXPECT_EQ(recorded, expected);
#endif
    }

    void expectRefused(const LaunchOutcome& outcome) {
        EXPECT_EQ(outcome.started, "");
        EXPECT_EQ(outcome.openedPage, env.repositoryUrl);
        EXPECT_EQ(pagesOpened, std::vector<std::string>{env.repositoryUrl});
        // A start shows only through the log, so an updater started by mistake gets 300 ms to
        // write it before its absence counts.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(fileExists(log));
    }
};

TEST_F(UpdaterLaunch, ASignedUpdaterBesideThePluginStartsWithTheCommandLine) {
    placeUpdater(Kind::Good, plugins + S + kUpdater);
    expectStarted(launchUpdaterWith(env, installPath(), nullptr), plugins + S + kUpdater);
}

TEST_F(UpdaterLaunch, UnsignedStrangersAndTamperedCopiesAreRefused) {
    // The bad copy lies in two candidate places, so the launch must refuse it in both and not
    // merely move on to the second. The page list is emptied each round because expectRefused()
    // wants exactly one entry.
    for (Kind kind : {Kind::Unsigned, Kind::Stranger, Kind::Tampered}) {
        placeUpdater(kind, plugins + S + kUpdater);
        placeUpdater(kind, env.sources.developerDir + S + kUpdater);
        pagesOpened.clear();
        expectRefused(launchUpdaterWith(env, installPath(), nullptr));
        // A signature left here would sit beside the next round's copy. When there is none, as
        // after the Unsigned round, fs::remove just returns false.
        fs::remove(env.sources.developerDir + S + kUpdater + ".sig");
        fs::remove(plugins + S + kUpdater + ".sig");
    }
}

TEST_F(UpdaterLaunch, ADevFolderIsSkippedForTheNextCandidate) {
    // installPath() is built from plugins, so this moves the plug-in into the Dev folder as well.
    // Both copies are good; only the folder rule can decide which one starts.
    plugins = temp.file("plugins") + S + "dEv";
    fs::create_directories(plugins);
    placeUpdater(Kind::Good, plugins + S + kUpdater);
    placeUpdater(Kind::Good, env.sources.developerDir + S + kUpdater);
    expectStarted(launchUpdaterWith(env, installPath(), nullptr), env.sources.developerDir + S + kUpdater);
}

TEST_F(UpdaterLaunch, DownloadsFromTheConfiguredLocation) {
    serveUpdater(server, Kind::Good, prefix);
    configure(server.url("https", "/files/" + prefix));
    expectStarted(launchUpdaterWith(env, installPath(), nullptr), user.file(kUpdater));
    EXPECT_EQ(requestsFor("/files/" + prefix + "/precompiled/" + kUpdater), 1u);
}

#if !defined(_WIN32)
// Another program's link where the signature is saved: nothing is written through it.
TEST_F(UpdaterLaunch, ADownloadedSignatureIsNotWrittenThroughALink) {
    const std::string victim = temp.file("victim.txt");
    writeBytes(victim, "the user's own file");
    fs::create_symlink(victim, user.file(kUpdater) + ".sig");
    serveUpdater(server, Kind::Good, prefix);
    configure(server.url("https", "/files/" + prefix));
    expectRefused(launchUpdaterWith(env, installPath(), nullptr));
    EXPECT_EQ(readBytes(victim), "the user's own file");
}
#endif

TEST_F(UpdaterLaunch, AFailedConfiguredDownloadTriesTheBuiltInLocation) {
    serveUpdater(server, Kind::Good, prefix + "/builtin");
    configure(server.url("https", "/status/404/" + prefix + "/configured"));
    env.sources.builtInBase = server.url("https", "/files/" + prefix + "/builtin");
    expectStarted(launchUpdaterWith(env, installPath(), nullptr), user.file(kUpdater));
    EXPECT_EQ(requestsFor("/status/404/" + prefix + "/configured/precompiled/" + kUpdater), 1u);
    EXPECT_EQ(requestsFor("/files/" + prefix + "/builtin/precompiled/" + kUpdater), 1u);
}

TEST_F(UpdaterLaunch, ACutOrStrangeDownloadIsRefused) {
    serveUpdater(server, Kind::Good, prefix);
    configure(server.url("https", "/cut/" + prefix));
    expectRefused(launchUpdaterWith(env, installPath(), nullptr));
    EXPECT_FALSE(fileExists(user.file(kUpdater)));  // the cut copy is removed, never started

    serveUpdater(server, Kind::Stranger, prefix + "/stranger");
    configure(server.url("https", "/files/" + prefix + "/stranger"));
    pagesOpened.clear();
    expectRefused(launchUpdaterWith(env, installPath(), nullptr));
}

TEST_F(UpdaterLaunch, AnEarlierDownloadServesWhenEveryDownloadFails) {
    placeUpdater(Kind::Good, user.file(kUpdater));
    configure(server.url("https", "/status/500/" + prefix));
    expectStarted(launchUpdaterWith(env, installPath(), nullptr), user.file(kUpdater));
}

TEST_F(UpdaterLaunch, NoPerUserFolderMeansNoDownload) {
    serveUpdater(server, Kind::Good, prefix);
    env.sources.builtInBase = server.url("https", "/files/" + prefix);
    env.userFolder.clear();
    expectRefused(launchUpdaterWith(env, installPath(), nullptr));
    EXPECT_TRUE(server.requests("/files/" + prefix + "/").empty());
}

// A program fetched over plain HTTP is never started: the configured location is passed
// over for the (HTTPS) built-in one.
TEST_F(UpdaterLaunch, APlainHttpLocationIsNotUsedForTheUpdater) {
    serveUpdater(server, Kind::Good, prefix + "/plain");
    serveUpdater(server, Kind::Good, prefix + "/builtin");
    configure(server.url("http", "/files/" + prefix + "/plain"));
    env.sources.builtInBase = server.url("https", "/files/" + prefix + "/builtin");
    expectStarted(launchUpdaterWith(env, installPath(), nullptr), user.file(kUpdater));
    EXPECT_TRUE(server.requests("/files/" + prefix + "/plain/").empty());
    EXPECT_EQ(requestsFor("/files/" + prefix + "/builtin/precompiled/" + kUpdater), 1u);

    fs::remove(user.file(kUpdater));
    fs::remove(user.file(kUpdater + ".sig"));
    fs::remove(log);
    env.sources.builtInBase = server.url("http", "/files/" + prefix + "/builtin");
    pagesOpened.clear();
    expectRefused(launchUpdaterWith(env, installPath(), nullptr));
    EXPECT_EQ(requestsFor("/files/" + prefix + "/builtin/precompiled/" + kUpdater), 1u);
}

// A build that cannot trust any updater neither looks at candidates nor downloads one.
TEST_F(UpdaterLaunch, WithoutConfiguredTrustNothingIsDownloadedOrStarted) {
    placeUpdater(Kind::Good, plugins + S + kUpdater);
    serveUpdater(server, Kind::Good, prefix);
    configure(server.url("https", "/files/" + prefix));
    env.trust = platform::SignatureTrust{};
    expectRefused(launchUpdaterWith(env, installPath(), nullptr));
    EXPECT_TRUE(server.requests("/files/" + prefix + "/").empty());
    EXPECT_FALSE(fileExists(user.file(kUpdater)));
}

// The bytes that were checked are the bytes that start, whatever happens to the file.
TEST_F(UpdaterLaunch, TheVerifiedFileCannotBeSwappedBeforeItStarts) {
    const std::string path = plugins + S + kUpdater;
    placeUpdater(Kind::Good, path);
    platform::VerifiedProgram program;
    ASSERT_TRUE(platform::verifyProgramSignature(path, env.trust, program));
#if defined(_WIN32)
    const std::string other = temp.file("other");
    writeBytes(other, readBytes(updatersDir() + S + "unsigned.exe"));
    std::error_code error;
    // What starts is a copy in a folder of the user's own, held against change.
    ASSERT_NE(program.runPath(), path);
    fs::rename(other, program.runPath(), error);
    EXPECT_TRUE(error) << "replacing a held updater must fail";
    EXPECT_FALSE(std::ofstream(program.runPath(), std::ios::binary | std::ios::app).is_open());
    writeBytes(path, readBytes(other));  // the candidate itself is free again
#else
    // The owner of the file can still write the very inode that was checked, and rename.
    writeBytes(path, payloadBytes());
    const std::string other = temp.file("other");
    writeBytes(other, payloadBytes());
    fs::permissions(other, fs::perms::owner_all, fs::perm_options::add);
    fs::rename(other, path);
    // Nor can the held copy be changed, even through the descriptor that holds it.
    const int held = static_cast<int>(program.handle());
    EXPECT_LT(pwrite(held, "x", 1, 0), 0);
    EXPECT_NE(ftruncate(held, 1), 0);
    EXPECT_NE(ftruncate(held, 1 << 20), 0);
#endif
    const std::string folder = pluginFolderOf(installPath());
    EXPECT_TRUE(platform::startVerifiedProgram(program, updaterParameterText(folder, "h"),
                                               updaterArguments(path, folder, "h"), nullptr));
    const std::string recorded = startedWith();
    EXPECT_EQ(recorded.find("payload"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("--seed-dir"), std::string::npos) << recorded;
}

#if defined(_WIN32)
std::string pinOf(const std::string& who) { return readBytes(updatersDir() + "\\keys\\" + who + ".sha256"); }

// The signer's certificate must be the pinned one. Each of the others carries the
// publisher's name somewhere; Wine checks the digest but neither chain, use nor time, so
// each passes with its own certificate pinned: the refusal is the pin's.
TEST_F(UpdaterLaunch, OnlyThePinnedCertificateStarts) {
    const std::string path = plugins + S + kUpdater;
    writeBytes(path, readBytes(updatersDir() + S + "good.exe"));
    expectStarted(launchUpdaterWith(env, installPath(), nullptr), path);
    for (const char* who : {"samename", "noeku", "expired", "selfsigned", "cnnul", "oonly"}) {
        SCOPED_TRACE(who);
        writeBytes(path, readBytes(updatersDir() + S + who + ".exe"));
        fs::remove(log);
        pagesOpened.clear();
        expectRefused(launchUpdaterWith(env, installPath(), nullptr));
        platform::VerifiedProgram program;
        EXPECT_TRUE(platform::verifyProgramSignature(path, platform::SignatureTrust{pinOf(who), ""}, program));
        EXPECT_FALSE(platform::verifyProgramSignature(path, platform::SignatureTrust{pinOf("good"), ""}, program));
    }
}

// The copy that starts lies in a subfolder of the per-user folder and is held against
// writing and deleting, while the candidate itself is let go.
TEST_F(UpdaterLaunch, TheCopyThatStartsIsHeldInTheUsersFolder) {
    const std::string path = plugins + S + kUpdater;
    placeUpdater(Kind::Good, path);
    platform::VerifiedProgram program;
    ASSERT_TRUE(platform::verifyProgramSignature(path, env.trust, program));
    const std::string copy = program.runPath();
    ASSERT_EQ(fs::path(copy).parent_path().parent_path(), fs::path(user.path()));
    EXPECT_EQ(readBytes(copy), readBytes(path));
    EXPECT_FALSE(DeleteFileA(copy.c_str()));
    EXPECT_EQ(CreateFileA(copy.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_TRUE(DeleteFileA(path.c_str())) << GetLastError();
}

// The folder's descriptor: a protected DACL with one entry, the user's. Wine keeps no
// DACL on its files (it maps one to Unix mode bits and reads back a made-up one), so the
// descriptor the folder is created with is what is looked at here.
TEST(UserOnlyFolder, TheDescriptorLetsTheUserAloneIn) {
    platform::UserOnlySecurity security;
    ASSERT_TRUE(security.valid());
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(security.descriptor(), &control, &revision));
    EXPECT_NE(control & SE_DACL_PROTECTED, 0) << "inherited entries would let others in";
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(security.descriptor(), &present, &dacl, &defaulted));
    ASSERT_TRUE(present);
    ASSERT_NE(dacl, nullptr) << "a null DACL lets everyone in";
    ASSERT_EQ(dacl->AceCount, 1);
    void* ace = nullptr;
    ASSERT_TRUE(GetAce(dacl, 0, &ace));
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_EQ(allowed->Header.AceFlags & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE),
              OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    unsigned char buffer[256];
    DWORD size = 0;
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size));
    CloseHandle(token);
    EXPECT_TRUE(EqualSid(reinterpret_cast<PSID>(&allowed->SidStart), reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid));
}

// Under Wine a junction is a symbolic link of the host's file system: a candidate reached
// through one in its folders is refused.
TEST_F(UpdaterLaunch, ACandidateReachedThroughALinkedFolderIsRefused) {
    const std::string real = temp.file("real");
    fs::create_directories(real);
    placeUpdater(Kind::Good, real + S + kUpdater);
    const std::string linked = temp.file("linked");
    std::error_code error;
    fs::create_directory_symlink(real, linked, error);
    if (error || (GetFileAttributesA(linked.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        GTEST_SKIP() << "this Wine shows no reparse point for a linked folder; the rule is shown in ReparsePoints.*";
    }
    platform::VerifiedProgram program;
    EXPECT_TRUE(platform::verifyProgramSignature(real + S + kUpdater, env.trust, program));
    EXPECT_FALSE(platform::verifyProgramSignature(linked + S + kUpdater, env.trust, program));
}
#endif

#if !defined(_WIN32)
// Another program rewrites the candidate in place the moment the check reads it; what
// runs is the checked copy or nothing, never the rewritten bytes.
TEST_F(UpdaterLaunch, ARewriteDuringTheCheckNeverRuns) {
    const std::string path = plugins + S + kUpdater;
    const std::string payload = payloadBytes();
    constexpr int kTries = 12;
    int payloadRuns = 0, rewrites = 0;
    for (int i = 0; i < kTries; ++i) {
        fs::remove(log);
        placeUpdater(Kind::Good, path);
        const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, path.c_str(), IN_OPEN | IN_ACCESS), 0);
        std::atomic<bool> stop{false};
        bool rewrote = false;
        std::thread racer([&] {
            pollfd p{watch, POLLIN, 0};
            while (!stop.load() && poll(&p, 1, 5000) > 0) {
                // Same inode, new bytes: O_TRUNC and write, as the file's owner may.
                const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
                if (fd >= 0) {
                    rewrote = write(fd, payload.data(), payload.size()) == static_cast<ssize_t>(payload.size());
                    close(fd);
                }
                break;
            }
        });
        pagesOpened.clear();
        const LaunchOutcome outcome = launchUpdaterWith(env, installPath(), nullptr);
        stop = true;
        racer.join();
        close(watch);
        rewrites += rewrote ? 1 : 0;
        if (!outcome.started.empty() && startedWith().find("payload") != std::string::npos) ++payloadRuns;
    }
    EXPECT_GT(rewrites, 0);
    EXPECT_EQ(payloadRuns, 0) << "of " << kTries;
}

// A FIFO must not hold the host's thread, and a link is not followed: both are passed
// over for the next candidate.
TEST_F(UpdaterLaunch, AFifoOrALinkCandidateIsSkipped) {
    const std::string path = plugins + S + kUpdater;
    placeUpdater(Kind::Good, env.sources.developerDir + S + kUpdater);
    placeUpdater(Kind::Good, temp.file("elsewhere"));
    const std::string kinds[] = {"fifo", "link"};
    for (const std::string& kind : kinds) {
        fs::remove(path);
        fs::remove(log);
        if (kind == "fifo") {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            writeBytes(path + ".sig", updaterBytes(Kind::Good).second);
        } else {
            fs::create_symlink(temp.file("elsewhere"), path);
            fs::remove(path + ".sig");
            fs::create_symlink(temp.file("elsewhere") + ".sig", path + ".sig");
        }
        pagesOpened.clear();
        auto launch = std::async(std::launch::async, [&] { return launchUpdaterWith(env, installPath(), nullptr); });
        if (launch.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ADD_FAILURE() << "the launch is blocked on the " << kind;
            const int unblock = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (unblock >= 0) close(unblock);
        }
        expectStarted(launch.get(), env.sources.developerDir + S + kUpdater);
    }
}
#endif

}  // namespace

namespace {

// Without the publisher's certificate hash (Windows) or public key (Linux), or with
// another one, nothing passes.
TEST(UpdaterSignature, NoConfiguredTrustPassesNothing) {
    TempFolder dir;
    const std::string path = dir.file(kUpdater);
    placeUpdater(Kind::Good, path);
    platform::VerifiedProgram program;
    ASSERT_TRUE(platform::verifyProgramSignature(path, testTrust(), program));
    std::string almost = testTrust().certificateSha256Hex + testTrust().publicKeyHex;
    almost.back() = almost.back() == '0' ? '1' : '0';
    for (const platform::SignatureTrust& trust :
         {platform::SignatureTrust{"", ""}, platform::SignatureTrust{"00", "00"},
          platform::SignatureTrust{std::string(64, 'f'), std::string(64, 'f')}, platform::SignatureTrust{almost, almost},
          platform::SignatureTrust{almost + "0", almost + "0"}}) {
        EXPECT_FALSE(platform::verifyProgramSignature(path, trust, program)) << trust.certificateSha256Hex;
        EXPECT_FALSE(program.valid());
    }
    EXPECT_FALSE(platform::verifyProgramSignature(dir.file("missing"), testTrust(), program));
}

}  // namespace
