// The criteria records of a track (file 29): one record per criterion value (artists, year, tempo,
// quota, voices, authors...), through which the suite's other programs find tracks by criterion.
// The track save rebuilds them on each station it writes.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct TrackEditData;

namespace Lib_MusicStory {

// Writes one criterion record of trackCode: keyText (criterion code and value, 10 characters)
// with the track's title text; the record is updated when the criterion, value and track are
// already on file, else created.
void CommandButton_01_Sauvegarder_01_Action_01_Morceau_Fqdbx29(int16_t base, int16_t station,
                                                               QString trackCode, QString keyText,
                                                               QString title);

}  // namespace Lib_MusicStory

namespace Lib_Records {

inline constexpr int kTrackCriteria = 29;

// The key texts of every criterion of edit, in writing order: entry n - 1 for criterion n (empty
// when the track has no value for it). trackCode decides whether the music-only criteria apply.
std::array<QStringList, kTrackCriteria> TrackCriteriaKeyTexts(const TrackEditData& edit,
                                                              const QString& trackCode);

// The criteria step of the track save on one station: removes the track's old criteria records
// (those of the "BANKS" and "MUR..." kinds, kept up by other programs, stay and only take the new
// title text), then writes one record per current criterion value of edit. trackCode is the
// track's code, titleText its title text; the please-wait text is waitTitle, ":", the station,
// ": 05/10" and, while criterion n is written, ": " and n in two digits.
void RebuildTrackCriteria(int16_t base, int16_t station, const QString& trackCode,
                          const QString& titleText, const QString& waitTitle,
                          const TrackEditData& edit);

}  // namespace Lib_Records
