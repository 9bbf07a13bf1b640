// A fake of the plug-in as the editor sees it: a plain model and editor state, and a log
// of what the editor asked for. For editor tests that need the editor's side of the port
// only, not a whole instance with its services. A fake because those services (vault,
// shield, update, reports) are tested through the instance elsewhere.
#pragma once

#include <string>
#include <vector>

#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "model/parameters.h"
#include "model/plugin_model.h"
#include "model/presets.h"

namespace korven::testhost {

class FakeEditorPort : public editor::EditorPort {
public:
    FakeEditorPort() {
        for (int i = 0; i < kNumParams; ++i) model_.params[i].store(kParamDefaults[i]);
        buildFactoryPresets(model_);
    }

    PluginModel& plainModel() { return model_; }

    // ParameterPort.
    editor::EditorState& editorState() override { return state_; }
    const editor::EditorState& editorState() const override { return state_; }
    const PluginModel& model() const override { return model_; }
    float takeTransientHit() override { return 0.0f; }
    uint32_t audioBlockCount() const override { return 0; }
    void setParameterAsGesture(int index, float value) override {
        setParameter(model_, index, value);
        log.push_back("edit " + std::to_string(index));
    }
    bool setTypedValue(int index, float) override {
        log.push_back("typed " + std::to_string(index));
        return true;
    }
    void beginGesture(int index) override { log.push_back("begin " + std::to_string(index)); }
    void endGesture(int index) override { log.push_back("end " + std::to_string(index)); }
    void selectProgram(int index) override {
        setProgram(model_, index);
        log.push_back("program " + std::to_string(index));
    }
    void reportAllParameters() override { log.push_back("report all"); }
    void updateHostDisplay() override { log.push_back("host display"); }
    void requestHostResize(int width, int height) override {
        log.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    void editCommitted() override { log.push_back("committed"); }

    // ServicePort.
    bool vaultHoldsState() const override { return vault; }
    void recoverFromVault(platform::NativeWindow) override { log.push_back("recover"); }
    bool tripped() const override { return trippedNow; }
    void resetEngine() override { log.push_back("reset"); }
    editor::UpdateBadge updateBadge() override { return badge; }
    void updateClicked(editor::EditorHost&) override { log.push_back("update clicked"); }
    void feedbackClicked(editor::EditorHost&) override { log.push_back("feedback clicked"); }

    std::vector<std::string> log;
    bool vault = false;
    bool trippedNow = false;
    editor::UpdateBadge badge;

private:
    PluginModel model_;
    editor::EditorState state_;
};

}  // namespace korven::testhost
