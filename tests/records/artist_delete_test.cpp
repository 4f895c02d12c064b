// The artist delete on a real empty base of three stations: the broadcast-history code record and
// the artist records go from every station with one log line each, then the note, the picture,
// the selection dialog's entry and the tree node; a station that fails keeps them all.
#include "records/artist_delete.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTreeWidget>
#include <vector>

#include "core/log_writer.h"
#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_sound.h"
#include "dialogs/frm_selectartistes.h"
#include "platform/recordmanager/btrcall.h"
#include "records/music_trees.h"
#include "records/records_setup.h"
#include "state/db_state.h"
#include "state/site_state.h"
#include "support/empty_base_site.h"
#include "support/failing_calls.h"
#include "support/fake_record_view.h"
#include "support/hook_scope.h"

namespace {

namespace Op = RecordManager::Op;
using Lib_MusicStory::ArtistDeleteResult;

const QString kImages = QStringLiteral("C:\\Images\\Artistes\\");
const QString kNotes = QStringLiteral("C:\\Notes\\");
const QString kPicture = kImages + QStringLiteral("00012.jpg");
const QString kNote = kNotes + QStringLiteral("Artiste\\00012.rtf");
const QString kCaller = QStringLiteral("Lib_MusicStory:CommandButton_01_Supprimer_01_Action");
const QString kSub = QStringLiteral(
    " |Sub: Lib_MusicStory:CommandButton_01_Supprimer_01_Action:"
    "Lib_MusicStory:CommandButton_01_Supprimer_01_Action_02_Artiste");
// File 47 in the log lines expected below.
constexpr int16_t kBroadcastCodes = BroadcastCodeRecord::Layout.fileNo;

// A record whose key 0 at its start is keyText, and whose text at labelOffset is label.
void Store(int16_t station, const RecordLayout& layout, const QString& keyText,
           const QString& label = QString(), uint16_t labelOffset = 0) {
    // The insert takes the record from this shared buffer, so the image is built there and not in
    // a local copy.
    RecordImage image(layout, Db.DbRecordBuffer[layout.fileNo]);
    image.Clear();
    // A field made up for the purpose, at offset 0 and as wide as the text. It serves any layout
    // whose key 0 starts the record; the rest of the key keeps what Clear left.
    image.SetText(FieldDef{"", 0, uint16_t(keyText.size()), FieldKind::Text}, keyText);
    if (!label.isEmpty()) {
        image.SetText(FieldDef{"", labelOffset, uint16_t(label.size()), FieldKind::Text}, label);
    }
    QString key;
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::Insert, key, 0, layout.fileNo, station,
                                              QStringLiteral("Test:Store")),
              0);
}

// Walks the whole file in key order, from a key of all 00 bytes to one of all FF bytes. The width
// must be that of key 0: 5 for the artists, 11 for the broadcast codes.
QStringList Keys(int16_t station, int16_t fileNo, int width) {
    QStringList keys;
    Lib_Data_BTrieve::WalkKeyRange({.base = 0,
                                    .station = station,
                                    .fileNo = fileNo,
                                    .keyNo = 0,
                                    .low = QString(width, QChar(0)),
                                    .high = QString(width, QChar(0xFF)),
                                    .label = QStringLiteral("Test:Read")},
                                   [&](const QString& key) {
                                       // Keys are padded to their full width, so "A00012     " is
                                       // listed as "A00012".
                                       keys << key.trimmed();
                                       // True asks for the next key; false would end the walk
                                       // early.
                                       return true;
                                   });
    return keys;
}

