// A click on the update badge or banner through the editor's host seam, as on a target
// without native update windows (Linux): the instance runs a real check against the
// loopback server, asks its question through the host, acts on the answer and repaints.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor_view.h"
#include "editor/layout.h"
#include "net/test_server.h"
#include "instance/plugin_instance.h"
#include "support/fake_editor_host.h"
#include "update_test_support.h"

namespace {

using korven::nettest::TestServer;
using korven::updatetest::UserDataFolder;
using korven::updatetest::writeBytes;

class UpdateClick : public testing::Test {
protected:
    UserDataFolder user;
    TestServer& server = TestServer::get();
    korven::PluginInstance inst{nullptr};
    korven::testhost::FakeEditorHost host;

    void serve(const std::string& prefix, const std::string& version, const std::string& build) {
        server.putFile(prefix + "/version_manifest.json",
                       "{\"KorvenTransientShaper\": {\"version\": \"" + version + "\", \"build\": " + build + "}}");
        writeBytes(user.file("settings.ini"), "[Updates]\nTunnelUrl=" + server.url("http", "/files/" + prefix) + "\n");
    }
    void click(int x, int y) { korven::editor::EditorView(inst).leftButtonDown(host, x, y); }
};

TEST_F(UpdateClick, TheBadgeChecksAsksAndRepaints) {
    serve("click_badge", "3.4.0", "20270303");
    host.messageAnswer = 2;  // Cancel
    const korven::editor::Layout layout;
    click((layout.updateBadge.left + layout.updateBadge.right) / 2, (layout.updateBadge.top + layout.updateBadge.bottom) / 2);
    EXPECT_EQ(inst.updateClient.currentState(), KorvenUpdateShield::UpdateAvailable);
    EXPECT_EQ(inst.updateClient.status.latestVersion, "3.4.0");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Korven Audio Suite - Auto-Updater");
    EXPECT_EQ(host.messages[0].kind, korven::editor::MessageBoxKind::YesNoCancel);
    EXPECT_NE(host.messages[0].text.find("KorvenTransientShaper v3.0.0"), std::string::npos);
    EXPECT_GE(host.invalidations, 1);
    EXPECT_EQ(server.requests("/files/click_badge/version_manifest.json?t=").size(), 1u);
}

TEST_F(UpdateClick, TheBannerTakesClicksOnlyWhileAnUpdateWaits) {
    serve("click_banner", "3.0.0", "20261121");
    inst.updateClient.state = KorvenUpdateShield::UpdateAvailable;
    click(20, 60);
    EXPECT_EQ(inst.updateClient.currentState(), KorvenUpdateShield::UpToDate);
    EXPECT_EQ(host.messages.size(), 1u);
    click(20, 60);  // no banner now: the band is an ordinary place again
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(server.requests("/files/click_banner/").size(), 1u);
}

}  // namespace
