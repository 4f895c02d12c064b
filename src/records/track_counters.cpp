// The counter moves of track_counters.h: a track leaves the counter pairs of the codes the station
// counted it under and joins those of its codes now (none when it is deleted), on the category and
// subject entries of the code tables and on the artists.
#include "records/track_counters.h"

#include <algorithm>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/recordmanager/btrcall.h"
#include "records/track_edit_buffer.h"
#include "state/db_state.h"

namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;
using Lib_Records::TrackCountedCodes;

// Subjects travel as one text of 15 places of 5 characters, 75 in all; place i starts at i * 5.
constexpr int kSubjectPlaces = 15;
constexpr int kCodeWidth = 5;
constexpr int kCountWidth = 4;
constexpr int kDurationWidth = 8;

// A count and a total duration in seconds, as one entry keeps them.
struct CounterPair {
    // Both are 64 bits wide, so taking away or adding a 32-bit track duration has ample room
    // before the floor at 0 is applied.
    int64_t count = 0;
    int64_t duration = 0;
};

// Counters hold digits; anything else reads as 0.
int64_t CounterValue(const QString& text) {
    return int64_t(Lib_Public::Val(text));
}

QString CounterText(int64_t value, int width) {
    return Lib_Public::N2S(double(value), int16_t(width), 0, QStringLiteral("0"));
}

QString Pad(const QString& text, int width) {
    QString fill = QStringLiteral(" ");
    return Lib_Public::Calibre(text, fill, width);
}

// The track leaves the pair: one track and its former duration less, never below 0.
void TakeAway(CounterPair& pair, int32_t duration) {
    // Each half has its own floor: a pair of 1 track and 200 seconds that loses a track of 230
    // seconds becomes 0 and 0, not 0 and -30.
    pair.count = std::max<int64_t>(pair.count - 1, 0);
    pair.duration = std::max<int64_t>(pair.duration - duration, 0);
}

void Add(CounterPair& pair, int32_t duration) {
    pair.count += 1;
    pair.duration += duration;
}

// Writes back the record that the GetEqual just before it found and left in the file's buffer, so
// no other read of that file may come between the two. The raw status is not the answer:
// ChangeWentThrough turns it into one.
bool Update(int16_t base, int16_t station, int16_t fileNo, QString key, const QString& label) {
    const int16_t status =
        Lib_Data_BTrieve::BTRieveStatus(base, Op::Update, key, 0, fileNo, station, label);
    return Lib_Data_BTrieve_2::ChangeWentThrough(status, base, fileNo, key, label);
}
// Reads the code entry of table and code; moves its counter pair and writes it back when found.
// A failed read (other than a missing entry) leaves the entry alone. False when a read or the
// write failed.
template <class Move>
bool MoveCodeEntry(int16_t base, int16_t station, const QString& table, const QString& code,
                   const QString& label, Move&& move) {
    // Key 0 of the code file is the table name followed directly by the code at its full width; an
    // unpadded code would not match the stored key.
    QString key = table + Pad(code, kCodeWidth);
    const int16_t status =
        Lib_Data_BTrieve::BTRieveStatus(base, Op::GetEqual, key, 0, DbFile::Codes, station, label);
    if (status != Status::Ok) {
        // A failed read has been reported by the call.
        return status == Status::KeyNotFound;
    }
    // The image works on the file's shared record buffer, which is how the SetText below reaches
    // the record that Update writes.
    RecordImage entry(CodeRecord::Layout, Db.DbRecordBuffer[DbFile::Codes]);
    QString details = entry.Text(CodeRecord::Data);
    CounterPair pair{CounterValue(details.mid(CodeRecord::kTrackCountIndex, kCountWidth)),
                     CounterValue(details.mid(CodeRecord::kTotalDurationIndex, kDurationWidth))};
    move(pair);
    // The counters sit inside a longer text, so each replacement must have exactly the width it
    // replaces; a shorter or longer one would shift all that follows, the total duration included.
    details.replace(CodeRecord::kTrackCountIndex, kCountWidth,
                    CounterText(pair.count, kCountWidth));
    details.replace(CodeRecord::kTotalDurationIndex, kDurationWidth,
                    CounterText(pair.duration, kDurationWidth));
    entry.SetText(CodeRecord::Data, details);
    return Update(base, station, DbFile::Codes, key, label);
}

// What an artist read that failed other than by a missing artist means to the move.
enum class UnreadArtist { Fails, PassedOver };

