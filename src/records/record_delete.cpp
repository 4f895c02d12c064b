// The delete command of record_delete.h and its check that no track or clock template of any
// station still uses the artist. Every scan is a bounded key-range walk; a read that fails
// refuses the delete rather than letting an artist go while something may still use it.
#include "records/record_delete.h"

#include <optional>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/recordmanager/btrcall.h"
#include "records/artist_delete.h"
#include "records/artist_edit_buffer.h"
#include "records/artist_sheet.h"
#include "records/music_trees.h"
#include "records/record_commands.h"
#include "records/track_delete.h"
#include "records/track_edit_buffer.h"
#include "records/track_sheet.h"
#include "shell/please_wait.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "state/site_state.h"
#include "system/ticks.h"

namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;
using Lib_Data_BTrieve::KeyRange;

const QString kDeleteLabel = QStringLiteral("Lib_MusicStory:CommandButton_01_Supprimer");
const QString kCheckLabel =
    QStringLiteral("Lib_MusicStory:CommandButton_01_Supprimer_00_Verification");
const QString kActionLabel = QStringLiteral("Lib_MusicStory:CommandButton_01_Supprimer_01_Action");
const QString kTrackActionLabel =
    QStringLiteral("Lib_MusicStory:CommandButton_01_Supprimer_01_Action_01_Morceau");

constexpr int16_t kArtist = 0;
constexpr int16_t kTrack = 1;
// Artist codes are compared and looked up at this full width, blanks included; a code of five
// blanks means the artist has not been stored yet.
constexpr int kArtistCodeWidth = 5;
// Five characters of "ARTIS" plus the five of an artist code: the part of a criterion key that all
// the criteria on one artist share.
constexpr int kCriterionPrefixWidth = 10;
// What follows the prefix in a criterion key. The scan leaves it open by filling it with the
// lowest and then the highest character, which gives bounds of 20 characters.
constexpr int kCriterionTailWidth = 10;
constexpr int kClockKeyWidth = 8;
constexpr int16_t kMainArtistKey = 1;  // file 22's key on the main artist's code

const QString kBreak = QStringLiteral("\r\n\r\n");
// The opening quote ends this text and the closing quote starts each reason below, so the artist's
// name must be placed between the two with nothing added.
const QString kInUseStart = QStringLiteral("Vous ne pouvez pas supprimer l'artiste '");
const QString kTracksReason = QStringLiteral("' car il reste des morceaux qui y sont affectés:");
const QString kClocksReason = QStringLiteral("' car il appartient à des horloges:");
QString DeleteQuestion(const QString& lib) {
    return QStringLiteral("Voulez-vous supprimer la fiche '") + lib + QStringLiteral("' ?");
}

MsgBox::Answer Box(const QString& text, MsgBox::Buttons buttons, MsgBox::Icon icon) {
    return Lib_Public::ShowMessageBox(text, buttons, icon, Program.Caption);
}

// Brings a code to the width of its key field. Key bounds and code comparisons both go through
// here, so that a shorter text and a stored code meet at the same length.
QString Pad(const QString& text, int width) {
    QString fill = QStringLiteral(" ");
    return Lib_Public::Calibre(text, fill, width);
}

// The base is checked before it is used as an index; one outside the list has no stations, so a
// loop starting at station 1 makes no pass.
int16_t StationCountOf(int16_t base) {
    if (base < 0 || base >= int16_t(Site.Bases.size())) return 0;
    return Site.Bases[size_t(base)].StationCount;
}

// Stations are numbered from 1 and the list from 0, so station 3 reads Stations[2]. A base or
// station out of range gives an empty text, and the message is then shown without a station name.
QString StationLabel(int16_t base, int16_t station) {
    if (base < 0 || base >= int16_t(Site.Bases.size()) || station < 1 ||
        station > int16_t(Site.Bases[size_t(base)].Stations.size())) {
        return {};
    }
    return Site.Bases[size_t(base)].Stations[size_t(station - 1)].Label;
}

