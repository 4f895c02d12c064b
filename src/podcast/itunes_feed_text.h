// How the iTunes feed writes its texts: the free texts of the records and settings lose their
// French accents and are escaped for XML, summaries go into a CDATA section, and each element
// is one line of the file.
#pragma once

#include <QString>

#include "core/blank_text.h"
#include "podcast/feed_text.h"

namespace Podcast::ItunesText {

// A free text as the feed writes it.
inline QString Free(const QString& text) {
    return Lib_Podcast::FeedValue(Lib_Podcast::RemoveAccentITunes(text));
}

// A free text of several lines (a description), whose line breaks the reader may keep.
inline QString FreeLines(const QString& text) {
    return Lib_Podcast::FeedValue(Lib_Podcast::RemoveAccentITunes(text), true);
}

// A summary, as a CDATA section: it keeps the text's own markup readable in the directory.
inline QString Summary(const QString& text) {
    return Lib_Podcast::CData(Lib_Podcast::RemoveAccentITunes(text));
}

// One element line around text already escaped.
inline QString Element(const QString& tag, const QString& text) {
    return u'<' + tag + u'>' + text + QStringLiteral("</") + tag + u'>';
}

// A record field without its padding blanks.
inline QString Trimmed(const QString& field) {
    return BlankText::Trim(field);
}

}  // namespace Podcast::ItunesText
