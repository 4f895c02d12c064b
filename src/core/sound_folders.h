// Sound folders and sound format: from a sound code to the pieces of its file name (series of its
// prefix, a usable folder number, the folder itself, created once per run) and the extension
// that the zone's sound format file "QZ_PCX.ini" gives.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace Lib_Public {

// The series (0..8) of a sound code's three-letter prefix, matched with case; 0 for any other.
int16_t SerieDeRepertoire(const QString& code);

// The folder index to use for a sound: its own index when the zone has that folder for the
// series, "-" kept as it is, otherwise a folder of the series chosen by the sound's number.
QString CheckDrive(int16_t zone, int16_t series, const QString& index, const QString& soundCode);

// The sound folder of a zone, series and folder number with a trailing backslash, or empty when
// the installation has none; a missing folder is created the first time it is asked for.
QString DetermineDossierSon(int16_t zone, int16_t series, int16_t number);

// The zone's sound file extension with its dot (".mp3", ".wav", ".s44", ".s48"). soundCode and
// other are accepted for the callers' sake and not used.
QString DefaultExtension(int16_t zone, const QString& soundCode, const QString& other);

// The zone's sound frequency in Hz.
int32_t DefaultFrequency(int16_t zone);

// Forgets the checked folders, extensions and frequencies (a new run; tests).
void ResetSoundFolderState();

}  // namespace Lib_Public
