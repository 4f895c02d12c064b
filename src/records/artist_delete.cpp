// The artist delete of artist_delete.h: the broadcast-history code record on every station, then
// the artist records on every station, one log line per record, and only once every station has
// let the artist go its note and picture files, its selection dialog entry and its tree node.
#include "records/artist_delete.h"

#include <QListWidget>
#include <QTreeWidget>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/records_sound.h"
#include "dialogs/frm_selectartistes.h"
#include "platform/recordmanager/btrcall.h"
#include "records/music_trees.h"
#include "records/record_view.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "state/site_state.h"
#include "system/files.h"

namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;

const QString kLabel =
    QStringLiteral("Lib_MusicStory:CommandButton_01_Supprimer_01_Action_02_Artiste");
const QString kNotDeleted = QStringLiteral("Impossible de supprimer le fichier: ");

constexpr int kCodeWidth = 5;
constexpr int kBroadcastCodeWidth = 10;
constexpr int16_t kBroadcastCodes = BroadcastCodeRecord::Layout.fileNo;
// Each pass of the artist scan deletes one record; the file's key admits one per code.
constexpr int kMaxPasses = 100;

QString Pad(const QString& text, int width) {
    QString fill = QStringLiteral(" ");
    return Lib_Public::Calibre(text, fill, width);
}

class ArtistDelete {
public:
    ArtistDelete(Lib_Records::RecordView& view, int16_t base, const QString& code,
                 const QString& callerLabel)
        : view_(view), base_(base), code_(Pad(code, kCodeWidth)), callerLabel_(callerLabel) {}

    Lib_MusicStory::ArtistDeleteResult Run() {
        using Lib_MusicStory::ArtistDeleteResult;
        const int16_t stationCount = Site.Bases[size_t(base_)].StationCount;
        // A station that keeps a record stops the delete: the files and the entries that show the
        // artist stay with it, and deleting again finishes the work.
        for (int16_t station = 1; station <= stationCount; ++station) {
            if (!Trapped([&] { return BroadcastCode(station); })) {
                return ArtistDeleteResult::Failed;
            }
        }
        for (int16_t station = 1; station <= stationCount; ++station) {
            if (!Trapped([&] { return ArtistRecords(station); })) {
                return ArtistDeleteResult::Failed;
            }
        }
        const BaseDescriptor& folders = Site.Bases[size_t(base_)];
        const QString name = code_.trimmed();
        Lib_Public::TrapStep(kLabel, [&] {
            DeleteFile(folders.NotesFolder + QStringLiteral("Artiste\\") + name +
                       QStringLiteral(".rtf"));
        });
        Lib_Public::TrapStep(
            kLabel, [&] { DeleteFile(folders.ArtistImageFolder + name + QStringLiteral(".jpg")); });
        Lib_Public::TrapStep(kLabel, [&] { RemoveFromSelectionDialog(); });
        Lib_Public::TrapStep(kLabel, [&] { RemoveFromTree(); });
        return ArtistDeleteResult::Ok;
    }

private:
    template <class Step>
    bool Trapped(Step&& step) {
        return Lib_Public::TrapStepAnswer(kLabel, std::forward<Step>(step));
    }

    int16_t Call(int16_t op, QString& key, int16_t fileNo, int16_t station) {
        return Lib_Data_BTrieve::BTRieveStatus(base_, op, key, 0, fileNo, station, kLabel);
    }

    void Log(int16_t station, int16_t fileNo, const QString& key) {
        Lib_Public::TraceLog(base_, station, -1,
                             QStringLiteral("Delete file ") + QString::number(fileNo) +
                                 QStringLiteral(": ") + key + QStringLiteral(" |Sub: ") +
                                 callerLabel_ + u':' + kLabel);
    }

