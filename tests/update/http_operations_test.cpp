// The update service's two HTTP operations: the manifest fetch's cap and the download's
// rules (status 200, whole body, more than 1024 bytes, at most 64 MiB, put in place only
// when whole).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "net/test_server.h"
#include "update/http_operations.h"
#include "update_test_support.h"

namespace {

using korven::nettest::TestServer;
using korven::updatetest::TempFolder;
using korven::updatetest::fileExists;
using korven::updatetest::readBytes;
using korven::updatetest::writeBytes;
using namespace KorvenUpdateShield;

TEST(HttpGetText, BodyUpToOneMebibyte) {
    TestServer& server = TestServer::get();
    std::string body = "stale";
    EXPECT_TRUE(HttpGetText(server.url("http", "/size/1048576/x"), body));
    EXPECT_EQ(body.size(), 1048576u);
    EXPECT_FALSE(HttpGetText(server.url("http", "/size/1048577/x"), body));
    EXPECT_EQ(body, "");
    EXPECT_FALSE(HttpGetText(server.url("http", "/empty/x"), body));
    EXPECT_FALSE(HttpGetText(server.url("http", "/status/404/x"), body));
    EXPECT_EQ(body, "");
    server.putFile("text/manifest.json", std::string(3000, 'm'));
    EXPECT_FALSE(HttpGetText(server.url("http", "/cut/text/manifest.json"), body));  // half of it
    EXPECT_EQ(body, "");
}

// A server that drips the manifest holds the check no longer than its deadline, the sum
// of the four 2-second time-outs.
TEST(HttpGetText, ADrippingServerIsAFailedFetchWithinTheDeadline) {
    TestServer& server = TestServer::get();
    std::string body;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(HttpGetText(server.url("http", "/drip/500/version_manifest.json"), body));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 16.0);
    EXPECT_EQ(body, "");
}

// The names in a folder, to see that no partial or temporary file stays behind.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A download replaces the file only when it is whole, more than 1024 bytes and at most
// 64 MiB; otherwise the earlier file stays as it was and nothing else is left.
TEST(HttpDownloadToFile, OnlyAWholeBodyWithinTheCapReplacesTheFile) {
    TestServer& server = TestServer::get();
    TempFolder dir;
    const std::string target = dir.file("KorvenUpdater.exe");
    const std::string earlier = "the updater of an earlier download";
    const std::string cap = std::to_string(kDownloadLimit);
    const std::string overCap = std::to_string(kDownloadLimit + 1);
    struct Case {
        std::string path;
        bool ok;
        size_t size;  // of the file afterwards when ok
    };
    server.putFile("dl/whole.bin", std::string(40000, 'w'));
    const Case cases[] = {
        {"/size/1025/a", true, 1025},
        {"/size/1024/a", false, 0},
        {"/files/dl/whole.bin", true, 40000},
        {"/cut/dl/whole.bin", false, 0},
        {"/huge/" + overCap + "/a", false, 0},         // refused on its Content-Length
        {"/huge/400000000/a", false, 0},
        {"/chunked/" + overCap + "/a", false, 0},      // no length: refused on the count
        {"/chunked/" + cap + "/a", true, kDownloadLimit},
    };
    for (const Case& c : cases) {
        writeBytes(target, earlier);
        EXPECT_EQ(HttpDownloadToFile(server.url("http", c.path), target), c.ok) << c.path;
        const std::string now = readBytes(target);
        if (c.ok) {
            EXPECT_EQ(now.size(), c.size) << c.path;
        } else {
            EXPECT_EQ(now, earlier) << c.path;
        }
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"KorvenUpdater.exe"}) << c.path;
    }
}

TEST(HttpDownloadToFile, AFailedFirstDownloadLeavesNoFile) {
    TestServer& server = TestServer::get();
    TempFolder dir;
    const std::string target = dir.file("KorvenUpdater.exe");
    for (const char* path : {"/cut/dl/first.bin", "/size/100/x", "/chunked/70000000/x"}) {
        server.putFile("dl/first.bin", std::string(40000, 'f'));
        EXPECT_FALSE(HttpDownloadToFile(server.url("http", path), target)) << path;
        EXPECT_TRUE(namesIn(dir.path()).empty()) << path;
    }
}

#if !defined(_WIN32)
// A link planted where the file goes is replaced, never written through.
TEST(HttpDownloadToFile, ALinkAtTheTargetIsReplacedNotFollowed) {
    TestServer& server = TestServer::get();
    TempFolder dir;
    const std::string victim = dir.file("victim.txt");
    writeBytes(victim, "keep me");
    const std::string target = dir.file("KorvenUpdater");
    std::filesystem::create_symlink(victim, target);
    EXPECT_TRUE(HttpDownloadToFile(server.url("http", "/size/5000/l"), target));
    EXPECT_EQ(readBytes(victim), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(readBytes(target).size(), 5000u);
}
#endif

TEST(HttpDownloadToFile, NoFileWithoutStatus200) {
    TestServer& server = TestServer::get();
    TempFolder dir;
    const std::string target = dir.file("KorvenUpdater.exe");
    for (const char* path : {"/status/404/u", "/status/500/u"}) {
        EXPECT_FALSE(HttpDownloadToFile(server.url("http", path), target)) << path;
        EXPECT_FALSE(fileExists(target)) << path;
    }
    // 5000 bytes would pass the size rule, so the refusal comes from the connection to this
    // listener.
    EXPECT_FALSE(HttpDownloadToFile(server.url("stranger", "/size/5000/u"), target));
    EXPECT_FALSE(fileExists(target));
}

TEST(HttpDownloadToFile, AnUnwritableTargetFails) {
    TestServer& server = TestServer::get();
    TempFolder dir;
    // The size is acceptable here too, which leaves the missing folder as the cause; the download
    // does not create it.
    EXPECT_FALSE(HttpDownloadToFile(server.url("http", "/size/5000/u"), dir.file("missing-folder/KorvenUpdater.exe")));
}

TEST(HttpDownloadToFile, FollowsRedirectsOverHttps) {
    TestServer& server = TestServer::get();
    TempFolder dir;
    const std::string target = dir.file("u.bin");
    // The 302 is not judged against the status rule; the reply it leads to is.
    EXPECT_TRUE(HttpDownloadToFile(server.url("https", "/redirect/302/size/4096/r"), target));
    EXPECT_EQ(readBytes(target).size(), 4096u);
}

}  // namespace
