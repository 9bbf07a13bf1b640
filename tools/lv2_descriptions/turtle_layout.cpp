/*
 * Lays out Turtle from strings that are already valid terms: nothing here quotes or escapes. A
 * PropertyList gathers predicates with their objects, and lines() renders them for both
 * blankNode(), whose result can serve as an object in another list, and statement(), which ends a
 * top-level subject. Nested nodes are thus finished text before the outer list sees them, so the
 * caller has to pass the right depth.
 */
#include "turtle_layout.h"

#include <stdexcept>

namespace korven::lv2 {
namespace {

struct Vocabulary {
    const char* prefix;
    const char* uri;
};

// A vocabulary must have a row here before prefixLines can declare it.
constexpr Vocabulary kVocabularies[] = {
    {"atom", "http://lv2plug.in/ns/ext/atom#"},
    {"doap", "http://usefulinc.com/ns/doap#"},
    {"foaf", "http://xmlns.com/foaf/0.1/"},
    {"lv2", "http://lv2plug.in/ns/lv2core#"},
    {"owl", "http://www.w3.org/2002/07/owl#"},
    {"pset", "http://lv2plug.in/ns/ext/presets#"},
    {"rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#"},
    {"rdfs", "http://www.w3.org/2000/01/rdf-schema#"},
    {"state", "http://lv2plug.in/ns/ext/state#"},
    {"ui", "http://lv2plug.in/ns/extensions/ui#"},
    {"units", "http://lv2plug.in/ns/extensions/units#"},
    {"urid", "http://lv2plug.in/ns/ext/urid#"},
};

std::string indent(int depth) { return std::string(static_cast<size_t>(depth) * 4, ' '); }

}  // namespace

std::string prefixLines(std::initializer_list<std::string_view> names) {
    std::string text;
    for (const std::string_view name : names) {
        const Vocabulary* found = nullptr;
        for (const Vocabulary& v : kVocabularies)
            if (name == v.prefix) found = &v;
        if (found == nullptr) throw std::invalid_argument("no vocabulary named " + std::string(name));
        text += "@prefix " + std::string(found->prefix) + ": <" + found->uri + "> .\n";
    }
    return text + "\n";
}

std::string iri(std::string_view uri) { return "<" + std::string(uri) + ">"; }

PropertyList& PropertyList::add(std::string predicate, std::string object) {
    // A known predicate gains an object in place; a new one goes to the end. Adding a, b, a
    // therefore writes a with two objects, then b.
    for (auto& [p, objects] : entries_) {
        if (p == predicate) {
            objects.push_back(std::move(object));
            return *this;
        }
    }
    entries_.push_back({std::move(predicate), {std::move(object)}});
    return *this;
}

PropertyList& PropertyList::add(std::string predicate, std::initializer_list<std::string> objects) {
    // The predicate is passed as a copy each time because the other overload moves from its
    // argument. An empty list adds no entry.
    for (const std::string& object : objects) add(predicate, object);
    return *this;
}

// Objects must not be empty strings, since the first and last characters of neighbours are read to
// choose the separator. The text ends without a newline or full stop, which the callers supply.
std::string PropertyList::lines(int depth) const {
    std::string text;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const auto& [predicate, objects] = entries_[i];
        text += indent(depth) + predicate + " ";
        for (size_t k = 0; k < objects.size(); ++k) {
            // Blank nodes follow each other as "] , [", other objects take a line each.
            const bool nodes = k > 0 && objects[k - 1].back() == ']' && objects[k].front() == '[';
            if (k > 0) text += nodes ? " , " : " ,\n" + indent(depth + 1);
            text += objects[k];
        }
        // A semicolon separates predicates, so the last one gets none.
        text += i + 1 < entries_.size() ? " ;\n" : "";
    }
    return text;
}

// With depth 1 the content is indented by 8 spaces and the closing bracket by 4, in line with the
// predicate that holds the node.
std::string PropertyList::blankNode(int depth) const { return "[\n" + lines(depth + 1) + "\n" + indent(depth) + "]"; }

std::string PropertyList::statement(std::string_view subject) const {
    return std::string(subject) + "\n" + lines(1) + " .\n\n";
}

}  // namespace korven::lv2