// Statuses a read may end with and still have answered.
bool Answered(int16_t status) {
    // Key not found and end of file are how a walk normally runs out of records, so they count as
    // an answer; any other status leaves it unknown whether something was missed.
    return status == Status::Ok || status == Status::KeyNotFound || status == Status::EndOfFile;
}

// What a scan of one station found: nothing, a user (named), or a read that failed.
struct Use {
    // Also set by the check when the scan itself is trapped, not just when a read returns a bad
    // status.
    bool failed = false;
    std::optional<QString> user;
    // Either outcome refuses the delete: a failed scan proves nothing about the artist being free.
    bool Blocks() const { return failed || user.has_value(); }
};

// The walk of a range that also tells a read that failed (the walk ends on it).
bool WalkAnswered(const KeyRange& range, const std::function<bool(const QString&)>& visit) {
    // Keeps apart the two ways a walk can end: the visitor asked to stop, or the walk ran out or
    // failed. An empty range never calls the visitor, so the flag stays false and the status
    // decides.
    bool visitStopped = false;
    Lib_Data_BTrieve::WalkKeyRange(range, [&](const QString& key) {
        visitStopped = !visit(key);
        return !visitStopped;
    });
    // After a stop asked by the visitor the status is not consulted: the visitor has already noted
    // what it found, or its own failed read, in its Use.
    return visitStopped || Answered(Db.DbStatus);
}

// The name of the track in file 22's record buffer.
QString TrackName() {
    // The buffer must still hold the track just read, so the name is taken inside the visitor,
    // before another read of that file replaces it.
    RecordImage track(TrackRecord::Layout, Db.DbRecordBuffer[DbFile::Tracks]);
    const QString title = BlankText::Trim(track.Text(TrackRecord::Title));
    // A track without a title is still named to the user, by its code.
    if (title.isEmpty()) return QStringLiteral("Morceau: ") + track.Text(TrackRecord::Code);
    return Lib_Public::TitreDuMorceau(title, track.Text(TrackRecord::Version), true, false);
}

// A track of the station that uses the artist: through an artist criterion that points to a
// stored track, or as its main artist.
Use TrackUsing(int16_t base, int16_t station, const QString& id) {
    Use use;
    // For the code 00012 the prefix is "ARTIS00012", already 10 characters; the bounds below then
    // take in every key that starts with it and no key of artist 00013.
    const QString prefix = Pad(QStringLiteral("ARTIS") + id, kCriterionPrefixWidth);
    const KeyRange criteria{.base = base,
                            .station = station,
                            .fileNo = DbFile::TrackKeys,
                            .keyNo = 0,
                            .low = prefix + QString(kCriterionTailWidth, QChar(0)),
                            .high = prefix + QString(kCriterionTailWidth, QChar(0xFF)),
                            .label = kCheckLabel};
    const bool answered = WalkAnswered(criteria, [&](const QString&) {
        QString trackCode =
            RecordImage(TrackKeyRecord::Layout, Db.DbRecordBuffer[DbFile::TrackKeys])
                .Text(TrackKeyRecord::TrackCode);
        // The criterion only names a track; this read of the track file tells whether that track
        // is still stored, and fills the buffer TrackName reads.
        const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
            base, Op::GetEqual, trackCode, 0, DbFile::Tracks, station, kCheckLabel);
        if (status == Status::Ok) {
            use.user = TrackName();
            // One user is enough to refuse, so the walk ends at the first.
            return false;
        }
        // A criterion whose track is gone does not hold the artist.
        use.failed = status != Status::KeyNotFound;
        // A missing track moves on to the next criterion; any other status ends the walk with the
        // failure noted.
        return !use.failed;
    });
    // Covers the walk's own reads. A failure inside the visitor counts as a stop, and is already
    // in use.failed.
    if (!answered) use.failed = true;
    // The second walk runs only when the first neither found a track nor failed.
    if (use.Blocks()) return use;

    // Low and high bounds are the same padded code, so this walk visits just the tracks whose main
    // artist is exactly this one.
    const QString code = Pad(id, kArtistCodeWidth);
    const KeyRange mainArtist{.base = base,
                              .station = station,
                              .fileNo = DbFile::Tracks,
                              .keyNo = kMainArtistKey,
                              .low = code,
                              .high = code,
                              .label = kCheckLabel};
    // The visitor stops at its first track, so a false answer here means that the walk failed
    // before reaching one.
    if (!WalkAnswered(mainArtist, [&](const QString&) {
            use.user = TrackName();
            return false;
        })) {
        use.failed = true;
    }
    return use;
}

