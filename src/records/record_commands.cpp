// The create, save and duplicate commands of record_commands.h. A save that fails leaves the edit
// record, its change flag and its sheet untouched: the user has been told by the failing call,
// and saving again redoes the work.
#include "records/record_commands.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <optional>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/message_box.h"
#include "database/db_call.h"
#include "database/failed_calls.h"
#include "platform/propertygrid/property_grid.h"
#include "records/artist_edit_buffer.h"
#include "records/artist_save.h"
#include "records/artist_sheet.h"
#include "records/music_trees.h"
#include "records/record_view.h"
#include "records/track_duplication.h"
#include "records/track_edit_buffer.h"
#include "records/track_save.h"
#include "records/track_sheet.h"
#include "shell/please_wait.h"
#include "state/musicstory_state.h"
#include "state/program_state.h"
#include "state/site_state.h"

namespace {

using Lib_Records::RecordView;

const QString kCreateLabel = QStringLiteral("Lib_MusicStory:CommandButton_01_Creer");
const QString kSaveLabel = QStringLiteral("Lib_MusicStory:CommandButton_01_Sauvegarder");
const QString kSaveActionLabel =
    QStringLiteral("Lib_MusicStory:CommandButton_01_Sauvegarder_01_Action");
const QString kDuplicateLabel = QStringLiteral("Lib_MusicStory:CommandButton_01_Dupliquer");
const QString kDuplicateActionLabel =
    QStringLiteral("Lib_MusicStory:CommandButton_01_Dupliquer_01_Action");
const QString kIdLibLabel = QStringLiteral("Lib_MusicStory:DetermineIdLib");
const QString kChangedLabel = QStringLiteral("Lib_MusicStory:DetermineChanged");

constexpr int16_t kArtist = 0;
constexpr int16_t kTrack = 1;

MsgBox::Answer Box(const QString& text, MsgBox::Buttons buttons, MsgBox::Icon icon) {
    return Lib_Public::ShowMessageBox(text, buttons, icon, Program.Caption);
}

int16_t StationCountOf(int16_t base) {
    if (base < 0 || base >= int16_t(Site.Bases.size())) return 1;
    return Site.Bases[size_t(base)].StationCount;
}

// A fresh record of the kind: the artist through the sheet's clearing step; the track, which
// that step leaves, cleared here so that a new track never carries the last one's code.
void ClearRecord(int16_t kind) {
    Lib_PropertyGrid::InitStructureData(-1, kind);
    if (kind == kTrack) Lib_Records::ClearTrack(TrackEditBuffer);
}

void RebuildSheet(RecordView& view, int16_t kind) {
    if (kind == kArtist) Lib_PropertyGrid::InitGeneralPropertyGridMuSique_02_Artiste(view);
    if (kind == kTrack) Lib_PropertyGrid::InitGeneralPropertyGridMuSique_01_Morceau(view);
}

// The stations a failed save of a record was to write: its next save goes to them as well, so
// that the stations it missed (a new record is created on every station) get the record too.
struct PendingStations {
    QString code;
    int16_t first = 0;
    int16_t last = -1;
};

PendingStations& Pending(int16_t kind) {
    static std::array<PendingStations, 2> pending;
    return pending[kind == kArtist ? 0 : 1];
}

void WidenToPending(int16_t kind, const QString& code, int16_t& first, int16_t& last) {
    const PendingStations& pending = Pending(kind);
    if (BlankText::IsBlank(code) || pending.code != code) return;
    first = std::min(first, pending.first);
    last = std::max(last, pending.last);
}

void KeepPending(int16_t kind, bool saved, const QString& code, int16_t first, int16_t last) {
    Pending(kind) =
        saved || BlankText::IsBlank(code) ? PendingStations{} : PendingStations{code, first, last};
}

// The stations a save goes to: the panel's one (first and last on entry), or every station when
// the kind's menu is ticked; and those a failed save of the record missed.
void ChooseStations(RecordView& view, int16_t kind, int16_t base, const QString& code,
                    int16_t& first, int16_t& last) {
    if (view.SaveOnAllStations(kind)) {
        first = 1;
        last = StationCountOf(base);
    }
    WidenToPending(kind, code, first, last);
}

// Why a save that did not go through failed, for the log: the first database call that failed
// (also where it showed no report, the program closing), or the save's own reason.
QString FailureOf(const Lib_Data_BTrieve::FailedCallWatch& watch, const QString& code) {
    if (!watch.First().isEmpty()) return QStringLiteral("its save failed (") + watch.First() + u')';
    if (BlankText::IsBlank(code)) return QStringLiteral("no free code could be given to it");
    return QStringLiteral("its save failed (the error logged before this line)");
}

// The steps after a save depend on its outcome, so each answers whether the save went through;
// why gets the reason of a failure.
bool SaveArtist(RecordView& view, int16_t base, int16_t station, QString& why) {
    const Lib_Data_BTrieve::FailedCallWatch watch;
    QString code = ArtistEditBuffer.Code;
    QString label = ArtistEditBuffer.Label;
    int16_t first = station;
    int16_t last = station;
    ChooseStations(view, kArtist, base, code, first, last);
    const auto result = Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action_02_Artiste(
        view, base, station, kArtist, code, label, first, last);
    // The stations already written hold the code given: a new save must reuse it.
    if (!BlankText::IsBlank(code)) ArtistEditBuffer.Code = code;
    KeepPending(kArtist, result == Lib_MusicStory::ArtistSaveResult::Ok, code, first, last);
    if (result != Lib_MusicStory::ArtistSaveResult::Ok) {
        why = FailureOf(watch, code);
        return false;
    }
    Lib_Public::TrapStep(kSaveActionLabel, [&] {
        Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action_02_Artiste_Duplication(
            base, station, kArtist, code, label, first, last);
    });
    Lib_Public::TrapStep(kSaveActionLabel, [&] {
        Lib_PropertyGrid::InitGeneralPropertyGridMuSique_02_Artiste(view);
    });
    ArtistEditBuffer.Changed = false;
    return true;
}

bool SaveTrack(RecordView& view, int16_t base, int16_t station, QString& why) {
    const Lib_Data_BTrieve::FailedCallWatch watch;
    QString code = TrackEditBuffer.Code;
    QString label = TrackEditBuffer.Label;
    int16_t first = station;
    int16_t last = station;
    ChooseStations(view, kTrack, base, code, first, last);
    const auto result = Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action_01_Morceau(
        base, station, kTrack, code, label, TrackEditBuffer.Version, first, last);
    if (!BlankText::IsBlank(code)) TrackEditBuffer.Code = code;
    KeepPending(kTrack, result == Lib_MusicStory::TrackSaveResult::Ok, code, first, last);
    if (result != Lib_MusicStory::TrackSaveResult::Ok) {
        why = FailureOf(watch, code);
        return false;
    }
    Lib_Public::TrapStep(kSaveActionLabel, [&] {
        Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action_01_Morceau_Duplication(
            base, station, kTrack, code, label, first, last);
    });
    Lib_Public::TrapStep(kSaveActionLabel,
                         [&] { Lib_Records::ShowSavedTitle(view, code, TrackEditBuffer.Label); });
    Lib_Public::TrapStep(kSaveActionLabel, [&] {
        Lib_PropertyGrid::InitGeneralPropertyGridMuSique_01_Morceau(view);
    });
    TrackEditBuffer.Changed = false;
    return true;
}

// The first reason the record of the kind cannot be saved, and the icon it is told with.
struct Refusal {
    QString text;
    MsgBox::Icon icon = MsgBox::Icon::Exclamation;
};

// A save asked while a database call waits (for a lock, on its report's box) runs inside that
// wait, and every call it made would be refused: it writes nothing rather than some stations,
// and says so.
std::optional<Refusal> BusyRefusal() {
    if (!Lib_Data_BTrieve::CallInProgress()) return std::nullopt;
    return Refusal{
        QStringLiteral("La fiche n'a pas été enregistrée : une autre opération attend la base de "
                       "données (") +
            Lib_Data_BTrieve::CallInProgressLine() +
            QStringLiteral(").\n\nVos modifications sont conservées : enregistrez-les de "
                           "nouveau une fois cette opération terminée."),
        MsgBox::Icon::Exclamation};
}

std::optional<Refusal> RefusalOf(int16_t kind) {
    QString id;
    QString label;
    Lib_MusicStory::DetermineIdLib(kind, id, label);
    if (BlankText::IsBlank(label)) {
        return Refusal{QStringLiteral("Vous devez saisir un libellé"), MsgBox::Icon::Exclamation};
    }
    if (kind != kTrack) return BusyRefusal();
    if (BlankText::IsBlank(TrackEditBuffer.MainArtistCode)) {
        return Refusal{QStringLiteral("Vous devez sélectionner au moins 1 artiste"),
                       MsgBox::Icon::Critical};
    }
    if (BlankText::IsBlank(TrackEditBuffer.CategoryCode)) {
        return Refusal{QStringLiteral("Vous devez sélectionner une catégorie"),
                       MsgBox::Icon::Critical};
    }
    return BusyRefusal();
}

// The reasons a record cannot be saved, told one at a time; the one told, or none.
std::optional<QString> SaveRefused(int16_t kind) {
    const std::optional<Refusal> refusal = RefusalOf(kind);
    if (!refusal) return std::nullopt;
    Box(refusal->text, MsgBox::Buttons::Ok, refusal->icon);
    return refusal->text;
}

}  // namespace

