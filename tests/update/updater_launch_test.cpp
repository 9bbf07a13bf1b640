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
#else
#include <stdlib.h>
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
    trust.publisher = settings::kUpdaterPublisher;
#if !defined(_WIN32)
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
        prefix = std::string("launch_") + testing::UnitTest::GetInstance()->current_test_info()->name();
        plugins = temp.file("plugins");
        fs::create_directories(plugins);
        fs::create_directories(temp.file("devdir"));
        env.userFolder = user.path();
        env.sources.developerDir = temp.file("devdir");
        env.sources.builtInBase = server.url("https", "/status/404/" + prefix + "/builtin");
        env.trust = testTrust();
        env.repositoryUrl = "https://repository.example/releases";
        env.openPage = [this](const std::string& url, platform::NativeWindow) { pagesOpened.push_back(url); };
        log = temp.file("updater.log");
        setVariable("KORVEN_TEST_UPDATER_LOG", log);
    }

    size_t requestsFor(const std::string& path) const {
        size_t n = 0;
        for (const auto& r : server.requests(path)) n += r.path == path ? 1 : 0;
        return n;
    }
    std::string installPath() const { return plugins + S + "KorvenTransientShaper" + platform::kModuleExtension; }
    void configure(const std::string& base) { writeBytes(user.file("settings.ini"), "[Updates]\nTunnelUrl=" + base + "\n"); }

    // What the started updater recorded; empty when it did not run within the wait.
    std::string startedWith() const {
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
        ASSERT_GE(recorded.size(), params.size()) << recorded;
        EXPECT_EQ(recorded.substr(recorded.size() - params.size()), params) << recorded;
#else
        std::string expected;
        for (const std::string& a : updaterArguments(updater, folder, platform::hostProgramPath())) expected += a + "\n";
        EXPECT_EQ(recorded, expected);
#endif
    }

    void expectRefused(const LaunchOutcome& outcome) {
        EXPECT_EQ(outcome.started, "");
        EXPECT_EQ(outcome.openedPage, env.repositoryUrl);
        EXPECT_EQ(pagesOpened, std::vector<std::string>{env.repositoryUrl});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(fileExists(log));
    }
};

TEST_F(UpdaterLaunch, ASignedUpdaterBesideThePluginStartsWithTheCommandLine) {
    placeUpdater(Kind::Good, plugins + S + kUpdater);
    expectStarted(launchUpdaterWith(env, installPath(), nullptr), plugins + S + kUpdater);
}

TEST_F(UpdaterLaunch, UnsignedStrangersAndTamperedCopiesAreRefused) {
    for (Kind kind : {Kind::Unsigned, Kind::Stranger, Kind::Tampered}) {
        placeUpdater(kind, plugins + S + kUpdater);
        placeUpdater(kind, env.sources.developerDir + S + kUpdater);
        pagesOpened.clear();
        expectRefused(launchUpdaterWith(env, installPath(), nullptr));
        fs::remove(env.sources.developerDir + S + kUpdater + ".sig");
        fs::remove(plugins + S + kUpdater + ".sig");
    }
}

TEST_F(UpdaterLaunch, ADevFolderIsSkippedForTheNextCandidate) {
    plugins = temp.file("plugins") + S + "dEv";
    fs::create_directories(plugins);
    placeUpdater(Kind::Good, plugins + S + kUpdater);
    placeUpdater(Kind::Good, env.sources.developerDir + S + kUpdater);
    expectStarted(launchUpdaterWith(env, installPath(), nullptr), env.sources.developerDir + S + kUpdater);
}

TEST_F(UpdaterLaunch, DownloadsFromTheConfiguredLocation) {
    serveUpdater(server, Kind::Good, prefix);
    configure(server.url("http", "/files/" + prefix));
    expectStarted(launchUpdaterWith(env, installPath(), nullptr), user.file(kUpdater));
    EXPECT_EQ(requestsFor("/files/" + prefix + "/precompiled/" + kUpdater), 1u);
}

