// The report over real files in temporary folders: every text byte for byte against the
// formats written out here, the JSON parsed, the BMP read back, the clipboard read back
// through the platform on Windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "feedback/diagnostic_report.h"
#include "json_reader.h"
#include "report_fixture.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace korven::feedbacktest {
namespace {

using feedback::ConfirmAnswer;

// Each test builds a ReportRig, sets what it offers (frame, fault log, relay, cooldown stamp,
// developer folder, answer) and calls run, which makes one report. The builders below give the
// expected texts, and the checks compare them with the files on disk and with what the rig
// recorded: boxes, jobs, opened folders, scripts. The builders spell the wording out a second
// time, so an intended change of wording has to be made here too. This id and the stamp after it
// name one moment.
const std::string kId = "KorvenTransientShaper_20260314_210755";
const std::string kStamp = "2026-03-14 21:07:55";

// Report times are local time: pin the zone so the expected stamps hold anywhere.
class UtcZone : public ::testing::Environment {
public:
    // The C library may keep a zone it read earlier, so setting the variable is not enough; the
    // tzset call makes it read TZ again.
    void SetUp() override {
#if defined(_WIN32)
        _putenv("TZ=UTC0");
        _tzset();
#else
        setenv("TZ", "UTC0", 1);
        tzset();
#endif
    }
};
// Registered while statics are initialised, which is before RUN_ALL_TESTS as googletest requires.
// The variable exists so that the call can run at namespace scope; googletest takes ownership of
// the object, so nothing here deletes it.
const auto* const kZone = ::testing::AddGlobalTestEnvironment(new UtcZone);

std::string sep() { return std::string(1, std::filesystem::path::preferred_separator); }

// The format strings of the JSON report, one line each, with the disk's line end.
std::string expectedJson(const std::string& screenshot, const std::string& escapedTail, const std::string& state) {
    const std::string nl = diskLineEnd();
    // The tail must arrive already escaped, since it is pasted between quotes as it is. The state
    // goes in without quotes because it is a JSON object itself, so an empty state has to be
    // passed as {} and not as an empty string.
    return "{" + nl + "  \"id\": \"" + kId + "\"," + nl + "  \"timestamp\": \"" + kStamp + "\"," + nl +
           "  \"plugin\": \"KorvenTransientShaper\"," + nl + "  \"version\": \"3.0.0\"," + nl +
           "  \"category\": \"BUG REPORT\"," + nl + "  \"host\": \"VST2 Host\"," + nl +
           "  \"message\": \"Diagnostics snapshot captured from in-plugin FEEDBACK button\"," + nl +
           "  \"screenshot\": \"" + screenshot + "\"," + nl + "  \"host_shield_log\": \"" + escapedTail + "\"," + nl +
           "  \"state\": " + state + nl + "}" + nl;
}

std::string expectedLogRowFor(const std::string& id, const std::string& shotCell) {
    return "| " + kStamp + " | **KorvenTransientShaper** v3.0.0 | `BUG REPORT` | Diagnostics snapshot captured | " +
           shotCell + " | [View JSON](reports/" + id + ".json) |" + diskLineEnd();
}

std::string expectedLogRow(const std::string& shotCell) { return expectedLogRowFor(kId, shotCell); }

// Unlike the files on disk, the summary has plain LF line ends on Windows too, and it carries the
// log tail raw instead of escaped. The id is fixed to kId, so this does not fit a report that got
// a suffix.
std::string expectedSummary(const std::string& jsonPath, const std::string& tail, const std::string& state) {
    return "### Korven Audio Diagnostic Report (`" + kId + "`)\n- **Plugin**: KorvenTransientShaper v3.0.0\n" +
           "- **Timestamp**: " + kStamp + "\n- **Host**: VST2 Host\n- **Local Report File**: `" + jsonPath +
           "`\n- **Host Shield Log**: `" + tail + "`\n\n**Describe what happened:**\n(Write a brief note here)\n\n" +
           "<details><summary>Telemetry State Snapshot</summary>\n\n```json\n" + state + "\n```\n</details>\n";
}

// The cooldown line goes between the header and the id with nothing added, so it must bring its
// own line end. The folder shown is fixed text with backslashes, not the path really written to,
// so it stays the same in a temporary folder.
std::string expectedConfirmation(bool developer, const std::string& cooldownLine) {
    const std::string header =
        developer ? "KORVEN AUDIO // DIAGNOSTICS & FEEDBACK SHIELD\n\n\u2713 Plugin state snapshot, telemetry & UI "
                    "screenshot captured!\n\u2713 Diagnostic summary copied to your Clipboard (Ctrl+V ready)!\n"
                  : "KORVEN AUDIO // DIAGNOSTICS & FEEDBACK SHIELD\n\n\u2713 Full plugin state, telemetry & UI "
                    "screenshot captured!\n\u2713 Diagnostic summary COPIED TO CLIPBOARD (Ctrl+V ready)!\n";
    const std::string savedTo = developer ? "\n\u2022 Saved to:  feedback_inbox\\reports\\"
                                          : "\n\u2022 Saved to:  %APPDATA%\\KorvenAudio\\Feedback\\reports\\";
    const std::string closing = developer ? ".json\n\nOpen local Reports folder & Dashboard now?\n\u2022 [YES] : Open "
                                            "Local Reports Folder\n\u2022 [NO]  : Return to DAW"
                                          : ".json\n\nOpen your local Reports folder now?\n\u2022 [YES] : Open Local "
                                            "Reports Folder\n\u2022 [NO]  : Return to DAW";
    return header + cooldownLine + "\u2022 Report ID: " + kId + savedTo + kId + closing;
}

const std::string kLocalOnlyLine =
    "\u2022 Diagnostics saved locally & ready to paste anywhere with Ctrl+V. Nothing is sent to Korven Audio "
    "Engineering.\n";
const std::string kSendingLine =
    "\u2022 Sending diagnostic ping privately to Korven Audio Engineering (12h rate-limited).\n";

std::string cooldownFile(const ReportRig& rig) {
    return rig.appData() + sep() + "KorvenAudio" + sep() + "feedback_cooldown.dat";
}

#if defined(_WIN32)
std::string clipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return "<clipboard busy>";
    // The handle still belongs to the clipboard: it is locked and unlocked here, but not freed.
    // The text is copied before the unlock, after which the pointer may no longer be used.
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            text = bytes;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}
#endif

