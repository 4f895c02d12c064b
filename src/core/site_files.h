// The site's INI files: the site configuration INI "KX7_Config.ini" (bases and their configuration
// folders) and each base's site file "KX7_Systeme.ini", with the table of the bases'
// configuration folders and the procedures that find these files and folders.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace Lib_Site {

// The tables' sizes: bases of a site, stations of a base.
inline constexpr int16_t MaxBases = 20;
inline constexpr int16_t MaxStations = 10;

// The base site file of base index noBase: its configuration folder (filled and created on first
// use) followed by "KX7_Systeme.ini".
QString DetermineFichierSysteme(int16_t noBase);

// Sets ConfigIniPath and fills the configuration folder of base index noBase, or of every base
// of the site for -1, creating the folders.
void InitGeneralPath(int16_t noBase);

// The section of a base site file that describes base number baseNumber: "Base_<NN>", or
// "Base_01" when the file has no such section (a base reduced to the site's only base). The
// station, sound-folder and settings sections carry the same prefix.
QString BaseSection(const QString& systemFile, int16_t baseNumber);

// The number a text begins with, rounded to the nearest 16-bit integer (halves to even); throws
// std::overflow_error beyond 16 bits.
int16_t NumericInt16(const QString& text);

// count capped at the table's size maximum; a count above it is logged under what (the key that
// gave it).
int16_t ClampToTable(int16_t count, int16_t maximum, const QString& what);

}  // namespace Lib_Site

namespace Lib_Public {

// The configuration folder of base number noBase (from 1) in the site configuration INI.
QString DetermineDossierConfig_Bases_Dossier(const QString& iniFile, int16_t noBase);
// The number of bases under [Sites] NbBase (default 1, no bounds).
int16_t DetermineDossierConfig_Bases_Nombre(const QString& iniFile);
// The configuration folder of the base in use; base number noBase serves for the fallback only.
QString DetermineDossierConfig_Fichier(const QString& iniFile, int16_t noBase);

}  // namespace Lib_Public
