/*
 * Backs tests that run a whole feedback report against temporary folders and keep what it asks
 * for. The rig's constructor fills the environment with lambdas that push their arguments into the
 * rig's vectors, and run() hands surface, state and environment to captureDiagnosticReport. The
 * file helpers write below the same folders, so a test calls them before run().
 */
#include "report_fixture.h"

#include <filesystem>

#include "platform/clipboard.h"

namespace korven::feedbacktest {

bool TestSurface::framePixels(feedback::BottomUpBgrImage& image) {
    if (!hasFrame) return false;
    image = frame;
    return true;
}

bool TestSurface::copyTextToClipboard(const std::string& text) {
    clipboardCalls.push_back(text);
    // With useClipboard off, the || stops early: the call is recorded and answers true, and the
    // system clipboard is untouched.
    return !useClipboard || platform::copyTextToClipboard(nullptr, text);
}

void TestSurface::confirm(const std::string& text, const std::string& caption, feedback::ConfirmDone done) {
    boxTexts.push_back(text);
    boxCaptions.push_back(caption);
    if (modeless) {
        // Nothing is answered yet; the callback waits in `pending` until the test invokes it.
        pending = std::move(done);
    } else {
        done(*this, answer);
    }
}

ReportRig::ReportRig() {
    environment.appDataFolder = appData_.path();
    environment.developerDirectory = developerDirectory();
    environment.developerPython = kTestInterpreter;
    environment.now = kReportTime;
    // The lambdas capture `this` and read relayUrl and submissionStarts when called, so a test may
    // change both after construction. A copied rig's lambdas would still point at the first one.
    environment.relayUrl = [this] { return relayUrl; };
    environment.machineId = [] { return std::string("0123456789abcdef01234567"); };
    environment.startSubmission = [this](const feedback::FeedbackJob& job) {
        jobs.push_back(job);
        return submissionStarts;
    };
    environment.openWithShell = [this](const std::string& target) {
        opened.push_back(target);
        return true;
    };
    environment.startPythonScript = [this](const std::string& interpreter, const std::string& script) {
        interpreters.push_back(interpreter);
        scripts.push_back(script);
        return true;
    };
}

void ReportRig::writeShieldLog(const std::string& bytes) {
    std::filesystem::create_directories(appData_.join({"KorvenAudio", "CrashReports"}));
    writeBytes(appData_.join({"KorvenAudio", "CrashReports", "host_shield_log.txt"}), bytes);
}

void ReportRig::makeDeveloperDirectory() {
    std::filesystem::create_directories(developerDirectory());
    // Replaces whatever mode the umask left with 0700 on Unix.
    std::filesystem::permissions(developerDirectory(), std::filesystem::perms::owner_all);
}

void ReportRig::stampCooldown(int64_t when) {
    std::filesystem::create_directories(appData_.join({"KorvenAudio"}));
    writeBytes(appData_.join({"KorvenAudio", "feedback_cooldown.dat"}), std::to_string(when) + "\n");
}

feedback::DiagnosticReport ReportRig::run(const std::string& stateJson) {
    return feedback::captureDiagnosticReport(surface, state, stateJson, environment);
}

feedback::BottomUpBgrImage testPicture(int width, int height) {
    feedback::BottomUpBgrImage image;
    image.width = width;
    image.height = height;
    image.rows.assign(image.stride() * height, 0xEE);  // padding bytes too, to see they are kept
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.rows.data() + row * image.stride() + 3 * x;
            // Row 0 is the bottom row and the bytes run blue, green, red: x = 2, row = 1 gives 14,
            // 11, 3.
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(row * 11);
            p[2] = static_cast<uint8_t>(x + row);
        }
    }
    return image;
}

}  // namespace korven::feedbacktest
