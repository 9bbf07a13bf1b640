// The portable view a native window drives: which surfaces a paint makes, draws on,
// copies and presents, the teardown when the window goes, the frame's pixels for a
// report, and the two clicks the update service and the reporter will take over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_view.h"
#include "editor/interaction.h"
#include "editor/layout.h"
#include "instance/plugin_instance.h"
#include "model/parameters.h"
#include "model/presets.h"
#include "recording_canvas.h"
#include "support/fake_editor_host.h"

namespace korven::editor {

using namespace korven::draw;
namespace {

using testhost::FakeEditorHost;

// Surfaces that keep a log of what the view asks of them; a layer's pixels are its
// number, so a read-back shows which layer it came from.
class LoggingSurfaces : public ViewSurfaces {
public:
    class FakeLayer : public Layer {
    public:
        FakeLayer(int number, int w, int h) : number(number), w_(w), h_(h) {}
        int width() const override { return w_; }
        int height() const override { return h_; }
        bool readPixels(std::vector<uint32_t>& argb) const override {
            argb.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), static_cast<uint32_t>(number));
            return true;
        }
        const int number;
        std::vector<DrawOp> ops;

    private:
        int w_, h_;
    };

    std::unique_ptr<Layer> createLayer(int w, int h) override {
        log.push_back("create " + std::to_string(++made) + " " + std::to_string(w) + "x" + std::to_string(h));
        return std::make_unique<FakeLayer>(made, w, h);
    }
    std::unique_ptr<Canvas> canvasOn(Layer& layer) override {
        auto& fake = static_cast<FakeLayer&>(layer);
        log.push_back("canvas " + std::to_string(fake.number));
        return std::make_unique<RecordingCanvas>(&fake.ops);
    }
    void copyLayer(const Layer& from, Layer& to) override {
        log.push_back("copy " + std::to_string(number(from)) + " to " + std::to_string(number(to)));
    }
    void present(const Layer& frame, Rect area) override {
        log.push_back("present " + std::to_string(number(frame)) + " " + std::to_string(area.left) + "," +
                      std::to_string(area.top) + "," + std::to_string(area.right) + "," + std::to_string(area.bottom));
    }
    static int number(const Layer& layer) { return static_cast<const FakeLayer&>(layer).number; }

    std::vector<std::string> log;
    int made = 0;
};

class ViewTest : public ::testing::Test {
protected:
    std::unique_ptr<PluginInstance> inst = std::make_unique<PluginInstance>(nullptr);
    EditorView view{*inst};
    LoggingSurfaces surfaces;

    std::vector<std::string> paint(int cx, int cy, Rect invalid) {
        surfaces.log.clear();
        view.paint(surfaces, cx, cy, invalid);
        return surfaces.log;
    }
    const LoggingSurfaces::FakeLayer& layer(const std::unique_ptr<Layer>& holder) {
        return static_cast<const LoggingSurfaces::FakeLayer&>(*holder);
    }
};

TEST_F(ViewTest, FirstPaintMakesBothLayersAndDrawsTheStaticOneOnce) {
    using Log = std::vector<std::string>;
    EXPECT_EQ(paint(1140, 700, {10, 20, 30, 40}),
              (Log{"create 1 1140x700", "create 2 1140x700", "canvas 2", "copy 2 to 1", "canvas 1", "present 1 10,20,30,40"}));
    EXPECT_EQ(layer(inst->editor.frameBuffer).number, 1);
    EXPECT_EQ(layer(inst->editor.staticLayer).number, 2);
    ASSERT_FALSE(layer(inst->editor.staticLayer).ops.empty());
    const DrawOp& background = layer(inst->editor.staticLayer).ops.front();
    EXPECT_EQ(background.kind, DrawOp::FillRect);
    EXPECT_EQ(background.rect.w, 1140.0f);
    EXPECT_EQ(background.rect.h, 700.0f);
    EXPECT_FALSE(layer(inst->editor.frameBuffer).ops.empty()) << "the frame is drawn on the frame layer";

    // The same size again: nothing is made, the static layer is only copied.
    EXPECT_EQ(paint(1140, 700, {0, 0, 1140, 700}), (Log{"copy 2 to 1", "canvas 1", "present 1 0,0,1140,700"}));
    // Nothing of the invalid rectangle inside the client: the whole client is copied.
    EXPECT_EQ(paint(1140, 700, {2000, 0, 2100, 10}).back(), "present 1 0,0,1140,700");
}

