// The settings folder of this computer and the names of its two INI files (settings and window
// positions), both suffixed by the instance number, and the left/top of the windows that keep
// their place between runs, stored in twips in the positions file's [FrmPos] section.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

// Positions are kept in twips, the unit the suite's files have always used: 15 twips per pixel.
inline constexpr int32_t TwipsPerPixel = 15;
// A design length in twips as whole pixels.
inline constexpr int TwipsToPixels(int twips) {
    return twips / TwipsPerPixel;
}

namespace Lib_Public {

// Computes SettingsFolder, creates it and moves in a settings file left in the Windows folder by
// an earlier version. Callers run it while SettingsFolder is blank.
void NomDossierSettings();

// SettingsFolder + "KX7_Zunder" ["_" + instance] + suffix + extension; computes the folder first
// when needed. suffix: "" (settings file) or "_Positions" (positions file).
QString NomFichierSettings(const QString& suffix, const QString& extension);

// Restores and saves the window's left and top under its objectName(). A non-blank suffix
// becomes "_" + suffix, written back to the caller's variable.
void PositionFeuille(QWidget* window, QString& suffix);
void PositionFeuilleSauvegarde(QWidget* window, QString& suffix);

}  // namespace Lib_Public
