// One item of an iTunes feed: an article of the emission with its enclosure, picture, GUID, date
// of its last publication and the duration of its song.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace Podcast {

// The lines of the item of articleId, from "<item>" to "</item>"; none when the article cannot
// be read.
QStringList ItunesItemLines(int16_t base, int16_t station, const QString& articleId);

// The date of an item: the article's last publication ("yyyymmdd", "hhmmss", local time) as a
// GMT date text.
QString ItunesItemDate(const QString& publicationDate, const QString& publicationTime);

}  // namespace Podcast