QStringList Items(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

class ArtistDelete : public ::testing::Test {
protected:
    // The stations differ on purpose: none but the first holds both the artist and its broadcast
    // code, so the delete has to cope with either one being absent. Artist 00013 and the track
    // code M00012 are there to be spared.
    void SetUp() override {
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.OpenAll();
        Site = SiteState();
        Site.Bases[0].StationCount = 3;
        Site.Bases[0].ArtistImageFolder = kImages;
        Site.Bases[0].NotesFolder = kNotes;
        // The content does not matter; the tests only ask whether the files exist.
        for (const QString& file : {kPicture, kNote}) WriteBytes(base.site.Native(file), "x");
        // 00012 on stations 1 and 3, its broadcast code on 1 and 2; 00013 and the track's
        // broadcast code everywhere.
        for (int16_t station = 1; station <= 3; ++station) {
            const uint16_t name = ArtistRecord::Label.offset;
            if (station != 2) Store(station, ArtistRecord::Layout, "00012", "Twelve", name);
            Store(station, ArtistRecord::Layout, "00013", "Thirteen", name);
            if (station != 3) Store(station, BroadcastCodeRecord::Layout, "A00012");
            // It has the same digits as the artist's code and differs only in its first letter, so
            // a delete that matched on digits alone would take it too.
            Store(station, BroadcastCodeRecord::Layout, "M00012");
            Store(station, BroadcastCodeRecord::Layout, "A00013");
        }
        view_.trees[MusicTrees::kArtistTree] = &tree_;
        // The tree has to be handed to the view before this call, which sets up the top-level
        // items used just below.
        Lib_Records::InitGeneralMSTV(view_);
        for (const char* code : {"00012", "00013"}) {
            MusicTrees::AddChildNode(tree_, tree_.topLevelItem(20), QLatin1String(code), "T");
        }
        dialog_ = FrmSelectArtistes::Load();
        // Fills the dialog's lists from station 1, so it must come after the records are stored.
        dialog_->InitArtistes(0, 1, QString(), 0);
        // Keeps only the delete lines and puts zone and pipe in front, so that "0/2 " tells which
        // station a line was written for.
        logSink_.Set([this](int16_t zone, int16_t pipe, int16_t, const QString& text) {
            if (text.startsWith(QStringLiteral("Delete file"))) {
                logged_ << QStringLiteral("%1/%2 ").arg(zone).arg(pipe) + text;
            }
        });
    }
    void TearDown() override {
        // The dialog is not owned by the fixture, so it is unloaded here before the next test
        // loads its own.
        FrmSelectArtistes::Unload();
        Site = SiteState();
    }

    ArtistDeleteResult Delete() {
        return Lib_MusicStory::CommandButton_01_Supprimer_01_Action_02_Artiste(
            view_, 0, QStringLiteral("00012"), kCaller);
    }
    bool Exists(const QString& file) { return QFile::exists(base.site.Native(file)); }

    EmptyBaseSite base{3};
    QTreeWidget tree_;
    FakeRecordView view_;
    FrmSelectArtistes* dialog_ = nullptr;
    QStringList logged_;
    // Declared after the list its lambda fills, and therefore destroyed before it.
    LogSinkScope logSink_;
};

TEST_F(ArtistDelete, RemovesTheArtistFromEveryStationThenItsFiles) {
    EXPECT_EQ(Delete(), ArtistDeleteResult::Ok);
    EXPECT_TRUE(base.boxes.empty());
    // The broadcast codes go first on all stations, then the artist records. Station 3 has no code
    // and station 2 no artist, and neither leaves a line, which makes two lines for each file.
    EXPECT_EQ(logged_, QStringList({
                           "0/1 Delete file 47: A00012     " + kSub,
                           "0/2 Delete file 47: A00012     " + kSub,
                           "0/1 Delete file 20: 00012" + kSub,
                           "0/3 Delete file 20: 00012" + kSub,
                       }));
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(Keys(station, DbFile::Artists, 5), QStringList({"00013"}))
            << "station " << station;
        // The other artist's code and the track's code with the same digits are still there.
        EXPECT_EQ(Keys(station, kBroadcastCodes, 11), QStringList({"A00013", "M00012"}))
            << "station " << station;
    }
    EXPECT_FALSE(Exists(kPicture));
    EXPECT_FALSE(Exists(kNote));
    // List 1 holds the codes and list 0 the names, and both lose the same entry.
    EXPECT_EQ(Items(dialog_->ListeArtiste[1]), QStringList({"00013"}));
    EXPECT_EQ(Items(dialog_->ListeArtiste[0]), QStringList({"Thirteen"}));
    EXPECT_EQ(MusicTrees::FindNode(tree_, "00012"), nullptr);
    EXPECT_NE(MusicTrees::FindNode(tree_, "00013"), nullptr);
}

