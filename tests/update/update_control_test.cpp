// The click action: a real check (from a developer manifest, no network), then the
// panel, the fall-back box and the answers. The windows are a recording stand-in here
// (the Win32 ones are driven for real by the window tests); the actions that would start
// a program or a browser are recorded too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "update/install_identity.h"
#include "update/update_check.h"
#include "update/update_control.h"
#include "update_test_support.h"

namespace {

using korven::updatetest::TempFolder;
using korven::updatetest::writeBytes;
using namespace KorvenUpdateShield;
using korven::platform::NativeWindow;

// Runs OpenUpdateControl with a recording UpdateUi and recording actions, then compares the order
// of what was called. Both write into the one list ui.calls, so a single comparison covers the
// check, the panel, the fall-back box and the action that follows. The check itself is real and
// reads a manifest from a temporary folder. This handle is made up and is only compared: a call
// that gets another owner is recorded with a question mark and fails the comparison.
NativeWindow const kEditor = reinterpret_cast<NativeWindow>(0x1234);

struct RecordingUi : UpdateUi {
    // The answers are 6 for the updater and 7 for the portal; others do nothing. A negative value
    // makes showPanel report that no panel could be made.
    int panelAnswer = 2;
    int boxAnswer = 2;
    std::vector<std::string> calls;
    UpdateStatus shownStatus;
    UpdateState shownState = Idle;
    std::string boxText, boxCaption;
    // Runs after the panel is recorded and before its answer is given, the moment at which a host
    // might destroy the client.
    std::function<void()> whilePanelOpen;
    bool modeless = false;  // keep the answer for later, as an X11 window would
    UpdateAnswer pending;

    NativeWindow owner(NativeWindow editorWindow) override { return editorWindow; }
    // The call is recorded even when it fails, so a fall-back run lists the panel before the box.
    // On failure `done` is dropped without being called.
    bool showPanel(NativeWindow owner, const UpdateStatus& status, UpdateState state, UpdateAnswer done) override {
        calls.push_back(owner == kEditor ? "panel" : "panel?");
        shownStatus = status;
        shownState = state;
        if (panelAnswer < 0) return false;
        if (whilePanelOpen) whilePanelOpen();
        answer(std::move(done), panelAnswer);
        return true;
    }
    void askYesNoCancel(NativeWindow owner, const std::string& text, const std::string& caption,
                        UpdateAnswer done) override {
        calls.push_back(owner == kEditor ? "box" : "box?");
        boxText = text;
        boxCaption = caption;
        answer(std::move(done), boxAnswer);
    }
    void answer(UpdateAnswer done, int given) {
        if (modeless) {
            // The answer is bound now and the later argument is ignored, so ui.pending(0) still
            // delivers a 6 or 7 chosen earlier.
            pending = [done = std::move(done), given](int) { done(given); };
        } else {
            done(given);
        }
    }
};

class UpdateControl : public testing::Test {
protected:
    TempFolder dev;
    std::unique_ptr<KorvenUpdateClient> client = std::make_unique<KorvenUpdateClient>();
    RecordingUi ui;
    UpdateActions actions;
    // Refers to the list inside `ui`, so it must be declared after it.
    std::vector<std::string>& calls = ui.calls;