    // The database call reports every status it does not expect, a failed delete included.
    bool BroadcastCode(int16_t station) {
        QString key = QStringLiteral("A") + Pad(code_, kBroadcastCodeWidth);
        const int16_t read = Call(Op::GetEqual, key, kBroadcastCodes, station);
        if (read == Status::KeyNotFound) return true;
        if (read != Status::Ok) return false;
        if (Call(Op::Delete, key, kBroadcastCodes, station) != Status::Ok) return false;
        Log(station, kBroadcastCodes, key);
        return true;
    }

    bool ArtistRecords(int16_t station) {
        const Lib_Data_BTrieve::KeyRange range{.base = base_,
                                               .station = station,
                                               .fileNo = DbFile::Artists,
                                               .keyNo = 0,
                                               .low = code_,
                                               .high = code_,
                                               .label = kLabel};
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            bool deleted = false;
            bool failed = false;
            // A delete loses the walk's place: the next walk starts again from the code.
            Lib_Data_BTrieve::WalkKeyRange(range, [&](const QString& found) {
                QString key = found;
                if (Call(Op::Delete, key, DbFile::Artists, station) == Status::Ok) {
                    deleted = true;
                    Log(station, DbFile::Artists, key);
                } else {
                    failed = true;
                }
                return false;
            });
            if (failed) return false;
            // The walk has reported a read that failed other than by the end of the file.
            if (!deleted) return Db.DbStatus == Status::Ok || Db.DbStatus == Status::EndOfFile;
        }
        Lib_Public::ReportError(kLabel, ErrNo::InvalidCall,
                                QStringLiteral("Suppression sans fin dans le fichier ") +
                                    QString::number(DbFile::Artists));
        return false;
    }

    // A file that stays is told to the user; the delete goes on.
    void DeleteFile(const QString& path) {
        if (!Lib_Systeme::File_Exist(path, kLabel, false)) return;
        Lib_Systeme::File_Delete(path, kLabel, Lib_Systeme::FileOp::DeleteDefault, 0);
        if (Lib_Systeme::File_Exist(path, kLabel, false)) {
            Lib_Public::ShowMessageBox(kNotDeleted + QStringLiteral("\r\n\r\n") + path,
                                       MsgBox::Buttons::Ok, MsgBox::Icon::Critical,
                                       Program.Caption);
        }
    }

    void RemoveFromSelectionDialog() {
        if (!FrmSelectArtistesLoaded) return;
        FrmSelectArtistes* dialog = FrmSelectArtistes::Loaded();
        if (!dialog || !dialog->ListeArtiste[0] || !dialog->ListeArtiste[1]) return;
        QListWidget* codes = dialog->ListeArtiste[1];
        for (int i = 0; i < codes->count(); ++i) {
            if (codes->item(i)->text() != code_) continue;
            delete dialog->ListeArtiste[0]->takeItem(i);
            delete codes->takeItem(i);
            return;
        }
    }

    void RemoveFromTree() {
        QTreeWidget* tree = view_.MusicTree(MusicTrees::kArtistTree);
        if (!tree) return;
        delete MusicTrees::FindNode(*tree, code_);
    }

    Lib_Records::RecordView& view_;
    int16_t base_;
    QString code_;
    QString callerLabel_;
};

}  // namespace

namespace Lib_MusicStory {

ArtistDeleteResult CommandButton_01_Supprimer_01_Action_02_Artiste(Lib_Records::RecordView& view,
                                                                   int16_t NoBase,
                                                                   const QString& artistCode,
                                                                   const QString& callerLabel) {
    Lib_Public::EntryTrace(kLabel);
    ArtistDeleteResult result = ArtistDeleteResult::Failed;
    if (NoBase < 0 || size_t(NoBase) >= Site.Bases.size()) return result;
    // Records under a blank code would be every unnamed artist's.
    if (BlankText::IsBlank(artistCode)) return result;
    Lib_Public::TrapStep(
        kLabel, [&] { result = ArtistDelete(view, NoBase, artistCode, callerLabel).Run(); });
    return result;
}

}  // namespace Lib_MusicStory
