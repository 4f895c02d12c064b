// The usage counters a track moves when it is saved or deleted: each category and subject entry of
// the code tables (file 21) and each artist (file 20) of a station keeps the number of its tracks
// and their total play duration. They are never recounted, only moved by the difference between
// what the station counted for the track and what the track is now.
#pragma once

#include <QString>
#include <cstdint>

struct TrackEditData;

namespace Lib_Records {

// The procedure the database calls below report under when the caller names none: the track save.
inline const QString kTrackSaveLabel =
    QStringLiteral("Lib_MusicStory:CommandButton_01_Sauvegarder_01_Action_01_Morceau");

// The codes and duration of a track that the counters follow.
struct TrackCountedCodes {
    QString MainArtistCode;
    QString SecondArtistCode;
    QString CategoryCode;
    QString Subjects;  // fifteen 5-character codes
    int32_t PlayDuration = 0;
};

// The track as it is now in the edit record.
TrackCountedCodes CountedNow(const TrackEditData& edit);
// The edit record's snapshot: what was saved last, on whichever stations that save wrote.
TrackCountedCodes CountedAtLastSave(const TrackEditData& edit);

// What a station counts for the track: the codes and duration of its stored track record (file
// 22). The track save reads it on each station before it writes the track record there, and
// passes it as before to the three moves below: the edit record's snapshot tells what the last
// save wrote, which need not be what this station holds (a save on one station only, a station
// added since). The read uses the file's record buffer. A track that the station does not hold is
// counted nowhere there: blank codes and no duration. When the read fails, fallback (the edit
// record's snapshot, as a rule) stands in for the stored track.
TrackCountedCodes StoredCounted(int16_t base, int16_t station, const QString& trackCode,
                                const TrackCountedCodes& fallback,
                                const QString& callerLabel = kTrackSaveLabel);

// The counter moves of one station, from before (what the station counted for the track: its
// stored track, see StoredCounted) to now. Categories: nothing happens when neither the category
// nor the duration changed. Subjects and artists: the track leaves every code of before and joins
// every code of now. A code without an entry on the station is passed over. Each answers false
// when a read or a write failed (reported by the database call), having moved what it could.
bool MoveCategoryCounters(int16_t base, int16_t station, const TrackCountedCodes& before,
                          const TrackCountedCodes& now,
                          const QString& callerLabel = kTrackSaveLabel);
bool MoveSubjectCounters(int16_t base, int16_t station, const TrackCountedCodes& before,
                         const TrackCountedCodes& now,
                         const QString& callerLabel = kTrackSaveLabel);
bool MoveArtistCounters(int16_t base, int16_t station, const TrackCountedCodes& before,
                        const TrackCountedCodes& now, const QString& callerLabel = kTrackSaveLabel);

// The delete's moves on one station: the track leaves the category, the subjects and the artists
// the station counts it under (its stored track, see StoredCounted) and joins none. The category
// is its own entry, a blank one as well; a blank subject or artist place names nothing. An artist
// the station cannot read keeps its counters without failing the step (the database call has
// reported its read). Each answers false when a code entry could not be read or a write failed.
bool TakeCategoryCounters(int16_t base, int16_t station, const TrackCountedCodes& counted,
                          const QString& callerLabel);
bool TakeSubjectCounters(int16_t base, int16_t station, const TrackCountedCodes& counted,
                         const QString& callerLabel);
bool TakeArtistCounters(int16_t base, int16_t station, const TrackCountedCodes& counted,
                        const QString& callerLabel);

}  // namespace Lib_Records