// Reads the artist; moves its counter pair, sets whether it has tracks and writes it back. An
// artist the station does not hold is passed over without a word.
template <class Move>
bool MoveArtist(int16_t base, int16_t station, const QString& code, const QString& label,
                UnreadArtist unread, Move&& move) {
    // A track may lack one of its artists; a blank code is a success with nothing read or written.
    if (BlankText::IsBlank(code)) return true;
    QString key = Pad(code, kCodeWidth);
    const int16_t status = Lib_Data_BTrieve::BTRieveStatus(base, Op::GetEqual, key, 0,
                                                           DbFile::Artists, station, label);
    if (status != Status::Ok) {
        // A missing artist is a success in both modes. The mode decides only what other read
        // errors mean: Fails makes them false, PassedOver lets the caller carry on as if the
        // artist were not there.
        return status == Status::KeyNotFound || unread == UnreadArtist::PassedOver;
    }
    RecordImage artist(ArtistRecord::Layout, Db.DbRecordBuffer[DbFile::Artists]);
    CounterPair pair{CounterValue(artist.Text(ArtistRecord::TrackCount)),
                     CounterValue(artist.Text(ArtistRecord::TotalDuration))};
    move(pair);
    artist.SetText(ArtistRecord::TrackCount, CounterText(pair.count, kCountWidth));
    artist.SetText(ArtistRecord::TotalDuration, CounterText(pair.duration, kDurationWidth));
    // Derived from the count after the move, so the two fields stay in step: an artist whose count
    // goes from 1 to 0 turns to "N", and the next track added turns it back to "O".
    artist.SetText(ArtistRecord::HasTracks,
                   pair.count == 0 ? QStringLiteral("N") : QStringLiteral("O"));
    return Update(base, station, DbFile::Artists, key, label);
}

// An artist standing in both places loses the track twice. MoveArtistCounters adds once per place
// too, so the two directions balance.
bool TakeFromArtists(int16_t base, int16_t station, const TrackCountedCodes& before,
                     const QString& label, UnreadArtist unread) {
    bool moved = true;
    for (const QString* code : {&before.MainArtistCode, &before.SecondArtistCode}) {
        // The call stands left of && on purpose: with moved first, a failure on the main artist
        // would skip the second one.
        moved = Lib_Public::TrapStepAnswer(
                    label,
                    [&] {
                        return MoveArtist(
                            base, station, *code, label, unread,
                            [&](CounterPair& pair) { TakeAway(pair, before.PlayDuration); });
                    }) &&
                moved;
    }
    return moved;
}

}  // namespace

namespace Lib_Records {

// The values are matched by position and several are plain texts, so a swapped pair would still
// compile. Keep the order the same here and in CountedAtLastSave.
TrackCountedCodes CountedNow(const TrackEditData& edit) {
    return {edit.MainArtistCode, edit.SecondArtistCode, edit.CategoryCode, edit.Subjects,
            edit.PlayDuration};
}

TrackCountedCodes CountedAtLastSave(const TrackEditData& edit) {
    return {edit.SavedMainArtistCode, edit.SavedSecondArtistCode, edit.SavedCategoryCode,
            edit.SavedSubjects, edit.SavedPlayDuration};
}

// Tells what the station's own copy of the track was counted under, with three outcomes: a record
// found gives its fields, a missing record gives empty codes, and another read error leaves the
// fallback as it came.
TrackCountedCodes StoredCounted(int16_t base, int16_t station, const QString& trackCode,
                                const TrackCountedCodes& fallback, const QString& callerLabel) {
    TrackCountedCodes stored = fallback;
    Lib_Public::TrapStep(callerLabel, [&] {
        QString key = trackCode;
        const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
            base, Op::GetEqual, key, 0, DbFile::Tracks, station, callerLabel);
        if (status == Status::KeyNotFound) {
            // A track the station does not hold was never counted there, so the fallback must not
            // be used: it would take away a track that the counters do not include.
            stored = TrackCountedCodes();
            return;
        }
        if (status != Status::Ok) return;
        const RecordImage track(TrackRecord::Layout, Db.DbRecordBuffer[DbFile::Tracks]);
        stored.MainArtistCode = track.Text(TrackRecord::ArtistCodes, 0);
        stored.SecondArtistCode = track.Text(TrackRecord::ArtistCodes, 1);
        stored.CategoryCode = track.Text(TrackRecord::CategoryCode);
        // Joined in place order, blank places included, because MoveSubjectCounters cuts the text
        // again every 5 characters; dropping or trimming a place would misalign the ones after it.
        stored.Subjects = track.Text(TrackRecord::SubjectCodes, 0);
        for (int i = 1; i < kSubjectPlaces; ++i) {
            stored.Subjects += track.Text(TrackRecord::SubjectCodes, i);
        }
        // The two parts are joined as digits before the conversion, not added: "12" and "34" would
        // read as 1234.
        stored.PlayDuration = int32_t(Lib_Public::Val(track.Text(TrackRecord::PlayDurationHigh) +
                                                      track.Text(TrackRecord::PlayDurationLow)));
    });
    return stored;
}

