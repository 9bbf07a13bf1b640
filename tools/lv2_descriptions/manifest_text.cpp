/*
 * Builds the manifest as one string: the prefixes, then a statement each for the plug-in and its
 * UI, then one for each preset.
 */
#include "bundle_names.h"
#include "descriptions.h"
#include "turtle_layout.h"

namespace korven::lv2 {

std::string manifestText(int programCount) {
    std::string text = prefixLines({"lv2", "pset", "rdfs", "ui"});
    text += PropertyList()
                .add("a", "lv2:Plugin")
                .add("lv2:binary", iri(pluginBinaryName()))
                .add("rdfs:seeAlso", iri(pluginFileName()))
                .statement(iri(pluginUri()));
    text += PropertyList()
                .add("a", "ui:X11UI")
                .add("ui:binary", iri(uiBinaryName()))
                .add("rdfs:seeAlso", iri(uiFileName()))
                .statement(iri(uiUri()));
    // Listed here so a host finds the presets without reading them all.
    for (int p = 0; p < programCount; ++p) {
        // The subject comes from the same presetUri(p) that presetsText uses, so the entry here
        // and the full preset in the presets file name one resource. A count of 0 adds nothing.
        text += PropertyList()
                    .add("a", "pset:Preset")
                    .add("lv2:appliesTo", iri(pluginUri()))
                    .add("rdfs:seeAlso", iri(presetsFileName()))
                    .statement(iri(presetUri(p)));
    }
    return text;
}

}  // namespace korven::lv2
