// The names of the Music Story cache files and the API paths of the queries: the search pages by
// kind and mode, the detail pages of an artist or an album, and the checks that keep a typed text
// or an id from the service out of the file system and out of the query's structure.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace Lib_MusicStory {

// The search kinds (the index of the result grid too).
inline constexpr int16_t kSearchArtist = 0;
inline constexpr int16_t kSearchTitle = 1;
inline constexpr int16_t kSearchArtistTitle = 2;
// A search reads at most this many pages.
inline constexpr int kMaxPages = 99;

// What the search's text is: a name or title ("Libellé"), or a Music Story id ("Id"). The artist
// and title search of kind 2 always goes by name.
enum class SearchMode { Name, Id };

// A typed text as a part of a cache file's name: a secret the program holds hidden, folder-name
// cleaning, no "\" nor ":", upper case; past 100 bytes it is cut and marked with a digest of the
// whole text, so that two long texts never share a file.
QString CacheNamePart(const QString& text);

// "MS_00_Artist_<A>_Page_NN.xml", "MS_00_Title_<T>_Page_NN.xml" or
// "MS_00_Artist_<A>_Title_<T>_Page_NN.xml"; an id search names its files "MS_00_ArtistId_" and
// "MS_00_TitleId_", so that a name and an id of the same text never share a file. Empty for a
// kind outside 0 to 2.
QString SearchCacheName(int16_t kind, SearchMode mode, const QString& artist, const QString& title,
                        int page);

// A search text as a query value: accents folded, apostrophes as blanks, then percent-encoded
// (a "/" stays), so that "&", "#" or "=" in a name cannot change the query.
QString EncodeSearchText(const QString& text);

// The API path of a search page ("artist/search?name=Blue%20Sky&page=1&pageCount=100"), texts
// encoded; empty for a kind outside 0 to 2.
QString SearchQueryPath(int16_t kind, SearchMode mode, const QString& artist, const QString& title,
                        int page);

// An id taken from an answer or a grid, fit to go into a file name or a query path:
// [A-Za-z0-9_-]{1,64}, holding no secret the program holds.
bool SafeSelId(const QString& id);

// A detail page's cache file: the prefix (which carries the artist or album id), "_Page_", NN,
// "_CountPage_", the page size and ".xml".
QString DetailCacheName(const QString& prefix, int page, int pageSize);

// The API path of an artist detail page: "artist/", the id, the tab's list path ("/biographies"),
// "?a=a&page=N&pageCount=100"; none when the id is not safe.
std::optional<QString> ArtistQueryPath(const QString& selId, const QString& listPath, int page);

}  // namespace Lib_MusicStory
