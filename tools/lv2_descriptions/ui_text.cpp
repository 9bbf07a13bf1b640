#include "bundle_names.h"
#include "descriptions.h"
#include "turtle_layout.h"

namespace korven::lv2 {

// The editor runs in the host's process beside the instance (instance and data access),
// inside the host's window (parent), driven by the host's idle calls; it resizes itself
// through ui:resize when it goes compact, so the host's own resizing is not refused.
std::string uiText() {
    std::string text = prefixLines({"lv2", "ui"});
    text +=
        PropertyList()
            .add("a", "ui:X11UI")
            .add("lv2:requiredFeature", {iri("http://lv2plug.in/ns/ext/instance-access"),
                                         iri("http://lv2plug.in/ns/ext/data-access"), "ui:idleInterface", "ui:parent"})
            .add("lv2:optionalFeature", {"ui:resize", "ui:touch"})
            .add("lv2:extensionData", {"ui:idleInterface", "ui:resize"})
            .statement(iri(uiUri()));
    return text;
}

}  // namespace korven::lv2
