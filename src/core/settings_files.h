// The settings folder of this computer and the names of its two INI files (settings and window
// positions), both suffixed by the instance number. The windows' places in the positions file are
// the shell's (shell/window_positions.h).
#pragma once

#include <QString>
#include <cstdint>

// Positions are kept in twips, the unit the suite's files have always used: 15 twips per pixel.
inline constexpr int32_t TwipsPerPixel = 15;
// A design length in twips as whole pixels.
inline constexpr int TwipsToPixels(int twips) {
    return twips / TwipsPerPixel;
}

namespace Lib_Public {

// Computes SettingsFolder, creates it and moves in a settings file left in the Windows folder by
// an earlier version; the settings and positions files have their whole copies kept from then on.
// Callers run it while SettingsFolder is blank.
void NomDossierSettings();

// SettingsFolder + "KX7_Zunder" ["_" + instance] + suffix + extension; computes the folder first
// when needed. suffix: "" (settings file) or "_Positions" (positions file).
QString NomFichierSettings(const QString& suffix, const QString& extension);

}  // namespace Lib_Public
