// What another user, or a second instance, can do to a report: plant a developer folder,
// plant links where the report's files go, or report in the same second. Real folders,
// real links, a real second Unix user and real threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "feedback/diagnostic_report.h"
#include "json_reader.h"
#include "platform/app_data_folder.h"
#include "report_fixture.h"
#include "other_users.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korven::feedbacktest {
namespace {

namespace fs = std::filesystem;

std::string sep() { return std::string(1, platform::kNarrowSeparator); }

// Nothing of the report lands in the developer folder, and it goes where a normal report goes.
void expectNoDeveloperMode(ReportRig& rig, const std::string& developerFolder) {
    rig.surface.answer = feedback::ConfirmAnswer::Yes;
    const feedback::DiagnosticReport report = rig.run();
    EXPECT_FALSE(report.developerMode);
    EXPECT_EQ(report.root, rig.normalRoot());
    EXPECT_TRUE(fileExists(report.jsonPath));
    EXPECT_FALSE(fileExists(developerFolder + sep() + "feedback_inbox"));
    ASSERT_EQ(rig.jobs.size(), 1u);
    EXPECT_FALSE(rig.jobs[0].developerMode);  // no post to the dashboard's port
    EXPECT_TRUE(rig.scripts.empty());
    EXPECT_EQ(rig.opened, std::vector<std::string>{rig.normalRoot() + sep() + "reports"});
    EXPECT_EQ(rig.surface.boxTexts.at(0).find("feedback_inbox"), std::string::npos);
}

TEST(ReportSafety, ABuildWithoutADeveloperFolderHasNoDeveloperMode) {
    ReportRig rig;
    rig.makeDeveloperDirectory();
    rig.environment.developerDirectory = "";
    expectNoDeveloperMode(rig, rig.developerDirectory());
}

#if defined(_WIN32)

TEST(ReportSafety, ADeveloperFolderEveryoneMayWriteToIsNoDeveloperMode) {
    ReportRig rig;
    rig.makeDeveloperDirectory();
    ASSERT_TRUE(grantEveryoneWrite(rig.developerDirectory()));
    expectNoDeveloperMode(rig, rig.developerDirectory());
}

TEST(ReportSafety, ADeveloperFolderReachedThroughALinkIsNoDeveloperMode) {
    std::string fixture = KORVEN_LINK_FIXTURE;
    for (char& c : fixture) c = c == '/' ? '\\' : c;
    testhost::removePath(fixture + "\\real\\feedback_inbox");  // the fixture outlives the runs
    ReportRig rig;
    rig.environment.developerDirectory = fixture + "\\link";
    expectNoDeveloperMode(rig, fixture + "\\real");
}

// Links made on the Linux side as the JSON report and the screenshot of the fixed time
// (Wine cannot make links itself, and shows a link to a file as a plain file, so the log's
// own check of a reparse point can only act on Windows).
TEST(ReportSafety, LinksPlantedAsTheReportsFilesAreNeverWrittenThrough) {
    std::string fixture = KORVEN_LINK_FIXTURE;
    for (char& c : fixture) c = c == '/' ? '\\' : c;
    const std::string appData = fixture + "\\planted";
    const std::string root = appData + "\\KorvenAudio\\Feedback";
    const std::string id = "KorvenTransientShaper_" + feedback::reportStamp(kReportTime);
    ASSERT_EQ(id, "KorvenTransientShaper_20260314_210755") << "the fixture's names are of this time";
    const auto tidy = [&] {  // what a run writes there; the links stay
        testhost::removePath(root + "\\reports\\" + id + "_2.json");
        testhost::removePath(root + "\\FEEDBACK_LOG.md");
    };
    tidy();
    writeBytes(fixture + "\\precious.txt", "keep me\n");
    ReportRig rig;
    rig.environment.appDataFolder = appData;
    rig.surface.hasFrame = true;
    rig.surface.frame = testPicture(3, 2);
    const feedback::DiagnosticReport report = rig.run();
    EXPECT_EQ(readBytes(fixture + "\\precious.txt"), "keep me\n");
    EXPECT_FALSE(fileExists(fixture + "\\not_there_yet"));
    EXPECT_EQ(report.reportId, id + "_2");
    EXPECT_NE(readBytes(report.jsonPath).find("\"screenshot\": \"None\""), std::string::npos);
    tidy();
}

#else

TEST(ReportSafety, ADeveloperFolderOthersCouldWriteIsNoDeveloperMode) {
    for (const mode_t mode : {0770, 0707, 0777}) {
        SCOPED_TRACE(mode);
        ReportRig rig;
        rig.makeDeveloperDirectory();
        chmod(rig.developerDirectory().c_str(), mode);
        expectNoDeveloperMode(rig, rig.developerDirectory());
    }
}

TEST(ReportSafety, ADeveloperFolderReachedThroughALinkIsNoDeveloperMode) {
    ReportRig rig;
    TempFolder elsewhere;
    const std::string real = elsewhere.join({"real"});
    fs::create_directories(real);
    fs::create_directory_symlink(real, rig.developerDirectory());
    expectNoDeveloperMode(rig, real);
}

TEST(ReportSafety, ADeveloperFolderOfAnotherUserIsNoDeveloperMode) {
    const SecondUser other;
    if (!other.available()) GTEST_SKIP() << other.whyNot();
    ReportRig rig;
    rig.makeDeveloperDirectory();
    // As the other user would leave it: theirs, and readable by all.
    chmod(rig.developerDirectory().c_str(), 0755);
    ASSERT_EQ(chown(rig.developerDirectory().c_str(), other.uid(), other.gid()), 0);
    expectNoDeveloperMode(rig, rig.developerDirectory());
}

// Links planted where the report's files go, pointing at files of the user's (one of
// them not there yet): none is written through, and the report takes the next free name.
TEST(ReportSafety, LinksPlantedAsTheReportsFilesAreNeverWrittenThrough) {
    ReportRig rig;
    rig.surface.hasFrame = true;
    rig.surface.frame = testPicture(3, 2);
    TempFolder victim;
    const std::string precious = victim.join({"precious.txt"});
    const std::string profile = victim.join({"profile"});
    const std::string notYet = victim.join({"not_there_yet"});
    writeBytes(precious, "keep me\n");
    writeBytes(profile, "export PATH=/usr/bin\n");

    const std::string root = rig.normalRoot();
    const std::string id = "KorvenTransientShaper_" + feedback::reportStamp(kReportTime);
    fs::create_directories(root + sep() + "reports");
    fs::create_directories(root + sep() + "screenshots");
    fs::create_symlink(precious, root + sep() + "reports" + sep() + id + ".json");
    fs::create_symlink(notYet, root + sep() + "screenshots" + sep() + id + "_2.bmp");
    fs::create_symlink(profile, root + sep() + "FEEDBACK_LOG.md");

    const feedback::DiagnosticReport report = rig.run();
    EXPECT_EQ(readBytes(precious), "keep me\n");
    EXPECT_EQ(readBytes(profile), "export PATH=/usr/bin\n");
    EXPECT_FALSE(fileExists(notYet));

    // The JSON went to the next free name, a plain file; its screenshot name was a link,
    // so the report says it has none.
    EXPECT_EQ(report.reportId, id + "_2");
    EXPECT_EQ(report.jsonPath, root + sep() + "reports" + sep() + id + "_2.json");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(report.jsonPath)));
    EXPECT_NE(readBytes(report.jsonPath).find("\"screenshot\": \"None\""), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(root + sep() + "FEEDBACK_LOG.md")));
}

