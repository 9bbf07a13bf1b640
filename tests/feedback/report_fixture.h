// One report made against temporary folders: the application-data folder, a developer
// directory that exists only when asked for, and a window surface whose frame is given
// by the test. The clipboard is the platform's own; the confirmation box is the one
// fake (a unit test cannot answer a modal box; the window tests do that for real): it
// keeps the text and gives the test's answer, at once or when the test says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "feedback/diagnostic_report.h"
#include "temp_folder.h"

namespace korven::feedbacktest {

class TestSurface : public feedback::ReportSurface {
public:
    bool framePixels(feedback::BottomUpBgrImage& image) override;
    bool copyTextToClipboard(const std::string& text) override;
    void confirm(const std::string& text, const std::string& caption, feedback::ConfirmDone done) override;
    void restoreFocus() override { ++focusRestored; }

    bool hasFrame = false;
    feedback::BottomUpBgrImage frame;
    feedback::ConfirmAnswer answer = feedback::ConfirmAnswer::No;
    bool modeless = false;  // keep the box open after the call, as an X11 window does
    bool useClipboard = true;  // also put the text on the platform's clipboard
    feedback::ConfirmDone pending;

    std::vector<std::string> clipboardCalls;
    std::vector<std::string> boxTexts;
    std::vector<std::string> boxCaptions;
    int focusRestored = 0;
};

// The interpreter the rig's dashboard is configured with; the rig records the start.
#if defined(_WIN32)
inline constexpr char kTestInterpreter[] = "C:\\Tools\\Python\\python.exe";
#else
inline constexpr char kTestInterpreter[] = "/usr/bin/python3";
#endif

// A fixed report time: 2026-03-14 21:07:55 UTC (the stamps are local time).
inline constexpr int64_t kReportTime = 1773522475;

class ReportRig {
public:
    ReportRig();

    // Writes the fault log the report reads its tail from.
    void writeShieldLog(const std::string& bytes);
    // The developer directory as its owner makes it: the user's alone.
    void makeDeveloperDirectory();
    // Stamps the cooldown file as a report at `when` would have.
    void stampCooldown(int64_t when);

    feedback::DiagnosticReport run(const std::string& stateJson = "{\"p0\":0.5}");

    std::string appData() const { return appData_.path(); }
    std::string developerDirectory() const { return developer_.join({"dev"}); }
    std::string normalRoot() const { return appData_.join({"KorvenAudio", "Feedback"}); }

    TestSurface surface;
    feedback::ReportEnvironment environment;
    feedback::FeedbackState state{"KorvenTransientShaper", "3.0.0", "VST2 Host"};
    std::string relayUrl;
    bool submissionStarts = true;  // what starting the worker answers

    std::vector<feedback::FeedbackJob> jobs;
    std::vector<std::string> opened;
    std::vector<std::string> scripts;
    std::vector<std::string> interpreters;  // the program each script was started with

private:
    TempFolder appData_;
    TempFolder developer_;
};

// A picture with a distinct colour at every pixel, as a frame buffer holds it.
feedback::BottomUpBgrImage testPicture(int width, int height);

}  // namespace korven::feedbacktest
