// The submission against real servers on the loopback address: the Python test server
// (HTTP and HTTPS, recording every request) as the relay, and bare listeners for the
// dashboard's fixed port and for a relay that never answers.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "feedback/feedback_request.h"
#include "feedback/json_escape.h"
#include "feedback/submission.h"
#include "json_reader.h"
#include "loopback_listener.h"
#include "net/test_server.h"
#include "report_fixture.h"

namespace korven::feedbacktest {
namespace {

using namespace std::chrono_literals;
using nettest::RecordedRequest;
using nettest::TestServer;

// Builds a job that differs between tests mainly in its report id. The test server is shared and
// keeps its requests, so each test needs an id of its own to find its posts again.
feedback::FeedbackJob job(const std::string& relayUrl, const std::string& reportId, bool permitted = true,
                          bool developer = false) {
    feedback::FeedbackJob j;
    j.productName = "KorvenTransientShaper";
    j.productVersion = "3.0.0";
    j.hostName = "VST2 Host";
    j.relayUrl = relayUrl;
    j.machineId = "00112233445566778899aabb";
    j.reportId = reportId;
    j.shieldLog = feedback::jsonEscape("[fault] \"ProcessReplacing\" C:\\path\r\n");
    j.submitPermitted = permitted;
    j.developerMode = developer;
    return j;
}

// The recorded posts whose body names this report.
std::vector<RecordedRequest> postsOf(const std::string& reportId) {
    std::vector<RecordedRequest> found;
    for (const auto& r : TestServer::get().requests()) {
        // The closing quote is part of the search, so "plain_http" does not also match
        // "plain_http_loopback".
        if (r.body.find("\"id\":\"" + reportId + "\"") != std::string::npos) found.push_back(r);
    }
    return found;
}

// Looks again every 20 ms, up to 500 times (about 10 seconds), and returns what it has even when
// that is fewer than `count`; the caller must check the size.
std::vector<RecordedRequest> waitForPosts(const std::string& reportId, size_t count) {
    auto found = postsOf(reportId);
    for (int i = 0; i < 500 && found.size() < count; ++i) {
        std::this_thread::sleep_for(20ms);
        found = postsOf(reportId);
    }
    return found;
}

void expectSummaryRequest(const std::string& method, const std::string& path, const std::string& body,
                          const feedback::FeedbackJob& expected) {
    EXPECT_EQ(method, "POST");
    EXPECT_EQ(path, "/v1/feedback");
    EXPECT_EQ(body, feedback::feedbackRequestBody(expected));
    std::vector<JsonMember> members;
    std::string error;
    ASSERT_TRUE(parseJsonObject(body, members, error)) << error;
    // An ASSERT, because the loop below indexes seven members; it leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(members.size(), 7u);
    const char* keys[] = {"id", "machine_id", "plugin", "version", "category", "host", "message"};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(members[i].key, keys[i]);
}

TEST(FeedbackSubmission, RelayGetsTheSummaryAtItsFixedPathOnly) {
    TestServer& server = TestServer::get();
    // The address carries a path, a query and a fragment so that the checks can show none of them
    // reaches the request: only scheme, host and port are used, and the path becomes /v1/feedback.
    const auto j = job(server.url("http", "/relay/base?token=abc#frag"), "plain_http");
    // Runs the job on this thread, so the post is looked up straight afterwards without polling.
    feedback::runFeedbackJob(j);
    const auto posts = postsOf("plain_http");
    ASSERT_EQ(posts.size(), 1u);
    const RecordedRequest& r = posts[0];
    EXPECT_EQ(r.listener, "http");
    expectSummaryRequest(r.method, r.path, r.body, j);
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.header("X-Korven-Client"), "KorvenAudioSuite");
    EXPECT_EQ(r.header("User-Agent"), "KorvenAudioSuite/1.0");
    EXPECT_EQ(r.header("Content-Length"), std::to_string(r.body.size()));
    EXPECT_EQ(r.headerCount("Content-Type"), 1);
    EXPECT_TRUE(server.requests("/relay").empty());
}

TEST(FeedbackSubmission, HttpsRelayOnItsExplicitPort) {
    TestServer& server = TestServer::get();
    const std::string relay = server.url("https", "/deep/path?query=1");
    // rfind with position 0 is a prefix test; it makes sure the address really names the port
    // before the job relies on it.
    ASSERT_EQ(relay.rfind("https://127.0.0.1:" + std::to_string(server.port("https")), 0), 0u);
    const auto j = job(relay, "over_tls");
    feedback::runFeedbackJob(j);
    const auto posts = postsOf("over_tls");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].listener, "https");
    expectSummaryRequest(posts[0].method, posts[0].path, posts[0].body, j);
}

