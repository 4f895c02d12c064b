// The texts of the podcast feeds: the RSS 2.0 feed's form of a free text, the iTunes feed's
// accent folding, and the escaping of the values both feeds write as they are. Every result is
// text for an XML file written in UTF-8, the encoding the feeds declare.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Podcast {

// A free text (title, description, copyright ...) in the RSS 2.0 feed's form: XML's special
// characters and a few signs as references, the straight apostrophe as an acute accent, "!"
// removed, control characters as blanks (one each, so a text stays on its line). direction is
// always 0, towards the feed.
QString RemplaceLettreAccentuee(const QString& text, int16_t direction = 0);

// The common French accented letters of a text folded to their plain letters; nothing else
// changes (the caller escapes the result).
QString RemoveAccentITunes(const QString& text);

// A value written into a feed element or attribute as it is (link, date, GUID, name): "&", "<",
// ">", the double quote and the apostrophe as XML's references, and the characters XML cannot
// hold as blanks. Line breaks and tabs become blanks too unless keepLineBreaks is set.
QString FeedValue(const QString& text, bool keepLineBreaks = false);

// A text inside a CDATA section, split where it holds "]]>" so that the section cannot end early.
QString CData(const QString& text);

}  // namespace Lib_Podcast
