// Where each track goes in the mix: the opening sound (track 0) at 0, the song (track 2) at the
// opening's next-song point, the bed (track 3) under the song up to the song's next-song point,
// and the following sound (track 1) from that point, early by its own fade-in. Pure arithmetic,
// apart from the editors, so the rule can be proved on its own.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// One track's record: what its load command said, and the duration its editor measured.
struct PisteMontage {
    QString SoundFile;  // emptied when a load is refused
    int32_t Duration = 0;
    int32_t FadeInPos = 0;
    int32_t FadeInLen = 0;
    int32_t IntroPos = 0;  // kept with the track; the rule does not use it
    int32_t FadeOutPos = 0;
    int32_t FadeOutLen = 0;
    int32_t NextSongPos = 0;
    float LevelDb = 0;
};

using PistesMontage = std::array<PisteMontage, 4>;

// The placement's numbers, in ms of the mix or of a track's sound.
struct MixPlan {
    int32_t SongOffset = 0;
    // The song's fade-in to fade-out end, set as its selection before its range is read.
    bool SongSelection = false;
    int32_t SongStart = 0;
    int32_t SongEnd = 0;
    int32_t NextSong = 0;
    QStringList NextSongLines;  // the "Song: StartNextSong: " log lines, in order
    bool Bed = false;           // track 3 is laid under the song
    int32_t BedStart = 0;
    int32_t BedEnd = 0;
    float BedVolume = 0;  // percent
    double BedLevelDb = 0;
    int32_t FollowingOffset = 0;  // track 1's place
};

namespace Lib_Zunder_Montage {

// editorDurations: each track editor's sound duration (0: no sound). bedLevel: the bed's
// attenuation in percent points.
MixPlan PlanMix(const PistesMontage& pistes, const std::array<int32_t, 4>& editorDurations,
                float bedLevel);

// A track's mix volume in percent for its level: 100 at 0 dB, no bounds.
float VolumeOfLevel(float levelDb);

// A volume in percent as the dB the log shows: 20 times its base-10 logarithm of volume / 100,
// that logarithm rounded to one decimal place.
double LevelOfVolume(double volumePercent);

// A number as the log writes it: plain decimal, "." as separator.
QString NumberText(double value);

}  // namespace Lib_Zunder_Montage
