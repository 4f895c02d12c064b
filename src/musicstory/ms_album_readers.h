// The readers of an album's detail answers, one per tab of the album detail strip: pictures,
// artists, recordings, releases and reviews. Each is a table on the one answer reader and fills
// its record of MsAnswers, ten items a page.
#pragma once

#include <QString>
#include <cstdint>

#include "musicstory/ms_answer.h"

namespace Lib_MusicStory {

// The album detail tabs, by their index on the strip.
enum class AlbumTab : int16_t {
    Pictures = 0,
    Artists = 1,
    Recordings = 2,
    Releases = 3,
    Reviews = 4,
};
inline constexpr int kAlbumTabCount = 5;

// The record the tab's reader fills; null for an index outside the strip.
MusicStoryAnswer* AlbumAnswer(AlbumTab tab);

// Reads one answer page of the tab into its record (see ReadAnswer for errOut); an index outside
// the strip reads nothing. Every read empties the record first, so it holds the last page only;
// page is not looked at. The recordings keep only the items that carry an ISRC.
void ReadAlbumAnswer(AlbumTab tab, const QString& path, int16_t page, bool& errOut);

// The same readers under their own names.
void LectureFichierXMLRequete_02_Albums_00_Images(const QString& path, int16_t page, bool& errOut);
void LectureFichierXMLRequete_02_Albums_01_Artistes(const QString& path, int16_t page,
                                                    bool& errOut);
void LectureFichierXMLRequete_02_Albums_02_Recordings(const QString& path, int16_t page,
                                                      bool& errOut);
void LectureFichierXMLRequete_02_Albums_03_Releases(const QString& path, int16_t page,
                                                    bool& errOut);
void LectureFichierXMLRequete_02_Albums_04_Reviews(const QString& path, int16_t page, bool& errOut);

}  // namespace Lib_MusicStory