TEST_F(ViewTest, ANewClientSizeRemakesBothLayers) {
    paint(1140, 700, {0, 0, 1140, 700});
    using Log = std::vector<std::string>;
    EXPECT_EQ(paint(912, 560, {0, 0, 912, 560}),
              (Log{"create 3 912x560", "create 4 912x560", "canvas 4", "copy 4 to 3", "canvas 3", "present 3 0,0,912,560"}));
    EXPECT_EQ(inst->editor.frameBuffer->width(), 912);
    EXPECT_EQ(inst->editor.staticLayer->height(), 560);
}

TEST_F(ViewTest, AnEmptyClientPaintsNothing) {
    for (const auto& size : {std::pair{0, 700}, std::pair{1140, 0}, std::pair{-1, -1}}) {
        EXPECT_TRUE(paint(size.first, size.second, {0, 0, 10, 10}).empty()) << size.first << "x" << size.second;
    }
    EXPECT_FALSE(inst->editor.frameBuffer);
}

TEST_F(ViewTest, TheFramesPixelsAreTheFrameLayers) {
    std::vector<uint32_t> pixels{7};
    int w = -1, h = -1;
    EXPECT_FALSE(readFramePixels(inst->editor, pixels, w, h)) << "nothing painted yet";
    EXPECT_TRUE(pixels.empty());
    EXPECT_EQ(w, 0);
    paint(912, 560, {0, 0, 912, 560});
    ASSERT_TRUE(readFramePixels(inst->editor, pixels, w, h));
    EXPECT_EQ(w, 912);
    EXPECT_EQ(h, 560);
    ASSERT_EQ(pixels.size(), 912u * 560u);
    EXPECT_EQ(pixels[0], 1u) << "read from the frame layer, not the static one";
}

TEST_F(ViewTest, ADestroyedWindowTakesItsSurfacesAndOnlyItsOwnHandle) {
    int mine = 0, other = 0;
    inst->editor.editorWindow = &mine;
    paint(1140, 700, {0, 0, 1140, 700});
    ASSERT_FALSE(inst->editor.knobFaceCache.empty()) << "the knobs cached their faces";

    view.windowDestroyed(&other);
    EXPECT_EQ(inst->editor.editorWindow, &mine) << "another window's end leaves ours";
    EXPECT_FALSE(inst->editor.frameBuffer);
    EXPECT_FALSE(inst->editor.staticLayer);
    EXPECT_TRUE(inst->editor.knobFaceCache.empty());

    view.windowDestroyed(&mine);
    EXPECT_EQ(inst->editor.editorWindow, nullptr);
}

// With nothing moving, a change made from outside the editor (the host's setParameter,
// a program change, the shield tripping or being reset) is painted at the next tick, once;
// a tick with nothing changed since the shown frame paints nothing.
TEST_F(ViewTest, ChangesFromOutsideArePaintedAtTheNextTickAtRest) {
    struct Case { const char* what; std::function<void()> change; bool paints; };
    const Case cases[] = {
        {"host sets OutGain", [&] { setParameter(*inst, kOutGain, 0.9f); }, true},
        {"host sets the same value", [&] { setParameter(*inst, kOutGain, 0.9f); }, false},
        {"host sets Focus", [&] { setParameter(*inst, kFocus, 1.0f); }, true},
        {"host selects a program", [&] { setProgram(*inst, 3); }, true},
        {"host selects it again", [&] { setProgram(*inst, 3); }, false},
        {"the shield trips", [&] { inst->trip(); }, true},
        {"it is reset", [&] { inst->clearTrip(); }, true},
        {"nothing", [] {}, false},
    };
    FakeEditorHost host;
    paint(1140, 700, {0, 0, 1140, 700});
    for (int i = 0; i < 10; ++i) {
        host.now += 25;
        view.tick(host);
    }
    ASSERT_EQ(host.invalidations, 0);
    for (const Case& c : cases) {
        host.invalidations = 0;
        c.change();
        host.now += 25;
        view.tick(host);
        EXPECT_EQ(host.invalidations, c.paints ? 1 : 0) << c.what;
        if (host.invalidations > 0) paint(1140, 700, {0, 0, 1140, 700});
        for (int i = 0; i < 10; ++i) {
            host.now += 25;
            view.tick(host);
        }
        EXPECT_EQ(host.invalidations, c.paints ? 1 : 0) << c.what << ": painted once only";
    }
}

