// The worst manifest a server can send (one member as long as the body cap allows)
// through the reader and the panel's Cairo picture: what reaches the picture is capped,
// and the notes, however long, are laid out only as far as their box shows and stay in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/x11/update_panel_render.h"
#include "update/http_operations.h"
#include "update/manifest_reader.h"

namespace {

using namespace KorvenUpdateShield;

constexpr uint32_t kNotesFill = 0x06080c;
constexpr uint32_t kBackground = 0x080a0f;

std::string words(size_t size) {
    std::string text;
    const char* const soup[] = {"transient ", "shaper ", "a ", "detector ", "punch "};
    for (size_t i = 0; text.size() < size; ++i) text += soup[i % 5];
    text.resize(size);
    return text;
}

// A manifest of exactly the body cap whose member `name` takes all the room left.
std::string manifestFilledBy(const std::string& name, char filler) {
    const std::string head = "{\"KorvenTransientShaper\":{\"build\":20270101,\"" + name + "\":\"";
    const std::string tail = "\"}}";
    const size_t room = kManifestBodyLimit - head.size() - tail.size();
    const std::string value = filler == ' ' ? words(room) : std::string(room, filler);
    return head + value + tail;
}

UpdatePanelState panelShowing(const ManifestEntry& e) {
    UpdatePanelState p;
    p.state = UpdateAvailable;
    p.status.productName = "KorvenTransientShaper";
    p.status.installedVersion = "3.0.0";
    p.status.installedBuild = 20261121;
    p.status.latestVersion = e.version;
    p.status.latestBuild = e.build;
    p.status.releaseUrl = e.url;
    p.status.releaseNotes = e.notes;
    return p;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
};

Picture paint(const UpdatePanelState& panel, const std::string& png) {
    Picture p;
    EXPECT_TRUE(korven::platform::renderUpdatePanelImage(panel, p.w, p.h, p.px, png));
    return p;
}

// Text in the notes box, nothing of it below the box, the buttons where they belong.
void expectOrdinaryPanel(const Picture& p, const std::string& name) {
    ASSERT_EQ(p.w, 500) << name;
    ASSERT_EQ(p.h, 326) << name;
    int inked = 0;
    for (int y = 156; y < 248; ++y) {
        for (int x = 30; x < 470; ++x) inked += p.at(x, y) != kNotesFill ? 1 : 0;
    }
    EXPECT_GT(inked, 500) << name;
    for (int y = 258; y < 268; ++y) {
        for (int x = 22; x < 478; ++x) ASSERT_EQ(p.at(x, y), kBackground) << name << " at " << x << "," << y;
    }
    EXPECT_EQ(p.at(25, 300), 0x102c24u) << name;
    EXPECT_EQ(p.at(250, 300), 0x12171fu) << name;
}

TEST(HostileManifestPaint, AMemberAsLongAsTheBodyCapPaintsAnOrdinaryPanel) {
    struct Case {
        const char* name;
        std::string member;
        char filler;
    };
    const Case cases[] = {
        {"version_digits", "version", '9'},
        {"notes_words", "notes", ' '},
        {"notes_one_word", "notes", 'W'},
        {"url", "url", 'u'},
    };
    for (const Case& c : cases) {
        const std::string manifest = manifestFilledBy(c.member, c.filler);
        ASSERT_EQ(manifest.size(), kManifestBodyLimit);
        const ManifestEntry e = ParseManifestEntry(manifest, "KorvenTransientShaper");
        ASSERT_TRUE(e.found) << c.name;
        EXPECT_LE(e.version.size(), kVersionLimit) << c.name;
        EXPECT_LE(e.notes.size(), kNotesLimit) << c.name;
        EXPECT_LE(e.url.size(), kUrlLimit) << c.name;
        EXPECT_EQ(e.build, 20270101u) << c.name;
        expectOrdinaryPanel(paint(panelShowing(e), std::string("update_panel_hostile_") + c.name + ".png"), c.name);
    }
}

// The picture itself stays bounded when handed a mebibyte of notes directly: the wrap
// stops at the box's last line.
TEST(HostileManifestPaint, AMebibyteOfNotesIsLaidOutOnlyAsFarAsTheBoxShows) {
    ManifestEntry e;
    e.version = "3.1.0";
    e.build = 20270101;
    for (const std::string& notes : {words(1024 * 1024), std::string(1024 * 1024, 'W')}) {
        e.notes = notes;
        expectOrdinaryPanel(paint(panelShowing(e), ""), notes.substr(0, 8));
    }
}

}  // namespace
