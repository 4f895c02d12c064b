// The artist save of artist_save.h: the artist record of each chosen station (inserted where the
// station lacks it, updated elsewhere), the code of an artist never saved, the filing of its
// picture, and the selection dialog's lists and the artist tree brought in line with the save.
#include "records/artist_save.h"

#include <QListWidget>
#include <QTreeWidget>
#include <algorithm>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/file_numbers.h"
#include "database/new_code.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "dialogs/frm_selectartistes.h"
#include "platform/paths/path_mapper.h"
#include "platform/recordmanager/btrcall.h"
#include "records/artist_edit_buffer.h"
#include "records/music_trees.h"
#include "records/picture_files.h"
#include "records/record_view.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "state/site_state.h"
#include "system/files.h"

namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;

const QString kLabel =
    QStringLiteral("Lib_MusicStory:CommandButton_01_Sauvegarder_01_Action_02_Artiste");
const QString kDuplicationLabel =
    QStringLiteral("Lib_MusicStory:CommandButton_01_Sauvegarder_01_Action_02_Artiste_Duplication");
const QString kNoFreeCode =
    QStringLiteral("Aucun code libre pour cet artiste: il n'a pas été enregistré.");
const QString kPictureNotReplaced = QStringLiteral("Impossible de remplacer le fichier:");
const QString kNoteNotReplaced = QStringLiteral("Impossible de remplacer le fichier: ");

constexpr int kCodeWidth = 5;
QString Pad(const QString& text, int width) {
    QString fill = QStringLiteral(" ");
    return Lib_Public::Calibre(text, fill, width);
}

// What a station's write did; Failed when its read or its write failed (reported once).
enum class StationWrite { Updated, Created, Failed };

StationWrite SaveOnStation(int16_t base, int16_t station, const QString& code,
                           const ArtistEditData& stored) {
    constexpr int16_t file = DbFile::Artists;
    QString found = code;
    const int16_t read =
        Lib_Data_BTrieve::BTRieveStatus(base, Op::GetEqual, found, 0, file, station, kLabel);
    // The database call has reported any other status; a record we could not read is not
    // overwritten blind.
    if (read != Status::Ok && read != Status::KeyNotFound) return StationWrite::Failed;
    const bool created = read == Status::KeyNotFound;
    QByteArray& record = Db.DbRecordBuffer[file];
    // A new record owes nothing to the record that an earlier read left in the buffer.
    if (created) RecordImage(ArtistRecord::Layout, record).Clear();
    const int16_t heldCount =
        RecordImage(ArtistRecord::Layout, record).Int16(ArtistRecord::PlayCount);
    Lib_Records::ArtistToRecord(stored, record);
    // The stored count is a signed 16-bit integer: a count beyond it is a failure of its own, and
    // the station keeps the count its record held.
    if (stored.PlayCount < INT16_MIN || stored.PlayCount > INT16_MAX) {
        RecordImage(ArtistRecord::Layout, record).SetInt16(ArtistRecord::PlayCount, heldCount);
        Lib_Public::ReportError(kLabel, ErrNo::Overflow, QStringLiteral("Overflow"));
    }
    QString key = created ? QString(kCodeWidth, u' ') : code;
    const int16_t written = Lib_Data_BTrieve::BTRieveStatus(base, created ? Op::Insert : Op::Update,
                                                            key, 0, file, station, kLabel);
    if (!Lib_Data_BTrieve_2::ChangeWentThrough(written, base, file, key, kLabel)) {
        return StationWrite::Failed;
    }
    return created ? StationWrite::Created : StationWrite::Updated;
}

// The picture goes into the base's artist pictures under the code.
void FilePicture(int16_t base, const QString& code, ArtistEditData& edit) {
    const QString name = code.trimmed();
    if (name.isEmpty()) return;
    Lib_Records::FilePicture(
        Site.Bases[size_t(base)].ArtistImageFolder + name + QStringLiteral(".jpg"), edit.ImageFile,
        true, kLabel);
}

// A new artist empties the lists, which the dialog fills again from the station when next shown;
// a saved one is renamed in place.
void UpdateSelectionDialog(const QString& code, const QString& label, bool created) {
    if (!FrmSelectArtistesLoaded) return;
    FrmSelectArtistes* dialog = FrmSelectArtistes::Loaded();
    if (!dialog) return;
    QListWidget* names = dialog->ListeArtiste[0];
    QListWidget* codes = dialog->ListeArtiste[1];
    if (!names || !codes) return;
    if (created) {
        names->clear();
        codes->clear();
        return;
    }
    const int count = std::min(names->count(), codes->count());
    for (int i = 0; i < count; ++i) {
        if (codes->item(i)->text() != code) continue;
        names->item(i)->setText(label);
        codes->item(i)->setText(code);
    }
}

