// The features an LV2 host hands the editor at instantiation, found by URI.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

namespace korven::lv2 {

// The data of the feature with this URI; null when the list (or the feature's data) is missing.
const void* featureData(const LV2_Feature* const* features, const char* uri);

struct UiFeatures {
    void* parent = nullptr;                   // ui:parent: the host's X11 window id
    const LV2UI_Resize* resize = nullptr;     // ui:resize, optional
    const LV2UI_Touch* touch = nullptr;       // ui:touch, optional
};

// ui:parent must be there (a null id is no window); the other two are taken only whole.
bool readUiFeatures(const LV2_Feature* const* features, UiFeatures& out);

}  // namespace korven::lv2
