// The label table: a French text for a pair (category, number), such as
// ("Internet", 8) "Fichier" or ("Jour", 1) "Lundi" ("Lun" with option 3). A pair that is no row
// gives "???:<category>:<number>:???".
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

namespace Lib_Public {

// category is compared exactly; option 3 asks for the short form of the rows that have one
// ("Jour" 1 to 7, "Divers04" 0 to 4), any other value for the long form.
QString Libelle_Fra(const QString& category, int32_t number, int16_t option);

}  // namespace Lib_Public

// The language entry point: French is the only language; the arguments go on unchanged.
QString LibelleLangue(const QString& category, int32_t number, int16_t option);

namespace Labels {

// The present date and time of the row ("Divers08", 11); tests install their own source, an
// empty function restores the clock. Returns the source replaced.
std::function<QDateTime()> SetNowSource(std::function<QDateTime()> source);

}  // namespace Labels