// The update badge, the banner and "FEEDBACK" hand their clicks to the instance. Without
// native update windows the update action asks its question through the editor's host;
// the report does nothing yet.
struct CountingInstance : PluginInstance {
    CountingInstance() : PluginInstance(nullptr) {}
    void updateClicked(EditorHost& host) override {
        ++updateClicks;
        PluginInstance::updateClicked(host);
    }
    void feedbackClicked(EditorHost& host) override {
        ++feedbackClicks;
        PluginInstance::feedbackClicked(host);
    }
    int updateClicks = 0;
    int feedbackClicks = 0;
};

TEST(ViewSeams, UpdateAndFeedbackClicksReachTheirHooks) {
    const Layout layout;
    auto centre = [](const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    struct Case { KorvenUpdateShield::UpdateState state; Point p; int updates, feedbacks; };
    const Case cases[] = {
        {KorvenUpdateShield::Idle, centre(layout.updateBadge), 1, 0},
        {KorvenUpdateShield::UpdateAvailable, {20, 60}, 1, 0},  // the banner's band
        {KorvenUpdateShield::UpToDate, {20, 60}, 0, 0},          // no banner: the click falls through
        {KorvenUpdateShield::Idle, centre(layout.feedback), 0, 1},
        {KorvenUpdateShield::UpdateAvailable, centre(layout.recover), 0, 0},
    };
    // The report's files go to a temporary per-user folder (Linux); under Wine to the
    // test prefix's own.
    const std::filesystem::path userFolder =
        std::filesystem::temp_directory_path() / ("korven_view_seams_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
#if !defined(_WIN32)
    std::filesystem::create_directories(userFolder);
    setenv("XDG_CONFIG_HOME", userFolder.c_str(), 1);
#endif
    for (const Case& c : cases) {
        CountingInstance inst;
        FakeEditorHost host;
        inst.updateClient.state = c.state;
        const float trans = inst.param(kTrans);
        EditorView(inst).leftButtonDown(host, c.p.x, c.p.y);
        EXPECT_EQ(inst.updateClicks, c.updates) << c.p.x << "," << c.p.y;
        EXPECT_EQ(inst.feedbackClicks, c.feedbacks) << c.p.x << "," << c.p.y;
        EXPECT_EQ(inst.param(kTrans), trans);
        // The update action answers through the host's box; the report puts its summary on
        // the clipboard and asks one confirmation.
        const size_t updates = static_cast<size_t>(c.updates);
        const size_t reports = static_cast<size_t>(c.feedbacks);
        ASSERT_EQ(host.messages.size(), updates + reports);
        ASSERT_EQ(host.clipboard.size(), reports);
        if (updates == 1) {
            EXPECT_EQ(host.messages[0].caption, "Korven Audio Suite - Auto-Updater");
        }
        if (reports == 1) {
            EXPECT_EQ(host.messages.back().caption, "Korven Feedback Shield");
            EXPECT_EQ(host.messages.back().kind, MessageBoxKind::Confirmation);
            EXPECT_EQ(host.clipboard[0].rfind("### Korven Audio Diagnostic Report (`KorvenTransientShaper_", 0), 0u);
        }
    }
#if !defined(_WIN32)
    unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(userFolder, ignored);
#endif
}

}  // namespace
}  // namespace korven::editor
