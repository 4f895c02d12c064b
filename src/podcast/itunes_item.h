// One item of an iTunes feed: an article of the emission with its enclosure, picture, GUID, date
// of its publication and the duration of its song.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "podcast/publication_stamp.h"

namespace Podcast {

// The lines of the item of articleId, from "<item>" to "</item>"; none when the article cannot
// be read. published, when given, dates the item instead of the article's last publication.
QStringList ItunesItemLines(int16_t base, int16_t station, const QString& articleId,
                            const std::optional<PublicationStamp>& published);

// The date of an item: the article's last publication ("yyyymmdd", "hhmmss", local time) as a
// GMT date text.
QString ItunesItemDate(const QString& publicationDate, const QString& publicationTime);

}  // namespace Podcast