namespace Lib_MusicStory {

bool CommandButton_01_Creer(RecordView& view, int16_t base, int16_t station, int16_t kind) {
    Lib_Public::EntryTrace(kCreateLabel);
    Lib_Public::TrapStep(kCreateLabel, [&] { CommitSheetEditor(view, kind); });
    bool cancel = false;
    const bool asked = Lib_Public::TrapStep(kCreateLabel, [&] {
        bool changed = false;
        DetermineChanged(kind, changed);
        if (!changed) return;
        // A stop saves: the edits are what it must not lose.
        switch (Lib_Public::ShowMessageBox(
            QStringLiteral("Voulez-vous enregistrer les modifications ?"),
            MsgBox::Buttons::YesNoCancel, MsgBox::Icon::Question, Program.Caption,
            Lib_Public::BoxLog::Logged, MsgBox::Answer::Yes)) {
            case MsgBox::Answer::Yes:
                cancel = CommandButton_01_Sauvegarder_01_Action(view, base, station, kind);
                break;
            case MsgBox::Answer::No:
                if (kind == kArtist) ArtistEditBuffer.Changed = false;
                if (kind == kTrack) TrackEditBuffer.Changed = false;
                break;
            default: cancel = true; break;
        }
    });
    // Pending changes whose fate is unknown are not thrown away.
    if (cancel || !asked) return true;
    Lib_Public::TrapStep(kCreateLabel, [&] { ClearRecord(kind); });
    Lib_Public::TrapStep(kCreateLabel, [&] { RebuildSheet(view, kind); });
    return false;
}

bool CommandButton_01_Sauvegarder(RecordView& view, int16_t base, int16_t station, int16_t kind) {
    Lib_Public::EntryTrace(kSaveLabel);
    if (kind != kArtist && kind != kTrack) return false;
    return CommandButton_01_Sauvegarder_01_Action(view, base, station, kind);
}

bool CommandButton_01_Sauvegarder_01_Action(RecordView& view, int16_t base, int16_t station,
                                            int16_t kind, QString* why) {
    Lib_Public::EntryTrace(kSaveActionLabel);
    QString failure = QStringLiteral("its save was trapped (the error logged before this line)");
    const auto failed = [&] {
        if (why != nullptr) *why = failure;
        return true;
    };
    Lib_Public::TrapStep(kSaveActionLabel, [&] { CommitSheetEditor(view, kind); });
    bool refused = true;
    Lib_Public::TrapStep(kSaveActionLabel, [&] {
        const std::optional<QString> refusal = SaveRefused(kind);
        if (refusal) failure = *refusal;
        refused = refusal.has_value();
    });
    if (refused) return failed();
    if (kind != kArtist && kind != kTrack) return false;
    bool& busy =
        kind == kArtist ? MusicStoryBusyFlags.ArtistSaveBusy : MusicStoryBusyFlags.TrackSaveBusy;
    // A save of the same kind already runs (this one came through its events): this one did
    // not save, which a create waiting on it must know.
    if (busy) {
        failure = QStringLiteral("a save of it was already under way");
        return failed();
    }
    busy = true;
    Lib_Public::TrapStep(kSaveActionLabel, [] { Lib_Main::AfficherFrmMsg(-1, kSaveActionLabel); });
    const bool saved = Lib_Public::TrapStepAnswer(kSaveActionLabel, [&] {
        return kind == kArtist ? SaveArtist(view, base, station, failure)
                               : SaveTrack(view, base, station, failure);
    });
    Lib_Public::TrapStep(kSaveActionLabel, [] { Lib_Main::AfficherFrmMsg(0, kSaveActionLabel); });
    busy = false;
    return saved ? false : failed();
}

bool CommandButton_01_Dupliquer(RecordView& view, int16_t base, int16_t station, int16_t kind) {
    Lib_Public::EntryTrace(kDuplicateLabel);
    // The copy takes the record as the user sees it.
    Lib_Public::TrapStep(kDuplicateLabel, [&] { CommitSheetEditor(view, kind); });
    QString id;
    QString label;
    DetermineIdLib(kind, id, label);
    if (BlankText::IsBlank(id)) {
        Lib_Public::TrapStep(kDuplicateLabel, [] {
            Box(QStringLiteral("Vous ne pouvez pas dupliquer une fiche sans identifiant"),
                MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation);
        });
        return true;
    }
    if (MusicStoryBusyFlags.DuplicateBusy) return false;
    MusicStoryBusyFlags.DuplicateBusy = true;
    Lib_Public::TrapStep(kDuplicateLabel, [&] {
        if (Box(QStringLiteral("Voulez-vous dupliquer la fiche '") + label + QStringLiteral("' ?"),
                MsgBox::Buttons::YesNo, MsgBox::Icon::Question) == MsgBox::Answer::Yes) {
            CommandButton_01_Dupliquer_01_Action(view, base, station, kind);
        }
    });
    MusicStoryBusyFlags.DuplicateBusy = false;
    return false;
}

void CommandButton_01_Dupliquer_01_Action(RecordView& view, int16_t /*base*/, int16_t /*station*/,
                                          int16_t kind) {
    Lib_Public::EntryTrace(kDuplicateActionLabel);
    auto step = [](auto&& work) { Lib_Public::TrapStep(kDuplicateActionLabel, work); };
    if (kind == kArtist) {
        ArtistEditData& artist = ArtistEditBuffer;
        artist.DuplicateSource = artist.Code;
        artist.DuplicateMode = true;
        artist.Code = QString(5, u' ');
        artist.HasTracks = QStringLiteral("N");
        artist.TrackCount = 0;
        artist.TotalDuration = 0;
        artist.PlayCount = 0;
        step([&] { Lib_PropertyGrid::InitGeneralPropertyGridMuSique_02_Artiste(view); });
        artist.Changed = false;
    } else if (kind == kTrack) {
        TrackEditData& track = TrackEditBuffer;
        track.DuplicateSource = track.Code;
        track.CreatedOn = QDate::currentDate();
        track.ModifiedOn = QDate::currentDate();
        track.DuplicateMode = true;
        track.Code = QString(8, u' ');
        step([&] { Lib_PropertyGrid::InitGeneralPropertyGridMuSique_01_Morceau(view); });
        track.Changed = false;
    }
}

QString SaveRefusal(int16_t kind) {
    const std::optional<Refusal> refusal = RefusalOf(kind);
    return refusal ? refusal->text : QString();
}

void CommitSheetEditor(RecordView& view, int16_t kind) {
    if (PropertyGrid::Grid* sheet = view.RecordSheet(kind)) sheet->CommitEditor();
}

void DetermineIdLib(int16_t kind, QString& id, QString& label) {
    Lib_Public::EntryTrace(kIdLibLabel);
    if (kind == kArtist) {
        id = ArtistEditBuffer.Code;
        label = ArtistEditBuffer.Label;
    } else if (kind == kTrack) {
        id = TrackEditBuffer.Code;
        label = TrackEditBuffer.Label;
    }
}

void DetermineChanged(int16_t kind, bool& changed) {
    Lib_Public::EntryTrace(kChangedLabel);
    if (kind == kArtist) changed = ArtistEditBuffer.Changed;
    if (kind == kTrack) changed = TrackEditBuffer.Changed;
}

}  // namespace Lib_MusicStory
