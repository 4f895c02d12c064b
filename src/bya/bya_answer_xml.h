// What the Bya answer readers share: loading an answer file as an XML document, the "file not
// found" box, and the lookups the service's answers need (elements by exact name anywhere, child
// and attribute names without letter case, the whole text of an element). Walks are iterative,
// so a deeply nested answer cannot exhaust the stack.
#pragma once

#include <QString>
#include <pugixml.hpp>

namespace Lib_Bya {

// How reading an answer file went. Missing: absent or empty (the box has been shown); NotXml:
// not well-formed or without a root element (nothing shown).
enum class AnswerFile { Read, Missing, NotXml };

// Loads the answer file (Windows form) into doc when it exists and is not empty.
AnswerFile LoadAnswer(const QString& path, const QString& label, pugi::xml_document& doc);

// The information box of a missing answer: "Fichier non trouvé:", two line breaks, the path.
void ShowFileNotFound(const QString& path);

QString NameOf(const pugi::xml_node& node);
QString NameOf(const pugi::xml_attribute& attribute);
QString ValueOf(const pugi::xml_attribute& attribute);
bool NameIs(const pugi::xml_node& node, const char* name);  // letter case ignored
bool NameIs(const pugi::xml_attribute& attribute, const char* name);

// The text of the element and of everything below it, in document order.
QString WholeText(const pugi::xml_node& node);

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

}  // namespace Lib_Bya
