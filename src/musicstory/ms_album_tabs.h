// The five tabs of the album detail pane as one table: per tab its query's list path, its cache
// kind and the texts of its grid's columns, with the cache names and query paths of its pages and
// the marking of hits and focus recordings. The album driver runs them all alike.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

#include "musicstory/ms_album_readers.h"
#include "musicstory/ms_answer.h"

namespace Lib_MusicStory {

struct AlbumTabSpec {
    AlbumTab tab;
    const char* listPath;   // "/reviews"
    const char* cacheKind;  // "_Rev": follows the album id in the cache name
    // The texts of columns 1, 2, ... of the item's row.
    QStringList (*columns)(const MusicStoryItem& item);
};

// The tab's row of the table; null outside 0 to 4.
const AlbumTabSpec* AlbumTabOf(int tab);

// "MS_02_Alb_987_Rev_Page_03_CountPage_10.xml". The artist's album list uses the same prefix
// without a cache kind, so the two never share a name.
QString AlbumCacheName(const AlbumTabSpec& spec, const QString& albumId, int page);

// "album/987/reviews?a=a&page=3&pageCount=10"; none when the id is not safe.
std::optional<QString> AlbumQueryPath(const AlbumTabSpec& spec, const QString& albumId, int page);

// The background of a recording's title cell from its "Hit" and "Focus" cells: a hit wins over a
// focus; invalid when the recording is neither.
QColor RecordingMarkColour(const QString& hit, const QString& focus);

}  // namespace Lib_MusicStory