TEST_F(UpdaterLaunch, AFailedConfiguredDownloadTriesTheBuiltInLocation) {
    serveUpdater(server, Kind::Good, prefix + "/builtin");
    configure(server.url("http", "/status/404/" + prefix + "/configured"));
    env.sources.builtInBase = server.url("https", "/files/" + prefix + "/builtin");
    expectStarted(launchUpdaterWith(env, installPath(), nullptr), user.file(kUpdater));
    EXPECT_EQ(requestsFor("/status/404/" + prefix + "/configured/precompiled/" + kUpdater), 1u);
    EXPECT_EQ(requestsFor("/files/" + prefix + "/builtin/precompiled/" + kUpdater), 1u);
}

TEST_F(UpdaterLaunch, ACutOrStrangeDownloadIsRefused) {
    serveUpdater(server, Kind::Good, prefix);
    configure(server.url("http", "/cut/" + prefix));
    expectRefused(launchUpdaterWith(env, installPath(), nullptr));
    EXPECT_FALSE(fileExists(user.file(kUpdater)));  // the cut copy is removed, never started

    serveUpdater(server, Kind::Stranger, prefix + "/stranger");
    configure(server.url("http", "/files/" + prefix + "/stranger"));
    pagesOpened.clear();
    expectRefused(launchUpdaterWith(env, installPath(), nullptr));
}

TEST_F(UpdaterLaunch, AnEarlierDownloadServesWhenEveryDownloadFails) {
    placeUpdater(Kind::Good, user.file(kUpdater));
    configure(server.url("http", "/status/500/" + prefix));
    expectStarted(launchUpdaterWith(env, installPath(), nullptr), user.file(kUpdater));
}

TEST_F(UpdaterLaunch, NoPerUserFolderMeansNoDownload) {
    serveUpdater(server, Kind::Good, prefix);
    env.sources.builtInBase = server.url("http", "/files/" + prefix);
    env.userFolder.clear();
    expectRefused(launchUpdaterWith(env, installPath(), nullptr));
    EXPECT_TRUE(server.requests("/files/" + prefix + "/").empty());
}

// The file that was checked is the file that starts.
TEST_F(UpdaterLaunch, TheVerifiedFileCannotBeSwappedBeforeItStarts) {
    const std::string path = plugins + S + kUpdater;
    placeUpdater(Kind::Good, path);
    platform::VerifiedProgram program;
    ASSERT_TRUE(platform::verifyProgramSignature(path, env.trust, program));
    const std::string other = temp.file("other");
    writeBytes(other, "#!/bin/sh\necho swapped > \"$KORVEN_TEST_UPDATER_LOG\"\n");
    std::error_code error;
    fs::rename(other, path, error);
#if defined(_WIN32)
    EXPECT_TRUE(error) << "replacing a held updater must fail";
    EXPECT_FALSE(std::ofstream(path, std::ios::binary | std::ios::app).is_open());
#else
    ASSERT_FALSE(error);  // a name can change on Linux; the held descriptor cannot
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
#endif
    const std::string folder = pluginFolderOf(installPath());
    EXPECT_TRUE(platform::startVerifiedProgram(program, updaterParameterText(folder, "h"),
                                               updaterArguments(path, folder, "h"), nullptr));
    const std::string recorded = startedWith();
    EXPECT_EQ(recorded.find("swapped"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("--seed-dir"), std::string::npos) << recorded;
}

}  // namespace

namespace {

// Without a publisher name (Windows) or public key (Linux) configured, nothing passes.
TEST(UpdaterSignature, NoConfiguredTrustPassesNothing) {
    TempFolder dir;
    const std::string path = dir.file(kUpdater);
    placeUpdater(Kind::Good, path);
    platform::VerifiedProgram program;
    ASSERT_TRUE(platform::verifyProgramSignature(path, testTrust(), program));
    for (const platform::SignatureTrust& trust :
         {platform::SignatureTrust{"", ""}, platform::SignatureTrust{"Korven Audio Ltd", "00"},
          platform::SignatureTrust{"korven audio", std::string(64, 'f')}}) {
        EXPECT_FALSE(platform::verifyProgramSignature(path, trust, program)) << trust.publisher;
        EXPECT_FALSE(program.valid());
    }
    EXPECT_FALSE(platform::verifyProgramSignature(dir.file("missing"), testTrust(), program));
}

}  // namespace