TEST(ReportSafety, TheReportsOwnFilesAreTheUsersAlone) {
    ReportRig rig;
    rig.surface.hasFrame = true;
    rig.surface.frame = testPicture(3, 2);
    const feedback::DiagnosticReport report = rig.run();
    const std::string root = rig.normalRoot();
    for (const std::string& path : {report.jsonPath, root + sep() + "screenshots" + sep() + report.reportId + ".bmp",
                                    root + sep() + "FEEDBACK_LOG.md"}) {
        struct stat info;
        ASSERT_EQ(lstat(path.c_str(), &info), 0) << path;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
    }
}

#endif

// Many instances clicking FEEDBACK in the same second (here: threads, each with its own
// window) leave as many reports, each row and summary naming its own file.
TEST(ReportSafety, ManyReportsInTheSameSecondGiveAsManyFiles) {
    constexpr int kReports = 24;
    TempFolder appData;
    std::vector<std::unique_ptr<ReportRig>> rigs;
    for (int i = 0; i < kReports; ++i) {
        rigs.push_back(std::make_unique<ReportRig>());
        rigs.back()->environment.appDataFolder = appData.path();
        rigs.back()->surface.hasFrame = true;
        rigs.back()->surface.frame = testPicture(4, 2);
        rigs.back()->surface.useClipboard = false;  // the system's clipboard is one for all
    }
    std::vector<feedback::DiagnosticReport> reports(kReports);
    std::vector<std::thread> threads;
    for (int i = 0; i < kReports; ++i) threads.emplace_back([&, i] { reports[i] = rigs[i]->run(); });
    for (auto& t : threads) t.join();

    const std::string root = appData.join({"KorvenAudio", "Feedback"});
    EXPECT_EQ(filesIn(root + sep() + "reports").size(), static_cast<size_t>(kReports));
    EXPECT_EQ(filesIn(root + sep() + "screenshots").size(), static_cast<size_t>(kReports));
    std::set<std::string> ids;
    for (int i = 0; i < kReports; ++i) {
        const feedback::DiagnosticReport& r = reports[i];
        ids.insert(r.reportId);
        const std::string json = readBytes(r.jsonPath);
        std::vector<JsonMember> members;
        std::string error;
        ASSERT_TRUE(parseJsonObject(json, members, error)) << r.jsonPath << ": " << error;
        EXPECT_EQ(members.at(0).text, r.reportId);
        EXPECT_EQ(members.at(7).text, "screenshots/" + r.reportId + ".bmp");
        EXPECT_NE(r.summary.find("`" + r.jsonPath + "`"), std::string::npos);
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(kReports));
    // One whole row per report, each naming its own JSON file.
    const std::string log = readBytes(root + sep() + "FEEDBACK_LOG.md");
    for (const std::string& id : ids) {
        EXPECT_NE(log.find("[View JSON](reports/" + id + ".json) |"), std::string::npos) << id;
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), kReports);
}

}  // namespace
}  // namespace korven::feedbacktest
