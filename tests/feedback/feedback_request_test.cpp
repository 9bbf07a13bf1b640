// The submission's request body: seven members in order, compact, and the 900-byte cut
// of the message that never splits an escape.
#include <gtest/gtest.h>

#include <string>

#include "feedback/feedback_request.h"
#include "feedback/json_escape.h"
#include "feedback/relay_address.h"
#include "json_reader.h"

namespace korven::feedbacktest {
namespace {

// The tests check how a submission is built, from the cut of the message to the body around it,
// and the rule that decides which relay URL is accepted. The log goes in already escaped, and the
// body is both compared as text and parsed back. The numbers in the cases rest on this prefix: 900
// - 40 leaves 860 bytes for the log, so a change of its length moves them.
const std::string kPrefix = "In-Plugin Diagnostic Snapshot | Shield: ";  // 40 bytes

// The log must be escaped already, as the body takes it in unchanged. Relay, cooldown and
// developer fields keep their defaults, since none of them appears in the body.
feedback::FeedbackJob sampleJob(const std::string& escapedLog) {
    feedback::FeedbackJob job;
    job.productName = "KorvenTransientShaper";
    job.productVersion = "3.0.0";
    job.hostName = "VST2 Host";
    job.machineId = "00112233445566778899aabb";
    job.reportId = "KorvenTransientShaper_20260314_210755";
    job.shieldLog = escapedLog;
    return job;
}

TEST(FeedbackRequest, MessageCutNeverSplitsAnEscape) {
    ASSERT_EQ(kPrefix.size(), 40u);
    // A cut is wrong when it ends in an odd run of backslashes, as the last one has lost its
    // partner. In the fourth case 859 x and one backslash fill the 860 bytes, and dropping the
    // backslash gives 899. In the fifth the run is three, so the pair stays and the third goes. In
    // the sixth the pair ends exactly at 900 and stays.
    const struct {
        const char* what;
        std::string log;
        std::string message;
    } cases[] = {
        {"short, kept whole", "a\\nb", kPrefix + "a\\nb"},
        {"exactly 900 bytes", std::string(860, 'x'), kPrefix + std::string(860, 'x')},
        {"901 bytes of plain text", std::string(861, 'x'), kPrefix + std::string(860, 'x')},
        {"cut after the backslash of \\n", std::string(859, 'x') + "\\nyy", kPrefix + std::string(859, 'x')},
        {"cut after \\\\ and the backslash of \\\"", std::string(857, 'x') + "\\\\\\\"z",
         kPrefix + std::string(857, 'x') + "\\\\"},
        {"cut right after a whole \\\\", std::string(858, 'x') + "\\\\zz", kPrefix + std::string(858, 'x') + "\\\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = feedback::feedbackMessage(c.log);
        EXPECT_EQ(message, c.message);
        EXPECT_LE(message.size(), 900u);
    }
}

TEST(FeedbackRequest, BodyIsOneCompactObjectOfSevenStrings) {
    const std::string log = feedback::jsonEscape("[12:00] WndProc \"AV\" at C:\\x\r\n");
    const std::string body = feedback::feedbackRequestBody(sampleJob(log));
    EXPECT_EQ(body,
              "{\"id\":\"KorvenTransientShaper_20260314_210755\",\"machine_id\":\"00112233445566778899aabb\","
              "\"plugin\":\"KorvenTransientShaper\",\"version\":\"3.0.0\",\"category\":\"BUG REPORT\","
              "\"host\":\"VST2 Host\",\"message\":\"" + kPrefix + log + "\"}");
    std::vector<JsonMember> members;
    std::string error;
    ASSERT_TRUE(parseJsonObject(body, members, error)) << error;
    const char* keys[] = {"id", "machine_id", "plugin", "version", "category", "host", "message"};
    ASSERT_EQ(members.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(members[i].key, keys[i]);
        EXPECT_TRUE(members[i].isString);
    }
    EXPECT_EQ(members[6].text, kPrefix + "[12:00] WndProc \"AV\" at C:\\x\n");
}

TEST(FeedbackRequest, LongEscapedLogStillParses) {
    // Every byte after the first needs an escape, so the cut falls inside one and a wrong
    // cut would break the JSON.
    for (const size_t quotes : {size_t{429}, size_t{430}, size_t{600}}) {
        // Each quote becomes two bytes after the 40 of the prefix and the x: 429 quotes give 41 +
        // 858 = 899, uncut. With 430 it is 901; the cut at 900 leaves a lone backslash, whose
        // removal gives 899 again.
        const std::string log = feedback::jsonEscape("x" + std::string(quotes, '"'));
        const std::string body = feedback::feedbackRequestBody(sampleJob(log));
        std::vector<JsonMember> members;
        std::string error;
        ASSERT_TRUE(parseJsonObject(body, members, error)) << quotes << ": " << error;
        const size_t messageBytes = body.size() - body.find(kPrefix) - 2;  // less the closing quote and brace
        EXPECT_EQ(messageBytes, 899u) << quotes;  // whole (429), or cut before a split escape
    }
}

}  // namespace
}  // namespace korven::feedbacktest

namespace korven::feedbacktest {
namespace {

TEST(RelayAddress, HttpsAnywherePlainHttpOnlyToTheLoopbackAddress) {
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://relay.example.com", true},
        {"HTTPS://relay.example.com:8443/in?x=1", true},
        {"https://[2001:db8::1]:443/", true},
        {"http://127.0.0.1:8080/", true},
        {"http://127.1.2.3", true},
        {"http://[::1]:9/", true},
        {"http://relay.example.com/", false},
        {"http://localhost:8080/", false},  // a name, whatever it resolves to
        {"http://127.0.0.1.relay.example/", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.256/", false},
        {"http://127.0.0/", false},
        {"http://user@127.0.0.1/", false},
        {"https://user@relay.example.com/", false},
        {"ftp://127.0.0.1/", false},
        {"relay.example.com", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(feedback::isAcceptedRelayUrl(c.url), c.accepted) << c.url;
}

}  // namespace
}  // namespace korven::feedbacktest
