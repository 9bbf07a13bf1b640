// The whole update check against the loopback server: sources in order, the fresh
// query, failures, the body cap, the developer manifest's size limits, the guard.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "net/test_server.h"
#include "platform/app_data_folder.h"
#include "update/install_identity.h"
#include "update/update_check.h"
#include "update_test_support.h"

namespace {

using korven::nettest::TestServer;
using korven::updatetest::TempFolder;
using korven::updatetest::UserDataFolder;
using korven::updatetest::writeBytes;
using namespace KorvenUpdateShield;
// Runs complete checks and looks at the client's state, its status fields and the requests the
// server recorded. A check tries the developer folder's manifest, then the configured location,
// then the built-in one, and the first usable text is parsed and published to the client. It runs
// on the calling thread, so results can be read as soon as it returns. A guard shared with the
// client tells whether the client still lives, and it must say so both when the check starts and
// when it publishes.
const std::string kSep(1, korven::platform::kNarrowSeparator);

// The build goes in without quotes and nothing is escaped, so arguments must not contain quotes.
// The release URL ends in the version, so one argument settles both.
std::string manifest(const std::string& version, const std::string& build, const std::string& notes = "") {
    return "{\n  \"KorvenTransientShaper\": {\"version\": \"" + version + "\", \"build\": " + build +
           ", \"url\": \"https://r.example/" + version + "\", \"notes\": \"" + notes + "\"}\n}\n";
}

// The client and the folders are new for each test, but the server and its record of requests are
// shared, which is why paths carry the test's name.
class UpdateCheck : public testing::Test {
protected:
    UserDataFolder user;
    TempFolder dev;
    ReleaseSources sources;
    KorvenUpdateClient client;
    TestServer& server = TestServer::get();
    std::string prefix;  // this test's own folder on the server

