/*
 * Finds host features by URI and gathers those the editor uses: the parent window is required,
 * resize and touch are optional.
 */
#include "format/lv2/ui_features.h"

#include <cstring>

namespace korven::lv2 {

const void* featureData(const LV2_Feature* const* features, const char* uri) {
    if (features == nullptr) return nullptr;
    for (const LV2_Feature* const* f = features; *f != nullptr; ++f)
        if ((*f)->URI != nullptr && std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
    return nullptr;
}

bool readUiFeatures(const LV2_Feature* const* features, UiFeatures& out) {
    UiFeatures found;
    found.parent = const_cast<void*>(featureData(features, LV2_UI__parent));
    if (found.parent == nullptr) return false;
    const auto* resize = static_cast<const LV2UI_Resize*>(featureData(features, LV2_UI__resize));
    // An entry without its function counts as absent, so users of the result need only test the
    // pointer.
    if (resize != nullptr && resize->ui_resize != nullptr) found.resize = resize;
    const auto* touch = static_cast<const LV2UI_Touch*>(featureData(features, LV2_UI__touch));
    if (touch != nullptr && touch->touch != nullptr) found.touch = touch;
    // Copied only on success, so a refusal leaves out unchanged.
    out = found;
    return true;
}

}  // namespace korven::lv2
