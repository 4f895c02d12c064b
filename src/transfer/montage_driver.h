// The montage driver: makes one sound file out of up to four station sounds by starting the
// montage program, speaking the montage dialogue with it over UDP from the options dialog's first
// active receive row, and checking the file it saved. MonterSonMP3 and the timings are in
// montage_driver.cpp; the program's start and stop (Kill_Application among them),
// montage_program.h.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Montage {

// The caption of the montage program's window, the name the log gives the program.
inline const QString kMontageTitle = QStringLiteral("Ondivox Web: Montage");
// The level argument that gives track 3 its stored level too.
inline constexpr float kStoredLevel = -9999.0f;

// Mixes song (track 2), opening (track 0), second (track 1) and bed (track 3), each a sound code,
// blank for no track, into a file of the podcast work folder's "Montage\" with that frequency
// (Hz), bit rate (bit/s) and sound type. Track 3 gets level negated (kStoredLevel: its own).
// Returns the file's path, or an empty text when no confirmed file was made. failed is set (never
// cleared) when the montage failed and may be tried again.
QString MonterSonMP3(const QString& song, const QString& opening, const QString& second,
                     const QString& bed, int32_t frequency, int32_t bitRate,
                     const QString& soundType, float level, bool& failed);

// The bounds of the driver's waits, in milliseconds.
struct MontageTimings {
    int32_t AnnounceMs = 30000;
    int32_t LoadMs = 60000;
    int32_t MixMs = 180000;
    int32_t SaveMs = 180000;
    int32_t UnloadMs = 20000;
    // The pause after a load and after the mix, and at the end.
    int32_t PauseMs = 2000;
    // How long a stop signal is given before the next, stronger one.
    int32_t StopRoundMs = 5000;
};
// Test hook: shorter bounds; a default-made record gives the program's own back. Returns the
// bounds replaced.
MontageTimings SetMontageTimings(const MontageTimings& timings);
const MontageTimings& Timings();

// The level as the dialogue writes it: "." for the decimals, none when whole.
QString LevelText(float level);

}  // namespace Lib_Montage
