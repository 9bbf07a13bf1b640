// The update service's two HTTP operations: the manifest fetch's cap and the download's
// rules (status 200, whole body, more than 1024 bytes).
#include <gtest/gtest.h>

#include <string>

#include "net/test_server.h"
#include "update/http_operations.h"
#include "update_test_support.h"

namespace {

using korven::nettest::TestServer;
using korven::updatetest::TempFolder;
using korven::updatetest::fileExists;
using korven::updatetest::readBytes;
using namespace KorvenUpdateShield;

// Drives the two HTTP calls against the test server, where the path of a request picks the reply:
// a body of a given size, a status, an empty or a cut body, a redirect. The text cases check the
// returned flag and the string; the download cases check the flag and what is left on disk in a
// temporary folder.
TEST(HttpGetText, BodyUpToOneMebibyte) {
    TestServer& server = TestServer::get();
    std::string body = "stale";
    EXPECT_TRUE(HttpGetText(server.url("http", "/size/1048576/x"), body));
    EXPECT_EQ(body.size(), 1048576u);
    // One byte past 1048576 fails, and the text read just before must be gone, so a caller cannot
    // take it for the new reply.
    EXPECT_FALSE(HttpGetText(server.url("http", "/size/1048577/x"), body));
    EXPECT_EQ(body, "");
    EXPECT_FALSE(HttpGetText(server.url("http", "/empty/x"), body));
    EXPECT_FALSE(HttpGetText(server.url("http", "/status/404/x"), body));
    EXPECT_EQ(body, "");
}

TEST(HttpDownloadToFile, MoreThan1024BytesOfAWholeBody) {
    TestServer& server = TestServer::get();
    TempFolder dir;
    const std::string target = dir.file("KorvenUpdater.exe");
    struct Case {
        std::string path;
        bool ok;
        size_t bytesLeft;  // what the file holds afterwards (npos: no file)
    };
    // Two rows share this file: /files/ sends it whole, /cut/ delivers 20000 of the 40000 bytes.
    // As 20000 is well over 1024, that row fails for being incomplete, not for its size.
    server.putFile("dl/whole.bin", std::string(40000, 'w'));
    const Case cases[] = {
        {"/size/1025/a", true, 1025},
        {"/size/1024/a", false, 1024},
        {"/size/300000/a", true, 300000},
        {"/files/dl/whole.bin", true, 40000},
        {"/cut/dl/whole.bin", false, 20000},
    };
    for (const Case& c : cases) {
        // Without this, a failed download could be measured by the previous row's file.
        korven::updatetest::removePath(target);
        EXPECT_EQ(HttpDownloadToFile(server.url("http", c.path), target), c.ok) << c.path;
        EXPECT_EQ(readBytes(target).size(), c.bytesLeft) << c.path;
    }
    // Holds because the cut download is the last row of the table.
    EXPECT_EQ(readBytes(target), std::string(20000, 'w'));  // the partial copy stays
}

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
