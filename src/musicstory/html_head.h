// The common head of the small HTML pages the Music Story detail panes show (and of their blank
// page): an XHTML 1.0 Transitional document in ISO-8859-1 with the program's style rules, ending
// with the opening body tag.
#pragma once

#include <QStringList>

namespace Lib_MusicStory {

// The head's lines, without line ends; the caller writes the body, "</body>" and "</html>".
QStringList CreerEnteteHTML();

}  // namespace Lib_MusicStory
