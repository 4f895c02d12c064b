// The placement rule's arithmetic.
#include "montage/placement.h"

#include <cmath>
#include <cstdint>

#include "core/small_helpers.h"

namespace Lib_Zunder_Montage {
namespace {

// These indices address both arrays given to PlanMix, so an editor duration and a track record
// with the same index belong to one track.
constexpr int kOpening = 0;
constexpr int kFollowing = 1;
constexpr int kSong = 2;
constexpr int kBed = 3;

// The bed never goes fully silent: the mix items need a volume above 0.
constexpr float kBedFloor = 0.001f;

// Sums of outside values are made in 64 bits and brought back into the 32-bit range.
int32_t Clamp32(int64_t value) {
    // The limits are widened to 64 bits so the comparison happens before the narrowing: 2147483647
    // + 10 stays 2147483647 instead of wrapping to a negative position.
    return int32_t(qBound(int64_t(INT32_MIN), value, int64_t(INT32_MAX)));
}

QString NextSongLine(int32_t nextSong, const QString& why) {
    return QStringLiteral("Song: StartNextSong: ") + QString::number(nextSong) +
           QStringLiteral(" ms") + why;
}

}  // namespace

float VolumeOfLevel(float levelDb) {
    // Amplitude rule, 20 dB per factor of ten: -20 dB gives 10 percent, +20 dB gives 1000.
    return float(100.0 * std::pow(10.0, double(levelDb) / 20.0));
}

double LevelOfVolume(double volumePercent) {
    // Needs a volume above 0, since the logarithm of 0 is minus infinity. Rounding before the
    // multiplication makes the result move in 2 dB steps: 50 percent gives -0.301, then -0.3, so
    // -6 dB.
    const double logarithm = std::log10(volumePercent / 100.0);
    return 20.0 * (std::nearbyint(logarithm * 10.0) / 10.0);
}

QString NumberText(double value) {
    return QString::number(value, 'g', 7);
}

MixPlan PlanMix(const PistesMontage& pistes, const std::array<int32_t, 4>& editorDurations,
                float bedLevel) {
    MixPlan plan;
    const PisteMontage& opening = pistes[kOpening];
    plan.SongOffset = opening.NextSongPos < 1 ? opening.Duration : opening.NextSongPos;

    const PisteMontage& song = pistes[kSong];
    const int32_t fadeOutEnd = Clamp32(int64_t(song.FadeOutPos) + song.FadeOutLen);
    if (fadeOutEnd > 0 && fadeOutEnd < editorDurations[kSong]) {
        plan.SongSelection = true;
        plan.SongStart = song.FadeInPos;
        plan.SongEnd = fadeOutEnd;
    }

    // A next-song point past the end of the fade-out gives way to the fade-out's start: with a
    // fade-out at 180000 lasting 5000, a point at 190000 becomes 180000.
    plan.NextSong = song.NextSongPos > fadeOutEnd ? song.FadeOutPos : song.NextSongPos;
    plan.NextSongLines << NextSongLine(plan.NextSong, {});
    // Below 1 counts as not set. The fallbacks run in order, fade-out end and then the track's
    // duration, and each one tried adds its own log line.
    if (plan.NextSong < 1) {
        plan.NextSong = fadeOutEnd;
        plan.NextSongLines << NextSongLine(plan.NextSong, QStringLiteral(" |FadeOut"));
        if (plan.NextSong < 1) {
            plan.NextSong = song.Duration;
            plan.NextSongLines << NextSongLine(plan.NextSong, QStringLiteral(" |SoundDuration"));
        }
    }

    if (plan.NextSong > 0 && editorDurations[kBed] > 0) {
        plan.Bed = true;
        plan.BedStart = 0;
        plan.BedEnd = qMin(plan.NextSong, editorDurations[kBed]);
        plan.BedVolume = 100.0f - bedLevel;
        // Reached when bedLevel is 100 or more; written as a negation so that NaN takes the floor
        // too. The floor also keeps LevelOfVolume's logarithm finite, at -100 dB.
        if (!(plan.BedVolume > 0)) plan.BedVolume = kBedFloor;
        plan.BedLevelDb = LevelOfVolume(plan.BedVolume);
    }

    plan.FollowingOffset =
        Clamp32(int64_t(plan.SongOffset) + plan.NextSong - int64_t(pistes[kFollowing].FadeInLen));
    Lib_Public::CheckValiditeValeurMin(plan.FollowingOffset, 0);
    return plan;
}

}  // namespace Lib_Zunder_Montage