// A clock template line of the station that plays the artist, in a clock that exists.
Use ClockUsing(int16_t base, int16_t station, const QString& id) {
    Use use;
    // The bounds run from the lowest to the highest key, so the whole template file is walked and
    // the artist is looked for in the fields of each line.
    const KeyRange lines{.base = base,
                         .station = station,
                         .fileNo = ClockTemplateRecord::Layout.fileNo,
                         .keyNo = 0,
                         .low = QString(kClockKeyWidth, QChar(0)),
                         .high = QString(kClockKeyWidth, QChar(0xFF)),
                         .label = kCheckLabel};
    const bool answered = WalkAnswered(lines, [&](const QString&) {
        RecordImage line(ClockTemplateRecord::Layout,
                         Db.DbRecordBuffer[ClockTemplateRecord::Layout.fileNo]);
        // Holds the criterion and the code together: "ARTIS00012" splits into "ARTIS" and 00012.
        const QString value = line.Text(ClockTemplateRecord::SelectionValue);
        // The line must be a music element chosen by artist, and its value must itself start with
        // "ARTIS" before the rest is read as a code. Both codes are padded alike, so a value
        // stored without its trailing blanks can still match.
        const bool playsArtist =
            line.Text(ClockTemplateRecord::ElementFamily) == QLatin1String("Son") &&
            line.Text(ClockTemplateRecord::ElementSubKind) == QLatin1String("Mus") &&
            line.Text(ClockTemplateRecord::SelectionKind).left(5) == QLatin1String("ARTIS") &&
            value.left(5) == QLatin1String("ARTIS") &&
            Pad(value.mid(5), kArtistCodeWidth) == Pad(id, kArtistCodeWidth);
        if (playsArtist) {
            const QString clock = line.Text(ClockTemplateRecord::ClockCode);
            // Clocks are looked up in the codes file under "HORLO" followed by the clock's code.
            QString key = QStringLiteral("HORLO") + clock;
            const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
                base, Op::GetEqual, key, 0, DbFile::Codes, station, kCheckLabel);
            if (status == Status::Ok) {
                const QString label = BlankText::Trim(
                    RecordImage(CodeRecord::Layout, Db.DbRecordBuffer[DbFile::Codes])
                        .Text(CodeRecord::Label));
                // A clock with a blank label is named by its code, so that the user can still find
                // it.
                use.user = label.isEmpty() ? QStringLiteral("Horloge: ") + clock : label;
                return false;
            }
            // A line whose clock has no code record does not hold the artist.
            if (status != Status::KeyNotFound) {
                // Whether the clock exists is unknown here, so the artist is kept.
                use.failed = true;
                return false;
            }
        }
        // Every line of every station is read: the window stays alive meanwhile.
        Lib_Systeme::PumpPending();
        // Reached by lines that do not play the artist and by those whose clock no longer exists;
        // the walk goes on to the next line.
        return true;
    });
    if (!answered) use.failed = true;
    return use;
}

void TellInUse(const QString& lib, const QString& reason, const QString& station,
               const QString& user) {
    Box(kInUseStart + lib + reason + kBreak + QStringLiteral("Station: ") + station + kBreak +
            QStringLiteral("Titre: ") + user,
        MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation);
}