// Renames the artist's node, or adds it under its letter when that letter's artists were read
// already (an unread letter lists the artist from the database when first opened).
void UpdateTree(Lib_Records::RecordView& view, const QString& code, const QString& label,
                const QString& musicStoryId) {
    QTreeWidget* tree = view.MusicTree(MusicTrees::kArtistTree);
    if (!tree) return;
    const int16_t image = MusicTrees::ArtistImage(musicStoryId);
    if (QTreeWidgetItem* node = MusicTrees::FindNode(*tree, code)) {
        node->setText(0, label);
        MusicTrees::SetNodeImage(node, image);
        return;
    }
    QTreeWidgetItem* letter =
        MusicTrees::FindNode(*tree, MusicTrees::LetterKey(MusicTrees::LetterNumberOf(label)));
    if (!letter || MusicTrees::NodeTag(letter) != MusicTrees::kTagLoaded) return;
    if (QTreeWidgetItem* node = MusicTrees::AddChildNode(*tree, letter, code, label)) {
        MusicTrees::SetNodeImage(node, image);
    }
}

Lib_MusicStory::ArtistSaveResult Save(Lib_Records::RecordView& view, int16_t base, QString& code,
                                      const QString& label, int16_t& firstStation,
                                      int16_t& lastStation) {
    using Lib_MusicStory::ArtistSaveResult;
    ArtistEditData& edit = ArtistEditBuffer;
    QString saved = code;
    // An artist never saved is created on every station of the base under one code.
    if (BlankText::IsBlank(saved)) {
        firstStation = 1;
        lastStation = Site.Bases[size_t(base)].StationCount;
        saved = Lib_Data_BTrieve_2::New_Code(base, firstStation, QString(), QStringLiteral("00001"),
                                             QStringLiteral("99999"), DbFile::Artists);
        // Records under a blank code would belong to no artist.
        if (BlankText::IsBlank(saved)) {
            Lib_Public::ShowMessageBox(kNoFreeCode, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation,
                                       Program.Caption);
            return ArtistSaveResult::Failed;
        }
    }
    saved = Pad(saved, kCodeWidth);
    code = saved;

    // What the stations get: the code and label of this save.
    ArtistEditData stored = edit;
    stored.Code = saved;
    stored.Label = label;

    bool allSaved = true;
    bool anyWritten = false;
    bool lastCreated = false;
    for (int16_t station = firstStation; station <= lastStation; ++station) {
        StationWrite outcome = StationWrite::Failed;
        Lib_Public::TrapStep(kLabel,
                             [&] { outcome = SaveOnStation(base, station, saved, stored); });
        if (outcome == StationWrite::Failed) {
            allSaved = false;
            continue;
        }
        anyWritten = true;
        lastCreated = outcome == StationWrite::Created;
    }
    Lib_Public::TrapStep(kLabel, [&] { FilePicture(base, saved, edit); });
    // Lists and tree show stored artists only.
    if (anyWritten) {
        Lib_Public::TrapStep(kLabel, [&] { UpdateSelectionDialog(saved, label, lastCreated); });
        Lib_Public::TrapStep(
            kLabel, [&] { UpdateTree(view, saved, label, stored.MusicStoryId.trimmed()); });
    }
    return allSaved ? ArtistSaveResult::Ok : ArtistSaveResult::Failed;
}

void Duplicate(int16_t base) {
    ArtistEditData& edit = ArtistEditBuffer;
    if (!edit.DuplicateMode) return;
    edit.DuplicateMode = false;
    const QString source = edit.DuplicateSource.trimmed();
    const QString code = edit.Code.trimmed();
    if (source.isEmpty() || code.isEmpty() || source == code) return;
    const BaseDescriptor& folders = Site.Bases[size_t(base)];
    if (edit.DuplicateImage) {
        Lib_Public::TrapStep(kDuplicationLabel, [&] {
            Lib_Records::CopyOver(folders.ArtistImageFolder + source + QStringLiteral(".jpg"),
                                  folders.ArtistImageFolder + code + QStringLiteral(".jpg"),
                                  kPictureNotReplaced, kDuplicationLabel);
        });
    }
    if (edit.DuplicateNote) {
        const QString notes = folders.NotesFolder + QStringLiteral("Artiste\\");
        Lib_Public::TrapStep(kDuplicationLabel, [&] {
            Lib_Records::CopyOver(notes + source + QStringLiteral(".rtf"),
                                  notes + code + QStringLiteral(".rtf"), kNoteNotReplaced,
                                  kDuplicationLabel);
        });
    }
}

bool KnownBase(int16_t base) {
    return base >= 0 && size_t(base) < Site.Bases.size();
}

}  // namespace

namespace Lib_MusicStory {

ArtistSaveResult CommandButton_01_Sauvegarder_01_Action_02_Artiste(
    Lib_Records::RecordView& view, int16_t base, int16_t /*station*/, int16_t /*kind*/,
    QString& code, QString& label, int16_t& firstStation, int16_t& lastStation) {
    Lib_Public::EntryTrace(kLabel);
    ArtistSaveResult result = ArtistSaveResult::Failed;
    if (!KnownBase(base)) return result;
    Lib_Public::TrapStep(
        kLabel, [&] { result = Save(view, base, code, label, firstStation, lastStation); });
    return result;
}

void CommandButton_01_Sauvegarder_01_Action_02_Artiste_Duplication(
    int16_t base, int16_t /*station*/, int16_t /*kind*/, QString& /*code*/, QString& /*label*/,
    int16_t& /*firstStation*/, int16_t& /*lastStation*/) {
    Lib_Public::EntryTrace(kDuplicationLabel);
    if (!KnownBase(base)) return;
    Lib_Public::TrapStep(kDuplicationLabel, [&] { Duplicate(base); });
}

}  // namespace Lib_MusicStory
