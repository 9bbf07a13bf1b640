// How the descriptions lay out Turtle: the prefix lines, and a subject with its
// predicate-object list, where objects may be blank nodes of their own list.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korven::lv2 {

// "@prefix lv2: <http://lv2plug.in/ns/lv2core#> ." for each name, from one table of the
// vocabularies the bundle uses; an unknown name throws std::invalid_argument.
std::string prefixLines(std::initializer_list<std::string_view> names);

// "<uri>"
std::string iri(std::string_view uri);

class PropertyList {
public:
    // Objects of one predicate are kept together, in the order given.
    PropertyList& add(std::string predicate, std::string object);
    PropertyList& add(std::string predicate, std::initializer_list<std::string> objects);

    // The list as a blank node, "[ ... ]", the object of a predicate written at depth
    // (1: a predicate of a top statement).
    std::string blankNode(int depth) const;
    // subject, the list and the closing " .", then an empty line.
    std::string statement(std::string_view subject) const;

private:
    std::string lines(int depth) const;
    std::vector<std::pair<std::string, std::vector<std::string>>> entries_;
};

}  // namespace korven::lv2