// Cancel is set before the user is told, so that a failure while telling still refuses.
bool Refused(const Use& use, int16_t base, int16_t station, const QString& lib,
             const QString& reason, bool& Cancel) {
    if (!use.Blocks()) return false;
    Cancel = true;
    // A named user is shown in a box; a failure without one is only logged here, since there is no
    // title to show.
    if (use.user) {
        Lib_Public::TrapStep(
            kCheckLabel, [&] { TellInUse(lib, reason, StationLabel(base, station), *use.user); });
    } else {
        Lib_Public::TraceLog(base, -1, -1,
                             QStringLiteral("Err: Artist delete refused, a read failed: ") + lib);
    }
    return true;
}

}  // namespace

namespace Lib_MusicStory {

// Runs in a fixed order: confirm, check for uses, delete, then clear the edit record and rebuild
// the sheet. Cancel ends false only when the record was deleted; the screen steps after that are
// trapped one by one and do not change it.
void CommandButton_01_Supprimer(Lib_Records::RecordView& view, int16_t NoBase, int16_t NoStation,
                                int16_t Kind, bool& Cancel) {
    Lib_Public::EntryTrace(kDeleteLabel);
    Cancel = false;
    QString id;
    QString lib;
    DetermineIdLib(Kind, id, lib);
    // A new or duplicated record has a code made of blanks until it is saved, so there is nothing
    // stored to delete. A kind other than artist or track leaves the code empty and ends here too.
    if (BlankText::IsBlank(id)) {
        Lib_Public::TrapStep(kDeleteLabel, [] {
            Box(QStringLiteral("Vous n'avez pas sélectionné de ligne"), MsgBox::Buttons::Ok,
                MsgBox::Icon::Critical);
        });
        Cancel = true;
        return;
    }
    // Starts at No, so that a question that fails to show is not taken for consent.
    MsgBox::Answer answer = MsgBox::Answer::No;
    Lib_Public::TrapStep(kDeleteLabel, [&] {
        answer = Box(DeleteQuestion(lib), MsgBox::Buttons::YesNo, MsgBox::Icon::Question);
    });
    if (answer != MsgBox::Answer::Yes) {
        Cancel = true;
        return;
    }
    // Must come before the delete: the action below does not check for uses itself.
    CommandButton_01_Supprimer_00_Verification(NoBase, NoStation, Kind, id, lib, Cancel);
    // A delete that did not go through leaves the record to be deleted again.
    if (!Cancel && !CommandButton_01_Supprimer_01_Action(view, NoBase, NoStation, Kind)) {
        Cancel = true;
    }
    if (Cancel) return;
    // Uses the copy of the code taken at the start, and runs only once the track is really gone.
    if (Kind == kTrack)
        Lib_Public::TrapStep(kDeleteLabel, [&] { Lib_Records::RemoveTitle(view, id); });

    Lib_Public::TrapStep(kDeleteLabel, [] { Lib_Main::AfficherFrmMsg(-1, kDeleteLabel); });
    Lib_Public::TrapStep(kDeleteLabel, [&] {
        // The edit record is emptied before the sheet is rebuilt; in the other order the sheet
        // would be built from the deleted record.
        Lib_PropertyGrid::InitStructureData(-1, Kind);
        // The track's clearing is not part of the sheet's step: a deleted track must not stay
        // on the sheet as if it were still stored.
        if (Kind == kTrack) Lib_Records::ClearTrack(TrackEditBuffer);
    });
    Lib_Public::TrapStep(kDeleteLabel, [&] {
        if (Kind == kArtist) Lib_PropertyGrid::InitGeneralPropertyGridMuSique_02_Artiste(view);
        if (Kind == kTrack) Lib_PropertyGrid::InitGeneralPropertyGridMuSique_01_Morceau(view);
    });
    // Kept in its own step, so that an error while clearing or rebuilding does not leave the wait
    // window open.
    Lib_Public::TrapStep(kDeleteLabel, [] { Lib_Main::AfficherFrmMsg(0, kDeleteLabel); });
}

// Looks at every station of the base, whichever one the panel is on, first for tracks and then for
// clocks. It stops at the first refusal: with three stations and a track found on the second, the
// third is not scanned and no clock is read.
void CommandButton_01_Supprimer_00_Verification(int16_t NoBase, int16_t /*NoStation*/, int16_t Kind,
                                                const QString& Id, const QString& Lib,
                                                bool& Cancel) {
    Lib_Public::EntryTrace(kCheckLabel);
    Cancel = false;
    // Only artists are checked; another kind passes with Cancel left false.
    if (Kind != kArtist) return;
    const int16_t stations = StationCountOf(NoBase);
    for (int16_t station = 1; station <= stations; ++station) {
        Use use;
        if (!Lib_Public::TrapStep(kCheckLabel, [&] { use = TrackUsing(NoBase, station, Id); })) {
            // A trapped scan leaves use empty, which would read as "nothing found"; marking it
            // failed refuses the delete instead.
            use.failed = true;
        }
        // Returning is fine here because the wait window is not open yet.
        if (Refused(use, NoBase, station, Lib, kTracksReason, Cancel)) return;
    }
    // The window is shown for the clock pass only, which reads whole files where the track pass
    // walks just the artist's keys.
    Lib_Public::TrapStep(kCheckLabel, [] { Lib_Main::AfficherFrmMsg(-1, kCheckLabel); });
    for (int16_t station = 1; station <= stations; ++station) {
        Use use;
        if (!Lib_Public::TrapStep(kCheckLabel, [&] { use = ClockUsing(NoBase, station, Id); })) {
            use.failed = true;
        }
        // Leaves the loop rather than the method, so that the wait window is closed below.
        if (Refused(use, NoBase, station, Lib, kClocksReason, Cancel)) break;
    }
    Lib_Public::TrapStep(kCheckLabel, [] { Lib_Main::AfficherFrmMsg(0, kCheckLabel); });
}

// Asks and checks nothing; the caller must have done both. The code is read from the edit record,
// which must still hold the record the user confirmed and is cleared only after this returns.
bool CommandButton_01_Supprimer_01_Action(Lib_Records::RecordView& view, int16_t NoBase,
                                          int16_t /*NoStation*/, int16_t Kind) {
    Lib_Public::EntryTrace(kActionLabel);
    Lib_Public::TrapStep(kActionLabel, [] { Lib_Main::AfficherFrmMsg(-1, kActionLabel); });
    const bool deleted = Lib_Public::TrapStepAnswer(kActionLabel, [&] {
        if (Kind == kArtist) {
            return CommandButton_01_Supprimer_01_Action_02_Artiste(
                       view, NoBase, ArtistEditBuffer.Code, kActionLabel) == ArtistDeleteResult::Ok;
        }
        if (Kind == kTrack) {
            return CommandButton_01_Supprimer_01_Action_01_Morceau(NoBase, TrackEditBuffer.Code);
        }
        // Another kind deletes nothing and must not be reported as deleted.
        return false;
    });
    Lib_Public::TrapStep(kActionLabel, [] { Lib_Main::AfficherFrmMsg(0, kActionLabel); });
    return deleted;
}

// Any result but Ok answers false, which the delete command turns into Cancel, leaving the track
// on the sheet.
bool CommandButton_01_Supprimer_01_Action_01_Morceau(int16_t NoBase, const QString& trackCode) {
    Lib_Public::EntryTrace(kTrackActionLabel);
    bool result = false;
    return SupprimeMorceau(NoBase, trackCode, result) == TrackDeleteResult::Ok;
}

}  // namespace Lib_MusicStory