    void SetUp() override {
        FillInstallIdentity(client);
        // Empty at first, so checks go on to the network unless a test writes a manifest here.
        sources.developerDir = dev.path();
        prefix = std::string(testing::UnitTest::GetInstance()->current_test_info()->name());
        // The built-in location fails by default. A check that succeeds therefore used the source
        // its test set up, and the real release location is never contacted.
        sources.builtInBase = server.url("https", "/status/404/" + prefix + "/builtin");
    }
    void configure(const std::string& base) {
        writeBytes(user.file("settings.ini"), "[Updates]\nTunnelUrl=" + base + "\n");
    }
    // The guard is passed beside the client because the check has to look at it before it may
    // touch the client. The last argument is the installed build, which manifest builds are
    // compared with.
    void check() { runUpdateCheckFrom(sources, &client, client.lifeGuard, "KorvenTransientShaper", 20261121); }
    UpdateState state() const { return client.currentState(); }
};

TEST_F(UpdateCheck, ConfiguredLocationWithAFreshQuery) {
    server.putFile(prefix + "/version_manifest.json", manifest("3.1.0", "20270101", "New"));
    configure(server.url("http", "/files/" + prefix));
    // The clock is read on both sides of the check, so the seconds in the query need to lie
    // between the two and a tick in the middle does no harm.
    const long long before = std::time(nullptr);
    check();
    const long long after = std::time(nullptr);
    EXPECT_EQ(state(), UpdateAvailable);
    EXPECT_EQ(client.status.latestVersion, "3.1.0");
    EXPECT_EQ(client.status.latestBuild, 20270101u);
    EXPECT_EQ(client.status.releaseUrl, "https://r.example/3.1.0");
    EXPECT_EQ(client.status.releaseNotes, "New");
    const auto requests = server.requests("/files/" + prefix + "/");
    // Stops the test here if there is no request, since the next line reads the first one.
    ASSERT_EQ(requests.size(), 1u);
    const std::string& path = requests[0].path;
    const std::string stem = "/files/" + prefix + "/version_manifest.json?t=";
    // The number is cut out by the length of the stem, so the path must start with it.
    ASSERT_EQ(path.rfind(stem, 0), 0u) << path;
    const long long t = std::stoll(path.substr(stem.size()));
    EXPECT_GE(t, before);
    EXPECT_LE(t, after);
    EXPECT_EQ(requests[0].header("Pragma"), "no-cache");
    EXPECT_EQ(requests[0].header("User-Agent"), "KorvenAudioSuite/1.0");
}

TEST_F(UpdateCheck, SameBuildAndVersionIsUpToDate) {
    server.putFile(prefix + "/version_manifest.json", manifest("3.0.0", "20261121"));
    configure(server.url("https", "/files/" + prefix));
    check();
    EXPECT_EQ(state(), UpToDate);
    // The release fields are filled even when there is nothing newer to offer.
    EXPECT_EQ(client.status.latestBuild, 20261121u);
}

TEST_F(UpdateCheck, ATrailingSlashIsUsedAsConfigured) {
    server.putFile(prefix + "/version_manifest.json", manifest("3.0.0", "20261121"));
    configure(server.url("http", "/files/" + prefix + "/"));
    check();
    // The base is not trimmed before the file name is joined on, so the request has two slashes.
    const auto requests = server.requests("/files/" + prefix + "//version_manifest.json?t=");
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(UpdateCheck, FailedConfiguredLocationFallsToTheBuiltIn) {
    server.putFile(prefix + "/version_manifest.json", manifest("3.0.1", "20261121"));
    configure(server.url("http", "/status/500/" + prefix + "/configured"));
    sources.builtInBase = server.url("https", "/files/" + prefix);
    check();
    EXPECT_EQ(state(), UpdateAvailable);
    // This returns the requests of other tests as well, so the loop keeps those with this test's
    // folder in the path. The query is cut off because it changes with the time.
    const auto all = server.requests("/");
    std::vector<std::string> mine;
    for (const auto& r : all) {
        if (r.path.find("/" + prefix + "/") != std::string::npos) mine.push_back(r.listener + " " + r.path.substr(0, r.path.find('?')));
    }
    ASSERT_EQ(mine.size(), 2u);
    // The list is in order of arrival, which proves that the configured location is tried first.
    EXPECT_EQ(mine[0], "http /status/500/" + prefix + "/configured/version_manifest.json");
    EXPECT_EQ(mine[1], "https /files/" + prefix + "/version_manifest.json");
}

TEST_F(UpdateCheck, BothLocationsFailingKeepsTheLastRelease) {
    server.putFile(prefix + "/version_manifest.json", manifest("3.2.0", "20270505", "Kept"));
    configure(server.url("http", "/files/" + prefix));
    check();
    ASSERT_EQ(state(), UpdateAvailable);
    // Four ways to fail: a 404, an empty body, one byte over the 1 MiB cap, and a redirect that
    // ends in a 500. The built-in location answers 404 throughout, so nothing rescues the check.
    for (const char* failing : {"/status/404/", "/empty/", "/size/1048577/", "/redirect/302/status/500/"}) {
        configure(server.url("http", std::string(failing) + prefix));
        // Set by hand so that CheckFailed must come from this round and not from the one before.
        client.state = UpToDate;
        check();
        EXPECT_EQ(state(), CheckFailed) << failing;
        EXPECT_EQ(client.status.latestVersion, "3.2.0");
        EXPECT_EQ(client.status.releaseNotes, "Kept");
    }
}

TEST_F(UpdateCheck, AManifestUpToTheCapIsRead) {
    // 1 MiB exactly: the product's entry at the end of padding.
    const std::string entry = manifest("3.0.5", "20261121");
    // With the entry at the very end, a body cut short by even a little would lose part of it.
    const std::string body = std::string(1024 * 1024 - entry.size(), ' ') + entry;
    server.putFile(prefix + "/version_manifest.json", body);
    configure(server.url("http", "/files/" + prefix));
    check();
    EXPECT_EQ(state(), UpdateAvailable);
    EXPECT_EQ(client.status.latestVersion, "3.0.5");
}

TEST_F(UpdateCheck, AStrangersCertificateIsAFailedFetch) {
    // Version 9.0.0 would be an update if the text were accepted, so a failed check with no latest
    // version shows that it was not.
    server.putFile(prefix + "/version_manifest.json", manifest("9.0.0", "1"));
    configure(server.url("stranger", "/files/" + prefix));
    check();
    EXPECT_EQ(state(), CheckFailed);
    EXPECT_EQ(client.status.latestVersion, "");
}

TEST_F(UpdateCheck, AServerThatNeverAnswersEndsTheCheckWithinItsTimeOuts) {
    server.putFile(prefix + "/version_manifest.json", manifest("3.0.0", "20261121"));
    configure(server.url("http", "/hang/" + prefix));
    // A good manifest waits behind the silent location: UpToDate means that the check gave up on
    // the first and went on to the second.
    sources.builtInBase = server.url("http", "/files/" + prefix);
    const auto start = std::chrono::steady_clock::now();
    check();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(state(), UpToDate);
    EXPECT_LT(seconds, 20.0);  // 2-second phases, far below the server's two minutes
}

TEST_F(UpdateCheck, AManifestWithoutTheProductIsUpToDateAndLeavesTheStatus) {
    // Another product's higher numbers must not be taken for ours. The manifest itself arrived, so
    // the result is UpToDate and not CheckFailed.
    server.putFile(prefix + "/version_manifest.json", "{\"KorvenGate\": {\"version\": \"9.9.9\", \"build\": 99999999}}");
    configure(server.url("http", "/files/" + prefix));
    client.status.latestVersion = "earlier";
    check();
    EXPECT_EQ(state(), UpToDate);
    EXPECT_EQ(client.status.latestVersion, "earlier");
}

TEST_F(UpdateCheck, DeveloperManifestSizeLimits) {
    const std::string entry = manifest("7.0.0", "1");
    struct Case {
        size_t size;
        bool used;
    };
    // The server offers the installed version and the developer file 7.0.0, so the state alone
    // tells which of the two was used.
    server.putFile(prefix + "/version_manifest.json", manifest("3.0.0", "20261121"));
    configure(server.url("http", "/files/" + prefix));
    // Sizes from one entry up to 99999 bytes are used; 100000 bytes and an empty file are passed
    // over in favour of the server.
    for (const Case& c : {Case{entry.size(), true}, Case{99999, true}, Case{100000, false}, Case{0, false}}) {
        const std::string text = c.size == 0 ? std::string() : entry + std::string(c.size - entry.size(), ' ');
        writeBytes(dev.file("version_manifest.json"), text);
        // The server's record grows over the rounds, so this round's requests are the difference.
        // None are expected when the developer file is used, as it ends the search.
        const size_t before = server.requests("/files/" + prefix + "/").size();
        client.state = Idle;
        check();
        const size_t fetched = server.requests("/files/" + prefix + "/").size() - before;
        EXPECT_EQ(state(), c.used ? UpdateAvailable : UpToDate) << c.size;
        EXPECT_EQ(fetched, c.used ? 0u : 1u) << c.size;
    }
}

TEST_F(UpdateCheck, NothingRunsOnceTheClientIsGone) {
    configure(server.url("http", "/files/" + prefix));
    // This manifest would give UpdateAvailable, so Idle and an empty record show that the check
    // stopped before it fetched anything.
    server.putFile(prefix + "/version_manifest.json", manifest("9.0.0", "99999999"));
    client.lifeGuard->alive = false;
    check();
    EXPECT_EQ(state(), Idle);
    EXPECT_TRUE(server.requests("/files/" + prefix + "/").empty());
    runUpdateCheckFrom(sources, nullptr, client.lifeGuard, "KorvenTransientShaper", 1);  // no client: no crash
    client.lifeGuard->alive = true;
}

TEST_F(UpdateCheck, APublishAfterTeardownIsDropped) {
    auto guard = client.lifeGuard;
    guard->alive = false;  // what teardown does while a check is under way
    // Calls the publishing step directly, as if the text had been fetched while the client was
    // still there. The guard has to be looked at again here, since a look at the start would miss
    // a teardown during the fetch.
    applyManifestText(client, *guard, manifest("9.0.0", "99999999"), "KorvenTransientShaper", 20261121);
    EXPECT_EQ(state(), Idle);
    EXPECT_EQ(client.status.latestVersion, "");
    guard->alive = true;
}

TEST(UpdateClientLife, TeardownClearsTheSharedGuard) {
    std::shared_ptr<KorvenUpdateClient::LifeGuard> guard;
    {
        KorvenUpdateClient client;
        // This second owner keeps the guard in being after the client is destroyed, which is what
        // lets a running check still read it.
        guard = client.lifeGuard;
        EXPECT_TRUE(guard->alive);
    }
    EXPECT_FALSE(guard->alive);
    // The client has given up its share and the test holds the last one.
    EXPECT_EQ(guard.use_count(), 1);
}

}  // namespace
