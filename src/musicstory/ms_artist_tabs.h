// The nine tabs of the artist detail pane as one table: per tab its query's list path (or its
// networks or shops), its cache prefix, which items become rows and the texts of their columns,
// and the columns the first-row click and the selection take. The driver runs them all alike.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

#include "musicstory/ms_answer.h"
#include "musicstory/ms_artist_readers.h"

namespace Lib_MusicStory {

// A social network or shop of tabs 7 and 8: asked one page each, in table order.
struct ArtistOutlet {
    const char* listPath;  // "/twitter"
    const char* origin;    // the text of column 1: "Twitter"
};

// Which browser pane goes blank with the tab's grid.
enum class ArtistPane { None, Biography, News, Informations };

struct ArtistTabSpec {
    ArtistTab tab;
    const char* listPath;  // null for the tabs asked per outlet
    const char* cachePrefix;
    std::span<const ArtistOutlet> outlets;  // empty for the paged tabs
    ArtistPane pane;
    // False: the item gives no row.
    bool (*keeps)(const MusicStoryItem& item);
    // The texts of columns 1, 2, ... of the item's row; outlet is null for the paged tabs.
    QStringList (*columns)(const MusicStoryItem& item, const ArtistOutlet* outlet);
    int clickCol;  // the column the driver's first-row click names
    int selIdCol;  // where the selection's id and name are read from
    int selNameCol;
};

// The tab's row of the table; null outside 0 to 8.
const ArtistTabSpec* ArtistTabOf(int tab);

// The page's cache file name: "MS_01_Bio_123_Page_01_CountPage_100.xml"; for the tabs asked per
// outlet the outlet's letter follows the prefix ("MS_08_RSB_123_...") and the page is always 1.
// outlet counts from 1.
QString ArtistCacheName(const ArtistTabSpec& spec, const QString& artistId, int page, int outlet);

// The list path of the query: the tab's, or that of its outlet (from 1).
QString ArtistListPath(const ArtistTabSpec& spec, int outlet);

// The news content as the news grid shows it: entities replaced, line tags and line ends
// removed, and only what follows the first paragraph tag.
QString CleanedNewsContent(const QString& content);

// The biography summary: the first of header, linked header, content and linked content that is
// not blank, tags removed; the artist's name as found when all are blank.
QString BiographySummary(const MusicStoryItem& item, const QString& artistName);

}  // namespace Lib_MusicStory
