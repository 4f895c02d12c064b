// What the Bya answer readers share: loading an answer file as an XML document, the "file not
// found" box, and the lookups of the services' answers (platform/xml/xml_walk.h).
#pragma once

#include <QString>
#include <pugixml.hpp>

#include "platform/xml/xml_walk.h"

namespace Lib_Bya {

// How reading an answer file went. Missing: absent or empty (the box has been shown); NotXml:
// not well-formed or without a root element (nothing shown).
enum class AnswerFile { Read, Missing, NotXml };

// Loads the answer file (Windows form) into doc when it exists and is not empty.
AnswerFile LoadAnswer(const QString& path, const QString& label, pugi::xml_document& doc);

// The information box of a missing answer: "Fichier non trouvé:", two line breaks, the path.
void ShowFileNotFound(const QString& path);

using XmlWalk::ForEachElementNamed;
using XmlWalk::NameIs;
using XmlWalk::NameOf;
using XmlWalk::ValueOf;
using XmlWalk::WholeText;

}  // namespace Lib_Bya
