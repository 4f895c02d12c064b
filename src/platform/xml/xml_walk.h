// The lookups that the readers of the services' XML answers share: elements by exact name
// anywhere below a node, names compared without letter case, the whole text of an element.
// Walks are iterative, so a deeply nested answer cannot exhaust the stack.
#pragma once

#include <QString>
#include <pugixml.hpp>
#include <string>

namespace XmlWalk {

QString NameOf(const pugi::xml_node& node);
QString NameOf(const pugi::xml_attribute& attribute);
QString ValueOf(const pugi::xml_attribute& attribute);
bool NameIs(const pugi::xml_node& node, const char* name);  // an element; letter case ignored
bool NameIs(const pugi::xml_attribute& attribute, const char* name);

// The text of the node and of everything below it, in document order.
QString WholeText(const pugi::xml_node& node);

// The first element below root whose name is name (exact letter case), in document order.
pugi::xml_node FirstElementNamed(const pugi::xml_node& root, const char* name);

// Calls f on every element below root whose name is name (exact letter case), in document order.
template <class F>
void ForEachElementNamed(const pugi::xml_node& root, const char* name, F&& f) {
    const std::string wanted(name);
    pugi::xml_node n = root.first_child();
    while (n) {
        if (n.type() == pugi::node_element && wanted == n.name()) f(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != root && !n.next_sibling()) n = n.parent();
        if (n == root) break;
        n = n.next_sibling();
    }
}

}  // namespace XmlWalk
