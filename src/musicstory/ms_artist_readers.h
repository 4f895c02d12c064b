// The readers of an artist's detail answers, one per tab of the artist detail strip: biographies,
// albums, tracks, news, press, pictures, videos, social networks and shops. Each is a table on
// the one answer reader and fills its record of MsAnswers.
#pragma once

#include <QString>
#include <cstdint>

#include "musicstory/ms_answer.h"

namespace Lib_MusicStory {

// The artist detail tabs, by their index on the strip.
enum class ArtistTab : int16_t {
    Biography = 0,
    Albums = 1,
    Tracks = 2,
    News = 3,
    Informations = 4,
    Pictures = 5,
    Videos = 6,
    Social = 7,
    Shops = 8,
};
inline constexpr int kArtistTabCount = 9;

// The record the tab's reader fills; null for an index outside the strip.
MusicStoryAnswer* ArtistAnswer(ArtistTab tab);

// Reads one answer page of the tab into its record (see ReadAnswer for errOut); an index outside
// the strip reads nothing. page: the page
// number; for the social networks and shops, the network's or shop's ordinal from 1, the first
// one emptying the record's items.
void ReadArtistAnswer(ArtistTab tab, const QString& path, int16_t page, bool& errOut);

// The same readers under their own names.
void LectureFichierXMLRequete_01_Biographie(const QString& path, int16_t page, bool& errOut);
void LectureFichierXMLRequete_02_Albums(const QString& path, int16_t page, bool& errOut);
void LectureFichierXMLRequete_03_Titres(const QString& path, int16_t page, bool& errOut);
void LectureFichierXMLRequete_04_News(const QString& path, int16_t page, bool& errOut);
void LectureFichierXMLRequete_05_Informations(const QString& path, int16_t page, bool& errOut);
void LectureFichierXMLRequete_06_Images(const QString& path, int16_t page, bool& errOut);
void LectureFichierXMLRequete_07_Videos(const QString& path, int16_t page, bool& errOut);
void LectureFichierXMLRequete_08_ReseauxSociaux(const QString& path, int16_t page, bool& errOut);
void LectureFichierXMLRequete_09_ReseauxCommerciaux(const QString& path, int16_t page,
                                                    bool& errOut);

}  // namespace Lib_MusicStory