// Files, dialog and tree may go only when all stations are done. If they went earlier, a failed
// delete would leave an artist on some station without its picture and note. The cases share one
// base, so the second starts from what the first left.
TEST_F(ArtistDelete, FailedStationKeepsTheFilesAndIsReportedOnce) {
    std::vector<QByteArray> station2;
    for (int16_t fileNo : {DbFile::Artists, kBroadcastCodes}) {
        // Station 2's handles for both files, because the first case fails in the broadcast codes
        // and the second in the artist scan.
        station2.push_back(FailingCalls::HandleOf(2, fileNo));
    }
    struct Case {
        const char* what;
        int16_t op;
        int16_t status;
    };
    const std::vector<Case> cases = {
        {"broadcast code not deleted", Op::Delete, RecordManager::Status::DiskFull},
        {"artist scan not read", Op::GetGreaterOrEqual, RecordManager::Status::IoError},
    };
    for (const Case& c : cases) {
        base.boxes.clear();
        // Only the chosen operation on station 2 fails; for all other calls 0 lets the real one
        // run.
        auto failing = FailingCalls::Install([&](const FailingCalls::Call& call) -> int16_t {
            if (call.op != c.op) return 0;
            for (const QByteArray& handle : station2) {
                if (FailingCalls::On(call, handle)) return c.status;
            }
            return 0;
        });
        EXPECT_EQ(Delete(), ArtistDeleteResult::Failed) << c.what;
        EXPECT_EQ(base.boxes.size(), 1u) << c.what;
        EXPECT_TRUE(Exists(kPicture)) << c.what;
        EXPECT_TRUE(Exists(kNote)) << c.what;
        // The list is in the order of the names, Thirteen before Twelve, hence 00013 first.
        EXPECT_EQ(Items(dialog_->ListeArtiste[1]), QStringList({"00013", "00012"})) << c.what;
        EXPECT_NE(MusicTrees::FindNode(tree_, "00012"), nullptr) << c.what;
        // Taken off before the read below, which has to see the real base.
        failing.Set(nullptr);
        // Station 3 comes after the failing one and must still hold its artist record.
        EXPECT_TRUE(Keys(3, DbFile::Artists, 5).contains("00012")) << c.what;
    }

    // Once the failure is gone, deleting again finishes the work.
    EXPECT_EQ(Delete(), ArtistDeleteResult::Ok);
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(Keys(station, DbFile::Artists, 5), QStringList({"00013"}))
            << "station " << station;
    }
    EXPECT_FALSE(Exists(kPicture));
    EXPECT_EQ(MusicTrees::FindNode(tree_, "00012"), nullptr);
}

TEST_F(ArtistDelete, NoteThatCannotBeRemovedIsToldAndTheRestGoesOn) {
    // A folder in the note's place cannot be deleted as a file.
    QFile::remove(base.site.Native(kNote));
    // The inner folder keeps the note's path from being empty, so removing it as a plain folder
    // would fail as well.
    ASSERT_TRUE(QDir().mkpath(base.site.Native(kNote) + "/inside"));
    // A file left behind is told in a box but does not turn the result into a failure, since the
    // records are already gone.
    EXPECT_EQ(Delete(), ArtistDeleteResult::Ok);
    ASSERT_EQ(base.boxes.size(), 1u);
    EXPECT_EQ(base.boxes[0].text,
              QStringLiteral("Impossible de supprimer le fichier: \r\n\r\n") + kNote);
    // The picture comes after the note, so this shows that the work did not stop at the note.
    EXPECT_FALSE(Exists(kPicture));
    EXPECT_EQ(MusicTrees::FindNode(tree_, "00012"), nullptr);
}

}  // namespace