TEST(FeedbackSubmission, CutMessageArrivesAsValidJson) {
    TestServer& server = TestServer::get();
    auto j = job(server.url("http", "/"), "long_log");
    // Escaping doubles each backslash, so the log is 1 + 1400 characters and has to be cut.
    j.shieldLog = feedback::jsonEscape("x" + std::string(700, '\\'));  // the cut falls inside an escape
    feedback::runFeedbackJob(j);
    const auto posts = postsOf("long_log");
    ASSERT_EQ(posts.size(), 1u);
    std::vector<JsonMember> members;
    std::string error;
    ASSERT_TRUE(parseJsonObject(posts[0].body, members, error)) << error;
    const std::string sent = feedback::feedbackMessage(j.shieldLog);
    // The fixed text before the log is 40 characters, then come the x and 429 whole pairs: 40 + 1
    // + 858 = 899. One more character would be half a pair, and that lone backslash would escape
    // the string's closing quote.
    EXPECT_EQ(sent.size(), 899u);
    EXPECT_EQ(members.at(6).text, "In-Plugin Diagnostic Snapshot | Shield: x" + std::string(429, '\\'));
}

TEST(FeedbackSubmission, NoRelayPostWithoutPermissionOrAddress) {
    TestServer& server = TestServer::get();
    feedback::runFeedbackJob(job(server.url("http", "/"), "refused_by_gate", /*permitted=*/false));
    feedback::runFeedbackJob(job("", "no_relay_set"));
    feedback::runFeedbackJob(job("not a url", "unparsable_relay"));
    // This address is not the test server's, so the missing post says little; what counts is that
    // a failed connection lets the call return.
    feedback::runFeedbackJob(job("http://127.0.0.1:1", "nobody_listening"));
    for (const char* id : {"refused_by_gate", "no_relay_set", "unparsable_relay", "nobody_listening"}) {
        EXPECT_TRUE(postsOf(id).empty()) << id;
    }
}

// A summary over plain HTTP could be read and changed on the way: only the loopback
// address may be plain. The server listens on 127.0.0.1; "localhost" reaches it too, but
// as a name it is refused.
TEST(FeedbackSubmission, PlainHttpRelayElsewhereIsNeverContacted) {
    TestServer& server = TestServer::get();
    const std::string port = std::to_string(server.port("http"));
    feedback::runFeedbackJob(job("http://localhost:" + port + "/", "plain_http_by_name"));
    EXPECT_TRUE(postsOf("plain_http_by_name").empty());
    // Same server and port, with only the host spelled differently. This post arriving shows the
    // server was reachable, so the empty result above comes from the refusal.
    feedback::runFeedbackJob(job("http://127.0.0.1:" + port + "/", "plain_http_loopback"));
    EXPECT_EQ(postsOf("plain_http_loopback").size(), 1u);
}

// The relay's answer is never read, a redirect included: the summary goes to the relay
// set and nowhere else, whatever it answers.
TEST(FeedbackSubmission, ARedirectedPostGoesNoFurther) {
    // HTTP clients commonly follow 301 to 303 with a GET and repeat the POST, body included, for
    // 307 and 308; the second listener would notice either.
    for (const int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        LoopbackListener relay;
        LoopbackListener elsewhere;
        ASSERT_TRUE(relay.listening() && elsewhere.listening());
        const auto j = job(relay.baseUrl() + "/", "redirected_" + std::to_string(status));
        // The job waits for the relay's answer, which this thread gives further down, so it needs
        // a thread of its own. `worker` is declared after `j` and the listeners: if an ASSERT
        // leaves early, the future's destructor waits for the job while they still exist.
        auto worker = std::async(std::launch::async, [&] { feedback::runFeedbackJob(j); });
        RawRequest request;
        ASSERT_TRUE(relay.acceptRequest(request, 20000));
        EXPECT_EQ(request.body, feedback::feedbackRequestBody(j));
        relay.answerWith(status, "Location: " + elsewhere.baseUrl() + "/landed\r\n");
        ASSERT_EQ(worker.wait_for(30s), std::future_status::ready);
        // The worker has ended: a request it made on would be waiting to be taken now.
        RawRequest followed;
        EXPECT_FALSE(elsewhere.acceptRequest(followed, 100)) << followed.requestLine;
    }
}