// The top byte becomes uint32_t before its shift, because a byte of 0x80 or more shifted by 24
// does not fit a signed int. There is no bounds check: at + 3 must lie inside the string, so the
// size is asserted before the first read.
uint32_t le32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint32_t le16(const std::string& b, size_t at) { return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8; }

TEST(DiagnosticReport, WritesEveryPartOfAFullReport) {
    ReportRig rig;
    // A fault log of 1500 bytes: CR LF pairs, quotes, a backslash, a tab and a byte above 0x7f.
    std::string log;
    while (log.size() < 1500) log += "[fault] \"WndProc\" C:\\x\tcode\xe9\r\n";
    // One line is 30 bytes, so 50 lines make exactly 1500 and nothing is cut here. The tails of
    // 1200 and 240 bytes then start on line starts too: 40 lines and 8 lines.
    log.resize(1500);
    rig.writeShieldLog(log);
    rig.surface.hasFrame = true;
    rig.surface.frame = testPicture(5, 3);  // 15-byte rows padded to 16
    // Six characters before the run of x and two after it: 6 + 1492 + 2 = 1500, which is 100 over
    // the 1400 the summary keeps.
    const std::string state = "{\"s\":\"" + std::string(1492, 'x') + "\"}";  // 1500 characters
    ASSERT_EQ(state.size(), 1500u);

    const feedback::DiagnosticReport report = rig.run(state);
    const std::string root = rig.normalRoot();
    EXPECT_EQ(report.reportId, kId);
    EXPECT_EQ(report.root, root);
    const std::string jsonPath = root + sep() + "reports" + sep() + kId + ".json";
    EXPECT_EQ(report.jsonPath, jsonPath);

    // The JSON report: the last 1200 bytes of the log, escaped (CR dropped, LF as \n).
    const std::string tail = log.substr(300);
    // The escape is written again by hand, so the test does not lean on the product's own
    // function. A tab becomes two spaces; CR and the byte 0xe9 match no branch and vanish, the
    // latter whether char is signed (negative, below 0x20) or unsigned (above 0x7e).
    std::string escaped;
    for (char c : tail) {
        if (c == '"') escaped += "\\\"";
        else if (c == '\\') escaped += "\\\\";
        else if (c == '\n') escaped += "\\n";
        else if (c == '\t') escaped += "  ";
        else if (c >= 0x20 && c <= 0x7e) escaped += c;
    }
    const std::string shot = "screenshots/" + kId + ".bmp";
    const std::string json = readBytes(jsonPath);
    EXPECT_EQ(json, expectedJson(shot, escaped, state));
    std::vector<JsonMember> members;
    std::string error;
    ASSERT_TRUE(parseJsonObject(json, members, error)) << error;
    const std::vector<std::string> keys = {"id", "timestamp", "plugin", "version", "category", "host",
                                           "message", "screenshot", "host_shield_log", "state"};
    ASSERT_EQ(members.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(members[i].key, keys[i]);
    std::string tailWithoutCr;
    for (char c : tail)
        if (c != '\r' && (c == '\n' || (c >= 0x20 && c <= 0x7e) || c == '\t')) tailWithoutCr += c == '\t' ? "  " : std::string(1, c);
    EXPECT_EQ(members[8].text, tailWithoutCr);
    EXPECT_EQ(members[9].text, state);  // kept whole in the file

    EXPECT_EQ(readBytes(root + sep() + "FEEDBACK_LOG.md"), expectedLogRow("[" + shot + "](" + shot + ")"));

    // The screenshot: headers as a BMP reader needs them, pixels exactly the frame's.
    const std::string bmp = readBytes(root + sep() + "screenshots" + sep() + kId + ".bmp");
    // Three rows of 16 bytes after 54 header bytes make 102. The test stops here on any other
    // size, because the reads below index the string without a check.
    ASSERT_EQ(bmp.size(), 54u + 16u * 3u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(le32(bmp, 2), bmp.size());
    EXPECT_EQ(le32(bmp, 6), 0u);
    EXPECT_EQ(le32(bmp, 10), 54u);
    EXPECT_EQ(le32(bmp, 14), 40u);
    EXPECT_EQ(le32(bmp, 18), 5u);
    EXPECT_EQ(le32(bmp, 22), 3u);  // positive: bottom-up
    EXPECT_EQ(le16(bmp, 26), 1u);
    EXPECT_EQ(le16(bmp, 28), 24u);
    EXPECT_EQ(le32(bmp, 30), 0u);  // BI_RGB
    EXPECT_EQ(le32(bmp, 34), 48u);
    for (size_t at = 38; at < 54; at += 4) EXPECT_EQ(le32(bmp, at), 0u) << "header byte " << at;
    // The frame's bytes go to the file unchanged, so the frame must already hold its rows padded
    // and in the file's order.
    EXPECT_EQ(bmp.substr(54), std::string(rig.surface.frame.rows.begin(), rig.surface.frame.rows.end()));

    // The summary: the raw tail's last 240 characters, the state cut to 1400 with the note.
    const std::string summary =
        expectedSummary(jsonPath, log.substr(1500 - 240), state.substr(0, 1400) + "\n... [Full JSON saved in " + kId + ".json]");
    EXPECT_EQ(report.summary, summary);
    ASSERT_EQ(rig.surface.clipboardCalls.size(), 1u);
    EXPECT_EQ(rig.surface.clipboardCalls[0], summary);
#if defined(_WIN32)
    EXPECT_EQ(clipboardText(), summary);
#endif

    // The worker's values, the box, and No opens nothing.
    ASSERT_EQ(rig.jobs.size(), 1u);
    const feedback::FeedbackJob& job = rig.jobs[0];
    EXPECT_EQ(job.productName, "KorvenTransientShaper");
    EXPECT_EQ(job.productVersion, "3.0.0");
    EXPECT_EQ(job.hostName, "VST2 Host");
    EXPECT_EQ(job.relayUrl, "");
    EXPECT_EQ(job.machineId, "0123456789abcdef01234567");
    EXPECT_EQ(job.reportId, kId);
    EXPECT_EQ(job.shieldLog, escaped);
    EXPECT_FALSE(job.developerMode);
    // Permitted although no relay is set: the flag tells only what the cooldown gate says, and the
    // empty relay URL is what leaves the worker nothing to post to.
    EXPECT_TRUE(job.submitPermitted);
    ASSERT_EQ(rig.surface.boxTexts.size(), 1u);
    EXPECT_EQ(rig.surface.boxTexts[0], expectedConfirmation(false, kLocalOnlyLine));
    EXPECT_EQ(rig.surface.boxCaptions[0], "Korven Feedback Shield");
    EXPECT_TRUE(rig.opened.empty());
    EXPECT_TRUE(rig.scripts.empty());
    EXPECT_EQ(rig.surface.focusRestored, 1);
    // The files and the clipboard stay after No.
    EXPECT_TRUE(fileExists(jsonPath));
}

TEST(DiagnosticReport, WithoutAFrameOrFaultLogTheReportSaysNone) {
    ReportRig rig;
    rig.surface.hasFrame = false;
    const feedback::DiagnosticReport report = rig.run("");
    // An empty state becomes {} in the file, where a missing value would break the JSON, but stays
    // empty in the summary checked below.
    EXPECT_EQ(readBytes(report.jsonPath), expectedJson("None", "None (Zero Faults)", "{}"));
    EXPECT_EQ(readBytes(rig.normalRoot() + sep() + "FEEDBACK_LOG.md"), expectedLogRow("None"));
    EXPECT_TRUE(filesIn(rig.normalRoot() + sep() + "screenshots").empty());
    EXPECT_EQ(report.summary, expectedSummary(report.jsonPath, "None (Zero Faults)", ""));
}

TEST(DiagnosticReport, ShortLogIsCarriedWholeAndRowsAppend) {
    ReportRig rig;
    // Ten bytes, under both the 240 and the 1200 limit, so neither text is cut. The summary keeps
    // CR LF, while the JSON drops the CR and writes LF as a backslash and n.
    rig.writeShieldLog("one\r\ntwo\r\n");
    const feedback::DiagnosticReport report = rig.run();
    EXPECT_EQ(report.summary, expectedSummary(report.jsonPath, "one\r\ntwo\r\n", "{\"p0\":0.5}"));
    EXPECT_EQ(readBytes(report.jsonPath), expectedJson("None", "one\\ntwo\\n", "{\"p0\":0.5}"));
    rig.run();
    EXPECT_EQ(readBytes(rig.normalRoot() + sep() + "FEEDBACK_LOG.md"),
              expectedLogRow("None") + expectedLogRowFor(kId + "_2", "None"));
}

// Reports of the same second never replace each other: each takes the next free name,
// and everything that names the report names the file written.
TEST(DiagnosticReport, ReportsOfTheSameSecondTakeTheNextFreeName) {
    ReportRig rig;
    rig.surface.hasFrame = true;
    rig.surface.frame = testPicture(2, 2);
    std::vector<feedback::DiagnosticReport> reports;
    for (int i = 0; i < 3; ++i) reports.push_back(rig.run());
    const std::string reportsDir = rig.normalRoot() + sep() + "reports";
    // The count starts at _2, the name without a suffix being the first. The names are listed in
    // byte order, in which the dot comes before the underscore.
    EXPECT_EQ(filesIn(reportsDir), (std::vector<std::string>{kId + ".json", kId + "_2.json", kId + "_3.json"}));
    EXPECT_EQ(filesIn(rig.normalRoot() + sep() + "screenshots"),
              (std::vector<std::string>{kId + ".bmp", kId + "_2.bmp", kId + "_3.bmp"}));
    std::string rows;
    for (int i = 0; i < 3; ++i) {
        const std::string id = i == 0 ? kId : kId + "_" + std::to_string(i + 1);
        SCOPED_TRACE(id);
        const feedback::DiagnosticReport& r = reports[i];
        EXPECT_EQ(r.reportId, id);
        EXPECT_EQ(r.jsonPath, reportsDir + sep() + id + ".json");
        // The closing quote belongs to the search: without it the first id would also be found in
        // a report named _2 or _3. The line end after the id does the same for the box text.
        EXPECT_NE(readBytes(r.jsonPath).find("\"id\": \"" + id + "\","), std::string::npos);
        EXPECT_NE(readBytes(r.jsonPath).find("\"screenshot\": \"screenshots/" + id + ".bmp\""), std::string::npos);
        EXPECT_NE(rig.surface.clipboardCalls.at(i).find("- **Local Report File**: `" + r.jsonPath + "`"),
                  std::string::npos);
        EXPECT_NE(rig.surface.boxTexts.at(i).find("Report ID: " + id + "\n"), std::string::npos);
        EXPECT_EQ(rig.jobs.at(i).reportId, id);
        const std::string shot = "screenshots/" + id + ".bmp";
        rows += expectedLogRowFor(id, "[" + shot + "](" + shot + ")");
    }
    EXPECT_EQ(readBytes(rig.normalRoot() + sep() + "FEEDBACK_LOG.md"), rows);
}

TEST(DiagnosticReport, CooldownLineFollowsTheGateAndTheRelay) {
    {
        SCOPED_TRACE("second report two minutes after the first");
        ReportRig rig;
        rig.relayUrl = "https://relay.example/v1";
        // 43200 seconds are twelve hours. With 120 used up, 43080 remain, which is 11 x 3600 + 58
        // x 60 and shows in the box as 11h 58m.
        rig.stampCooldown(kReportTime - 120);
        const feedback::DiagnosticReport report = rig.run();
        EXPECT_FALSE(report.permitted);
        EXPECT_EQ(report.remainingSeconds, 43200 - 120);
        EXPECT_EQ(rig.surface.boxTexts.at(0),
                  expectedConfirmation(false, "\u2022 Remote Telemetry Cooldown: Active (1 ping / 12h per machine "
                                              "\u2014 next auto-send in 11h 58m)\n"));
        ASSERT_EQ(rig.jobs.size(), 1u);  // the worker still starts; it decides what to send
        EXPECT_FALSE(rig.jobs[0].submitPermitted);
        EXPECT_EQ(rig.jobs[0].relayUrl, "https://relay.example/v1");
        // A refused report must leave the old stamp alone; a new one would push the end of the
        // wait further away with each click.
        EXPECT_EQ(readBytes(cooldownFile(rig)), std::to_string(kReportTime - 120) + "\n");
    }
    {
        SCOPED_TRACE("permitted with a relay: the post is on its way, and the gate is stamped for it");
        ReportRig rig;
        rig.relayUrl = "http://127.0.0.1:9/";
        rig.run();
        EXPECT_EQ(rig.surface.boxTexts.at(0), expectedConfirmation(false, kSendingLine));
        EXPECT_TRUE(rig.jobs.at(0).submitPermitted);
        EXPECT_EQ(readBytes(cooldownFile(rig)), std::to_string(kReportTime) + diskLineEnd());
    }
}

// Only a post that is started uses up the twelve hours; otherwise the box says that
// nothing is sent.
TEST(DiagnosticReport, WithoutAPostTheBoxSaysNothingIsSentAndTheGateStaysOpen) {
    // In the first three cases the job carries an empty URL, as none was set or the address was
    // refused. In the last the address is good but the start fails, so the job is still recorded
    // and its URL is not checked.
    const struct {
        const char* what;
        std::string relay;
        bool workerStarts;
    } cases[] = {
        {"no relay set", "", true},
        {"a plain-http relay on another machine", "http://relay.example/", true},
        {"a plain-http relay named, not given as a loopback address", "http://localhost:8080/", true},
        {"the worker could not be started", "https://relay.example/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReportRig rig;
        rig.relayUrl = c.relay;
        rig.submissionStarts = c.workerStarts;
        EXPECT_FALSE(rig.run().posting);
        EXPECT_EQ(rig.surface.boxTexts.at(0), expectedConfirmation(false, kLocalOnlyLine));
        EXPECT_FALSE(fileExists(cooldownFile(rig)));
        ASSERT_EQ(rig.jobs.size(), 1u);
        if (c.workerStarts) {
            EXPECT_EQ(rig.jobs[0].relayUrl, "");  // nothing for the worker to post to
        }
        // The next report, with a relay that takes it, is not held back.
        rig.relayUrl = "https://relay.example/";
        rig.submissionStarts = true;
        // Sixty seconds later is far inside the twelve hours, so this report is permitted only if
        // the first one left no stamp.
        rig.environment.now += 60;
        EXPECT_TRUE(rig.run().permitted);
        EXPECT_NE(rig.surface.boxTexts.at(1).find(kSendingLine), std::string::npos);
    }
}

TEST(DiagnosticReport, YesOpensTheReportsFolder) {
    ReportRig rig;
    rig.surface.answer = ConfirmAnswer::Yes;
    rig.run();
    EXPECT_EQ(rig.opened, std::vector<std::string>{rig.normalRoot() + sep() + "reports"});
    EXPECT_TRUE(rig.scripts.empty());
}

// Where the box answers from a later event, the click returns first; the answer then
// acts on what the report knew, and focuses the window it answers in.
TEST(DiagnosticReport, ALateYesOpensTheFolderWhenItComes) {
    ReportRig rig;
    rig.surface.modeless = true;
    const feedback::DiagnosticReport report = rig.run();
    // The surface holds a callback in place of an answer. The files are written and the worker is
    // started by now, as neither waits for the answer; opening the folder and restoring the focus
    // do.
    ASSERT_TRUE(rig.surface.pending);
    EXPECT_TRUE(fileExists(report.jsonPath));
    EXPECT_EQ(rig.jobs.size(), 1u);
    EXPECT_TRUE(rig.opened.empty());
    EXPECT_EQ(rig.surface.focusRestored, 0);
    // A second surface plays the window that is open at that later moment. The callback must use
    // the one it is handed, not the one that showed the box, which could be gone by then.
    TestSurface later;
    rig.surface.pending(later, ConfirmAnswer::Yes);
    EXPECT_EQ(rig.opened, std::vector<std::string>{rig.normalRoot() + sep() + "reports"});
    EXPECT_EQ(later.focusRestored, 1);
    EXPECT_EQ(rig.surface.focusRestored, 0);
}

TEST(DiagnosticReport, DeveloperModeUsesTheInboxAndTheDashboard) {
    ReportRig rig;
    rig.makeDeveloperDirectory();
    rig.surface.answer = ConfirmAnswer::Yes;
    rig.surface.hasFrame = true;
    rig.surface.frame = testPicture(2, 2);
    const feedback::DiagnosticReport report = rig.run();
    const std::string inbox = rig.developerDirectory() + sep() + "feedback_inbox";
    EXPECT_TRUE(report.developerMode);
    EXPECT_EQ(report.root, inbox);
    EXPECT_EQ(report.jsonPath, inbox + sep() + "reports" + sep() + kId + ".json");
    EXPECT_TRUE(fileExists(report.jsonPath));
    EXPECT_TRUE(fileExists(inbox + sep() + "screenshots" + sep() + kId + ".bmp"));
    EXPECT_TRUE(fileExists(inbox + sep() + "FEEDBACK_LOG.md"));
    EXPECT_FALSE(fileExists(rig.normalRoot()));
    EXPECT_EQ(rig.surface.boxTexts.at(0), expectedConfirmation(true, kLocalOnlyLine));
    EXPECT_TRUE(rig.jobs.at(0).developerMode);
    EXPECT_EQ(rig.opened, (std::vector<std::string>{inbox + sep() + "reports", "http://127.0.0.1:7865/"}));
    EXPECT_EQ(rig.scripts,
              std::vector<std::string>{rig.developerDirectory() + sep() + "scripts" + sep() + "feedback_dashboard.py"});
    EXPECT_EQ(rig.interpreters, std::vector<std::string>{kTestInterpreter});
}

// The dashboard runs only through an interpreter the build names by its full path; a
// bare name would be looked up where another user can put a program of that name.
TEST(DiagnosticReport, TheDashboardNeedsAnInterpreterGivenByItsFullPath) {
    // None of these is an absolute path; the last names a directory but still depends on the
    // current folder. The report is made and its folder opened as usual, and only the script and
    // the dashboard page are left out.
    for (const std::string interpreter : {"", "python", "python3", "tools/python3"}) {
        SCOPED_TRACE("interpreter '" + interpreter + "'");
        ReportRig rig;
        rig.makeDeveloperDirectory();
        rig.environment.developerPython = interpreter;
        rig.surface.answer = ConfirmAnswer::Yes;
        const feedback::DiagnosticReport report = rig.run();
        EXPECT_TRUE(report.developerMode);
        EXPECT_TRUE(rig.scripts.empty());
        EXPECT_EQ(rig.opened, std::vector<std::string>{report.root + sep() + "reports"});
    }
}

TEST(DiagnosticReport, WithoutAnApplicationDataFolderNothingIsWritten) {
    ReportRig rig;
    rig.environment.appDataFolder = "";
    // An empty folder name joined to the rest gives either a relative path, landing in the current
    // directory, or one that starts with a separator, landing at the drive's root. Both places are
    // checked below for a stray KorvenAudio.
    const auto before = std::filesystem::current_path();
    const feedback::DiagnosticReport report = rig.run();
    EXPECT_EQ(report.root, "");
    EXPECT_EQ(report.jsonPath, "");
    EXPECT_TRUE(filesIn(rig.appData()).empty());
    EXPECT_FALSE(fileExists((before / "KorvenAudio").string()));
    EXPECT_FALSE(fileExists((before.root_path() / "KorvenAudio").string()));
    // The summary, the box and the worker all still happen.
    EXPECT_EQ(report.summary, expectedSummary("None", "None", "{\"p0\":0.5}"));
    EXPECT_EQ(rig.surface.boxTexts.size(), 1u);
    ASSERT_EQ(rig.jobs.size(), 1u);
    EXPECT_TRUE(rig.jobs[0].submitPermitted);
    // The tail is None here, not None (Zero Faults), which the report says when the folder exists
    // but holds no log.
    EXPECT_EQ(rig.jobs[0].shieldLog, "None");
    rig.surface.answer = ConfirmAnswer::Yes;
    rig.run();
    EXPECT_TRUE(rig.opened.empty());  // no folder to open
}

}  // namespace
}  // namespace korven::feedbacktest
