// The code lists of the artist and track sheets: a packed field of fixed-width codes becomes the
// codes found (the sheet's hidden line) and their labels joined by ", " (its read-only line), each
// code read from the current station's database when the sheet is built.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_PropertyGrid {

// Every member empties ids and labels first. A code is kept in ids exactly as it stands in the
// field; a blank place or a code that is not found is left out of both texts.

// The first count codes of five characters of codes, read in the code table tableName.
void InitGeneralPropertyGridMusique_01_Morceau_IdLib_SujAutComInt(int16_t base, int16_t station,
                                                                  const QString& codes,
                                                                  const QString& tableName,
                                                                  int16_t count, QString& ids,
                                                                  QString& labels);
// Five codes of five characters read in the code table "GROUP".
void InitGeneralPropertyGridMuSique_02_Artiste_Groupes(int16_t base, int16_t station,
                                                       const QString& codes, QString& ids,
                                                       QString& labels);
// One code per character of codes, read in the code table tableName.
void InitGeneralPropertyGridMuSique_04_Horloge_Squelette_IdLib_SVFCN(int16_t base, int16_t station,
                                                                     const QString& codes,
                                                                     const QString& tableName,
                                                                     QString& ids, QString& labels);
// Five artist codes of five characters read in the artists.
void InitGeneralPropertyGridMuSique_02_Artiste_Artistes_Interdits(int16_t base, int16_t station,
                                                                  const QString& codes,
                                                                  QString& ids, QString& labels);
// Five track codes of eight characters read in the tracks; a track with a blank title is listed
// as "Morceau: " and its code.
void InitGeneralPropertyGridMusique_01_Morceau_Morceaux_Interdits(int16_t base, int16_t station,
                                                                  const QString& codes,
                                                                  QString& ids, QString& labels);

}  // namespace Lib_PropertyGrid