TEST(FeedbackSubmission, DashboardPostInDeveloperModeEvenInsideTheCooldown) {
    // The dashboard's port is fixed, so tests that listen on it cannot run at the same time on one
    // machine.
    LoopbackListener dashboard(7865);
    ASSERT_TRUE(dashboard.listening()) << "port 7865 is taken on this machine";
    TestServer& server = TestServer::get();
    // The two flags act separately: `permitted` governs the relay post and `developer` the
    // dashboard's, so here just the second is sent.
    const auto j = job(server.url("http", "/"), "dashboard_only", /*permitted=*/false, /*developer=*/true);
    auto worker = std::async(std::launch::async, [&] { feedback::runFeedbackJob(j); });
    RawRequest request;
    ASSERT_TRUE(dashboard.acceptRequest(request, 20000));
    dashboard.answer();
    EXPECT_EQ(worker.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(request.requestLine, "POST /api/submit HTTP/1.1");
    EXPECT_NE(request.headers.find("X-Korven-Client: KorvenAudioSuite\r\n"), std::string::npos);
    EXPECT_NE(request.headers.find("Content-Type: application/json\r\n"), std::string::npos);
    EXPECT_EQ(request.body, feedback::feedbackRequestBody(j));
    // Looked up after the wait for the worker, so a relay post sent late would be seen too.
    EXPECT_TRUE(postsOf("dashboard_only").empty());  // the gate held the relay post back
}

TEST(FeedbackSubmission, RelayThatNeverAnswersEndsWithinTheTimeoutsAndTheDashboardStillGetsItsPost) {
    LoopbackListener silentRelay;
    LoopbackListener dashboard(7865);
    ASSERT_TRUE(silentRelay.listening());
    ASSERT_TRUE(dashboard.listening()) << "port 7865 is taken on this machine";
    const auto j = job(silentRelay.baseUrl() + "/v9", "silent_relay", /*permitted=*/true, /*developer=*/true);
    auto worker = std::async(std::launch::async, [&] { feedback::runFeedbackJob(j); });
    RawRequest request;
    // Accepting the connection and then staying silent makes the job run into its receive
    // time-out; a closed port would fail at once and not test that.
    ASSERT_TRUE(silentRelay.acceptRequest(request, 20000));
    EXPECT_EQ(request.requestLine, "POST /v1/feedback HTTP/1.1");
    EXPECT_EQ(request.body, feedback::feedbackRequestBody(j));
    // No answer: the receive time-out ends the relay post, then the dashboard's follows.
    RawRequest second;
    // The wait is longer than for the relay because it has to cover that time-out before the
    // dashboard post is even begun.
    ASSERT_TRUE(dashboard.acceptRequest(second, 30000));
    EXPECT_EQ(second.requestLine, "POST /api/submit HTTP/1.1");
    dashboard.answer();
    EXPECT_EQ(worker.wait_for(30s), std::future_status::ready);
}

TEST(FeedbackSubmission, ReportsStartTheWorkerAndTheGateHoldsTheSecondBack) {
    LoopbackListener dashboard(7865);
    ASSERT_TRUE(dashboard.listening()) << "port 7865 is taken on this machine";
    TestServer& server = TestServer::get();
    ReportRig rig;
    rig.makeDeveloperDirectory();  // the dashboard post tells when each worker is done
    rig.relayUrl = server.url("http", "/");
    // Replaces the rig's recording lambda with the real worker start, so rig.jobs stays empty in
    // this test.
    rig.environment.startSubmission = [](const feedback::FeedbackJob& j) {
        const bool started = feedback::startFeedbackSubmission(j);
        EXPECT_TRUE(started);
        return started;
    };
    RawRequest request;

    const std::string first = rig.run().reportId;
    ASSERT_TRUE(dashboard.acceptRequest(request, 20000));
    dashboard.answer();
    // No polling is needed: the worker posts to the relay before the dashboard, so once the
    // dashboard's request is in, the relay's has been dealt with.
    EXPECT_EQ(postsOf(first).size(), 1u);

    // One minute on is still inside the cooldown but changes the time stamp in the report id, for
    // example from 210755 to 210855, so the two reports can be told apart.
    rig.environment.now += 60;
    const std::string second = rig.run().reportId;
    ASSERT_NE(second, first);
    ASSERT_TRUE(dashboard.acceptRequest(request, 20000));
    EXPECT_NE(request.body.find("\"id\":\"" + second + "\""), std::string::npos);
    dashboard.answer();
    // Conclusive for the same reason of order: the second worker has already reached its dashboard
    // post, so no relay post can still follow.
    EXPECT_TRUE(postsOf(second).empty());
    // The first report still has exactly one post, so the second run did not send it again.
    EXPECT_EQ(waitForPosts(first, 1).size(), 1u);
}

}  // namespace
}  // namespace korven::feedbacktest