bool MoveCategoryCounters(int16_t base, int16_t station, const TrackCountedCodes& before,
                          const TrackCountedCodes& now, const QString& callerLabel) {
    return Lib_Public::TrapStepAnswer(callerLabel, [&] {
        const QString table = QStringLiteral("CATEG");
        // A stored code is blank-padded, the edit record's need not be.
        if (Pad(now.CategoryCode, kCodeWidth) != Pad(before.CategoryCode, kCodeWidth)) {
            // Kept in a variable so that the new category gains the track even when the old one
            // could not be changed. Each side uses its own duration: the old entry loses the
            // former one, the new entry gains the current one.
            const bool left =
                MoveCodeEntry(base, station, table, before.CategoryCode, callerLabel,
                              [&](CounterPair& pair) { TakeAway(pair, before.PlayDuration); });
            return MoveCodeEntry(base, station, table, now.CategoryCode, callerLabel,
                                 [&](CounterPair& pair) { Add(pair, now.PlayDuration); }) &&
                   left;
        }
        // Same category and same duration leave nothing to move, so the entry is neither read nor
        // written.
        if (now.PlayDuration == before.PlayDuration) return true;
        return MoveCodeEntry(
            base, station, table, now.CategoryCode, callerLabel, [&](CounterPair& pair) {
                // The track stays, so the count is untouched and the floor applies to the net
                // result: 1000 seconds with a track going from 200 to 230 gives 1030. Taking away
                // and then adding would differ on a low total: 100 gives 130 here, but 230 that
                // way.
                pair.duration =
                    std::max<int64_t>(pair.duration - before.PlayDuration + now.PlayDuration, 0);
            });
    });
}

// Does not compare the two lists: a subject that stays is taken away and added again, which leaves
// its count as it was unless it stood at 0, and brings its duration up to date.
bool MoveSubjectCounters(int16_t base, int16_t station, const TrackCountedCodes& before,
                         const TrackCountedCodes& now, const QString& callerLabel) {
    const QString table = QStringLiteral("THEME");
    bool moved = true;
    for (int i = 0; i < kSubjectPlaces; ++i) {
        // Past the end of a shorter text mid gives an empty place, so an empty Subjects makes the
        // loop do nothing.
        const QString place = before.Subjects.mid(i * kCodeWidth, kCodeWidth);
        if (BlankText::IsBlank(place)) continue;
        moved = Lib_Public::TrapStepAnswer(
                    callerLabel,
                    [&] {
                        return MoveCodeEntry(
                            base, station, table, place, callerLabel,
                            [&](CounterPair& pair) { TakeAway(pair, before.PlayDuration); });
                    }) &&
                moved;
    }
    // Starts only after all the former places are done, so a subject that merely changed place is
    // first released and then counted again.
    for (int i = 0; i < kSubjectPlaces; ++i) {
        const QString place = now.Subjects.mid(i * kCodeWidth, kCodeWidth);
        if (BlankText::IsBlank(place)) continue;
        moved =
            Lib_Public::TrapStepAnswer(
                callerLabel,
                [&] {
                    return MoveCodeEntry(base, station, table, place, callerLabel,
                                         [&](CounterPair& pair) { Add(pair, now.PlayDuration); });
                }) &&
            moved;
    }
    return moved;
}

bool MoveArtistCounters(int16_t base, int16_t station, const TrackCountedCodes& before,
                        const TrackCountedCodes& now, const QString& callerLabel) {
    // Taking comes first, with the former duration. An artist that stays is thus written twice,
    // and one with this single track passes through "N" before the loop below sets "O" again.
    bool moved = TakeFromArtists(base, station, before, callerLabel, UnreadArtist::Fails);
    for (const QString* code : {&now.MainArtistCode, &now.SecondArtistCode}) {
        moved = Lib_Public::TrapStepAnswer(
                    callerLabel,
                    [&] {
                        return MoveArtist(base, station, *code, callerLabel, UnreadArtist::Fails,
                                          [&](CounterPair& pair) { Add(pair, now.PlayDuration); });
                    }) &&
                moved;
    }
    return moved;
}

bool TakeCategoryCounters(int16_t base, int16_t station, const TrackCountedCodes& counted,
                          const QString& callerLabel) {
    return Lib_Public::TrapStepAnswer(callerLabel, [&] {
        // Goes straight to the entry instead of calling MoveCategoryCounters with empty codes,
        // which would go on to look up a blank category and add a track to it if found.
        return MoveCodeEntry(base, station, QStringLiteral("CATEG"), counted.CategoryCode,
                             callerLabel,
                             [&](CounterPair& pair) { TakeAway(pair, counted.PlayDuration); });
    });
}

bool TakeSubjectCounters(int16_t base, int16_t station, const TrackCountedCodes& counted,
                         const QString& callerLabel) {
    // With nothing in the second list, the adding loop finds only blank places and just the taking
    // remains.
    return MoveSubjectCounters(base, station, counted, TrackCountedCodes(), callerLabel);
}

bool TakeArtistCounters(int16_t base, int16_t station, const TrackCountedCodes& counted,
                        const QString& callerLabel) {
    // An artist that cannot be read does not turn the answer false here, unlike in
    // MoveArtistCounters; a write that fails still does.
    return TakeFromArtists(base, station, counted, callerLabel, UnreadArtist::PassedOver);
}

}  // namespace Lib_Records
