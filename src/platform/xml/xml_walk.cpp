// The shared lookups of xml_walk.h.
#include "platform/xml/xml_walk.h"

namespace XmlWalk {

// Turns pugixml's UTF-8 names, values and text into QString and finds elements by name. NameIs
// ignores letter case while FirstElementNamed compares the bytes exactly, so the two can disagree
// about the same element.
QString NameOf(const pugi::xml_node& node) {
    return QString::fromUtf8(node.name());
}

QString NameOf(const pugi::xml_attribute& attribute) {
    return QString::fromUtf8(attribute.name());
}

QString ValueOf(const pugi::xml_attribute& attribute) {
    return QString::fromUtf8(attribute.value());
}

bool NameIs(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element &&
           NameOf(node).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool NameIs(const pugi::xml_attribute& attribute, const char* name) {
    return NameOf(attribute).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QString WholeText(const pugi::xml_node& node) {
    // A text node has no children, so the walk below would find nothing in it.
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return QString::fromUtf8(node.value());
    std::string text;
    pugi::xml_node n = node.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != node && !n.next_sibling()) n = n.parent();
        // Back at node, its subtree is done; going on to its sibling would gather text from
        // outside. For <a>x<b>y</b>z</a> the walk gives "xyz".
        if (n == node) break;
        n = n.next_sibling();
    }
    return QString::fromUtf8(text);
}

pugi::xml_node FirstElementNamed(const pugi::xml_node& root, const char* name) {
    const std::string wanted(name);
    // The result is an empty node when no element matches.
    return root.find_node([&](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && wanted == n.name();
    });
}

}  // namespace XmlWalk