    void SetUp() override {
        FillInstallIdentity(*client);
        // Fixed here because the expected updater calls spell this path out.
        client->status.installPath = "C:\\X\\KorvenTransientShaper.dll";
        writeBytes(dev.file("version_manifest.json"),
                   "{\"KorvenTransientShaper\": {\"version\": \"3.2.0\", \"build\": 20270202, \"notes\": \"Notes.\"}}");
        ReleaseSources sources;
        sources.developerDir = dev.path();
        sources.useUserFiles = false;
        // `sources` is captured by value, since the local is gone by the time a test triggers the
        // check.
        actions.runCheck = [this, sources](KorvenUpdateClient* c, const std::shared_ptr<KorvenUpdateClient::LifeGuard>& g,
                                           const std::string& product, uint32_t build) {
            calls.push_back("check " + product + " " + std::to_string(build));
            runUpdateCheckFrom(sources, c, g, product, build);
        };
        actions.launchUpdater = [this](const std::string& path, NativeWindow owner) {
            calls.push_back("updater " + path + (owner == kEditor ? "" : " ?"));
        };
        actions.openPortal = [this](NativeWindow owner) { calls.push_back(owner == kEditor ? "portal" : "portal?"); };
    }
};

TEST_F(UpdateControl, ChecksThenShowsTheFreshResultThenActs) {
    struct Case {
        int answer;
        std::vector<std::string> after;
    };
    // 6 and 7 each lead to one action. 2, 0 and the unknown 99 must end after the panel.
    const Case cases[] = {
        {6, {"updater C:\\X\\KorvenTransientShaper.dll"}}, {7, {"portal"}}, {2, {}}, {0, {}}, {99, {}},
    };
    for (const Case& c : cases) {
        calls.clear();
        // Back to Idle, so the UpdateAvailable seen below has to come from this round's check and
        // not from the one before.
        client->state = Idle;
        ui.panelAnswer = c.answer;
        OpenUpdateControl(*client, kEditor, ui, actions);
        std::vector<std::string> expected{"check KorvenTransientShaper 20261121", "panel"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(calls, expected) << c.answer;
        EXPECT_EQ(ui.shownState, UpdateAvailable);
        EXPECT_EQ(ui.shownStatus.latestVersion, "3.2.0");
        EXPECT_EQ(ui.shownStatus.releaseNotes, "Notes.");
    }
}

// The calls are check, panel and box, then one action for 6 or 7. That makes four entries, or
// three when the answer is 2.
TEST_F(UpdateControl, AMessageBoxWhenThePanelCannotBeMade) {
    ui.panelAnswer = -1;
    for (int answer : {6, 7, 2}) {
        calls.clear();
        ui.boxAnswer = answer;
        OpenUpdateControl(*client, kEditor, ui, actions);
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[2], "box");
        EXPECT_EQ(calls.size(), answer == 2 ? 3u : 4u);
    }
    EXPECT_EQ(ui.boxCaption, "Korven Audio Suite - Auto-Updater");
    EXPECT_EQ(ui.boxText,
              "KORVEN AUDIO SUITE // UPDATE CONTROL\n\nKorvenTransientShaper v3.0.0\n\n"
              "[YES] Launch KorvenUpdater (All 15 Plugins)\n[NO] Open Release Portal\n[CANCEL] Close");
}

// The answer 6 would normally start the updater. Here the client is destroyed before the answer is
// delivered, so the answer must be dropped without touching the client again.
TEST_F(UpdateControl, AClientTornDownWhileThePanelIsOpenGetsNothingMore) {
    ui.panelAnswer = 6;
    ui.whilePanelOpen = [this] { client.reset(); };  // the host closes the instance meanwhile
    // The reference passed on must not go through the unique_ptr, which is empty once the callback
    // has reset it.
    KorvenUpdateClient* raw = client.get();
    OpenUpdateControl(*raw, kEditor, ui, actions);
    EXPECT_EQ(calls, (std::vector<std::string>{"check KorvenTransientShaper 20261121", "panel"}));
}

// With the guard marked dead the check is not run, so the panel shows the untouched Idle state,
// and the answer 6 starts nothing.
TEST_F(UpdateControl, AGoneClientSkipsTheCheckButStillShowsThePanel) {
    client->lifeGuard->alive = false;
    ui.panelAnswer = 6;
    OpenUpdateControl(*client, kEditor, ui, actions);
    EXPECT_EQ(calls, (std::vector<std::string>{"panel"}));
    EXPECT_EQ(ui.shownState, Idle);
    client->lifeGuard->alive = true;
}

TEST_F(UpdateControl, AModelessAnswerIsActedOnWhenItComes) {
    ui.modeless = true;
    for (int panelAnswer : {6, -1}) {  // the panel, then the fall-back box
        SCOPED_TRACE(panelAnswer);
        calls.clear();
        ui.panelAnswer = panelAnswer;
        ui.boxAnswer = 7;
        OpenUpdateControl(*client, kEditor, ui, actions);
        ASSERT_TRUE(ui.pending) << "the click returns with the question open";
        const size_t asked = calls.size();
        // The updater must get the path as it was at the click, so this later change must not
        // appear in the recorded call.
        client->status.installPath = "changed while the panel stood";
        ui.pending(0);
        // Exactly one action is added: the updater after the panel's 6, or the portal after the
        // box's 7.
        ASSERT_EQ(calls.size(), asked + 1);
        EXPECT_EQ(calls.back(), panelAnswer == 6 ? "updater C:\\X\\KorvenTransientShaper.dll" : "portal");
    }

    // The host closes the instance before the answer comes: nothing more happens.
    client->status.installPath = "C:\\X\\KorvenTransientShaper.dll";
    ui.panelAnswer = 6;
    OpenUpdateControl(*client, kEditor, ui, actions);
    calls.clear();
    // The stored answer outlives the client, so it has to notice that the client is gone before it
    // acts.
    client.reset();
    ui.pending(0);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
