/*
 * Writes the plug-in's description as four Turtle statements: the state text property, the
 * project, and the plug-in with its ports, after the prefix lines they rely on. portNode turns one
 * PortDescription into a nested blank node, and pluginText hangs these nodes on the plug-in's
 * statement. A prefix used in any of these, including those inside a port's unit, properties or
 * designation, has to be in the prefixLines call.
 */
#include "bundle_names.h"
#include "common/identity.h"
#include "descriptions.h"
#include "turtle_layout.h"
#include "turtle_text.h"

namespace korven::lv2 {
namespace {

// Symbol, name and labels go through turtleString because they are free text; unit, properties and
// designation are already prefixed names such as "units:db" and are written bare.
std::string portNode(const PortDescription& port) {
    const bool input = port.flow == PortFlow::kInput;
    const bool control = port.type == PortType::kControl;
    PropertyList node;
    node.add("a", {input ? "lv2:InputPort" : "lv2:OutputPort", control ? "lv2:ControlPort" : "lv2:AudioPort"})
        .add("lv2:index", integerLiteral(port.index))
        .add("lv2:symbol", turtleString(port.symbol))
        .add("lv2:name", turtleString(port.name));
    // Audio ports carry no single value, so they get no default or range. portLiteral picks the
    // number form: a maximum of 1 is "1" on a whole-number port and "1.0" on others.
    if (control) {
        node.add("lv2:default", portLiteral(port, port.defaultValue))
            .add("lv2:minimum", portLiteral(port, port.minimum))
            .add("lv2:maximum", portLiteral(port, port.maximum));
    }
    // An empty object would leave the predicate without a value, which is not valid Turtle, so
    // optional fields are skipped when empty.
    if (!port.unit.empty()) node.add("units:unit", port.unit);
    for (const std::string& property : port.properties) node.add("lv2:portProperty", property);
    if (!port.designation.empty()) node.add("lv2:designation", port.designation);
    for (const ScalePoint& point : port.scalePoints) {
        // The depth is 2 because this node sits inside the port's node, which is itself at depth
        // 1; the depth affects indentation only.
        node.add("lv2:scalePoint", PropertyList()
                                       .add("rdfs:label", turtleString(point.label))
                                       .add("rdf:value", integerLiteral(point.value))
                                       .blankNode(2));
    }
    return node.blankNode(1);
}

}  // namespace

std::string pluginText(const std::vector<PortDescription>& ports) {
    std::string text =
        prefixLines({"atom", "doap", "foaf", "lv2", "owl", "rdf", "rdfs", "state", "ui", "units", "urid"});
    // The state a host saves and a preset holds: the same text the VST 2.4 chunk holds.
    text += PropertyList()
                .add("a", {"rdf:Property", "owl:DatatypeProperty"})
                .add("rdfs:label", turtleString("state text"))
                .add("rdfs:comment", turtleString("The plug-in's whole state as its own text."))
                .add("rdfs:range", "atom:String")
                .statement(iri(stateTextUri()));
    text += PropertyList()
                .add("a", "doap:Project")
                .add("doap:name", turtleString(displayName()))
                .add("doap:maintainer", PropertyList()
                                            .add("a", "foaf:Organization")
                                            .add("foaf:name", turtleString(kVendorName))
                                            .add("foaf:homepage", iri("https://korvenaudio.example/"))
                                            .blankNode(1))
                .statement(iri(projectUri()));

    // Version 1.4.2 gives minorVersion 4 and microVersion 2; the major number is not written. A
    // malformed version throws here, so no text is returned.
    const Version version = productVersion();
    PropertyList plugin;
    plugin.add("a", {"lv2:Plugin", "lv2:DynamicsPlugin"})
        .add("doap:name", turtleString(displayName()))
        .add("doap:license", iri("https://spdx.org/licenses/MIT"))
        .add("lv2:project", iri(projectUri()))
        .add("lv2:minorVersion", integerLiteral(version.minor))
        .add("lv2:microVersion", integerLiteral(version.micro))
        // Without urid:map the plug-in runs on its ports alone and has no state.
        .add("lv2:optionalFeature", {"urid:map", "lv2:hardRTCapable"})
        .add("lv2:extensionData", "state:interface")
        .add("ui:ui", iri(uiUri()));
    // Repeated adds under one predicate collect into a single lv2:port list, in the order of the
    // vector.
    for (const PortDescription& port : ports) plugin.add("lv2:port", portNode(port));
    text += plugin.statement(iri(pluginUri()));
    return text;
}

}  // namespace korven::lv2
