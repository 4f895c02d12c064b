// The artist save on a real empty base of three stations: a new artist created everywhere under
// one code with its record laid out field by field, an artist missing on one station, the
// selection dialog's lists and the artist tree, a base without a free code, a failing station,
// the picture filed as JPEG, and the files a duplicate takes over from its source.
#include "records/artist_save.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QListWidget>
#include <QTreeWidget>
#include <array>
#include <vector>

#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "dialogs/frm_selectartistes.h"
#include "platform/recordmanager/btrcall.h"
#include "records/artist_edit_buffer.h"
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
using Lib_MusicStory::ArtistSaveResult;

const QString kImages = QStringLiteral("C:\\Images\\Artistes\\");
const QString kNotes = QStringLiteral("C:\\Notes\\");

void StoreArtist(int16_t station, const QString& code, const QString& label, const QString& quota) {
    // The insert reads the record from this shared buffer. Clearing it first leaves all fields but
    // the three set below at their cleared value.
    RecordImage image(ArtistRecord::Layout, Db.DbRecordBuffer[DbFile::Artists]);
    image.Clear();
    image.SetText(ArtistRecord::Code, code);
    image.SetText(ArtistRecord::Label, label);
    image.SetText(ArtistRecord::Quota, quota);
    QString key;
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::Insert, key, 0, DbFile::Artists, station,
                                              QStringLiteral("Test:Store")),
              0);
}

// The stored artist record of a station, empty when the station lacks it.
QByteArray Stored(int16_t station, const QString& code) {
    QString key = code;
    // Any status other than 0 gives an empty result, so a read that fails looks the same as a
    // missing record. Tests with a failure hook must take it off before calling this.
    if (Lib_Data_BTrieve::BTRieveStatus(0, Op::GetEqual, key, 0, DbFile::Artists, station,
                                        QStringLiteral("Test:Read")) != 0) {
        return {};
    }
    // Cut to the record's length, and a value of its own that the next read into the buffer does
    // not change.
    return Db.DbRecordBuffer[DbFile::Artists].left(ArtistRecord::Layout.recordLength);
}

// Characters at a 1-based position of a record.
QByteArray At(const QByteArray& record, int position, int width) {
    // Position 16 is byte offset 15.
    return record.mid(position - 1, width);
}

QStringList Items(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// Encoded from the same picture on each call, so two calls can be compared byte for byte: one
// writes the source file, the other gives the expected copy.
QByteArray JpegBytes() {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return bytes;
}

class ArtistSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.OpenAll();
        Site = SiteState();
        Site.Bases[0].StationCount = 3;
        Site.Bases[0].ArtistImageFolder = kImages;
        Site.Bases[0].NotesFolder = kNotes;
        // The picture folder is made beforehand.
        QDir().mkpath(base.site.Native(kImages));
        // The edit record is global, so what an earlier test left in it is cleared here and again
        // in TearDown.
        ArtistEditBuffer = ArtistEditData{};
        view_.trees[MusicTrees::kArtistTree] = &tree_;
        Lib_Records::InitGeneralMSTV(view_);
    }
    void TearDown() override {
        FrmSelectArtistes::Unload();
        ArtistEditBuffer = ArtistEditData{};
        Site = SiteState();
    }

    // The save takes code and label by reference, so it is given copies. The range is passed by
    // value, so a test that wants to see how the save changes it has to call the function
    // directly.
    ArtistSaveResult Save(int16_t first, int16_t last) {
        QString code = ArtistEditBuffer.Code;
        QString label = ArtistEditBuffer.Label;
        const ArtistSaveResult result =
            Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action_02_Artiste(view_, 0, 1, 0, code,
                                                                              label, first, last);
        // Writing the code back turns the next Save into an update of the same artist; without it
        // each call would create another one.
        ArtistEditBuffer.Code = code;
        return result;
    }
    void Duplicate() {
        QString code = ArtistEditBuffer.Code;
        QString label = ArtistEditBuffer.Label;
        int16_t first = 1;
        int16_t last = 3;
        Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action_02_Artiste_Duplication(
            0, 1, 0, code, label, first, last);
    }

    // Item 0 takes the names that do not start with a plain letter, such as "1789" or "Édith".
    QTreeWidgetItem* Letter(int number) { return tree_.topLevelItem(number); }
    // The selection dialog, loaded and filled from station 1.
    FrmSelectArtistes* LoadedDialog() {
        FrmSelectArtistes* dialog = FrmSelectArtistes::Load();
        dialog->InitArtistes(0, 1, QString(), 0);
        return dialog;
    }
    bool Exists(const QString& file) { return QFile::exists(base.site.Native(file)); }

    EmptyBaseSite base{3};
    QTreeWidget tree_;
    FakeRecordView view_;
};

// A new artist is created on every station whatever range was asked for, so that one code means
// the same artist everywhere. The fields are then compared by their position in the raw record.
TEST_F(ArtistSave, NewArtistGoesToEveryStationUnderOneCode) {
    ArtistEditData& edit = ArtistEditBuffer;
    edit.Label = QStringLiteral("Alpha Blondy");
    edit.SortLabel = QStringLiteral("ALPHA");
    edit.TrackCount = 3;
    edit.Protected = true;
    edit.PlayCount = 40000;  // beyond what the stored field holds: reported, the count kept
    // Not one of the choices "0" to "3", so the new record's quota stays blank.
    edit.Quota = QStringLiteral("N");
    edit.MusicStoryId = QStringLiteral("123");
    edit.Groups = QStringLiteral("G0001G0002");
    // What a former read left in the record buffer must not reach the new records.
    Db.DbRecordBuffer[DbFile::Artists].fill('Z');

    // Asks for station 2 alone; the save widens both ends to the full 1 to 3.
    int16_t first = 2;
    int16_t last = 2;
    QString code;
    QString label = edit.Label;
    EXPECT_EQ(Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action_02_Artiste(
                  view_, 0, 2, 0, code, label, first, last),
              ArtistSaveResult::Ok);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(code, QStringLiteral("00001"));
    EXPECT_TRUE(base.boxes.empty());
    // The filter counts the overflow reports alone, among all lines that bear the save's label.
    EXPECT_EQ(base.site
                  .LogLinesWith(QStringLiteral(
                      "Lib_MusicStory:CommandButton_01_Sauvegarder_01_Action_02_Artiste"))
                  .filter(QStringLiteral("Overflow"))
                  .size(),
              3)
        << "one report for each station written";

    // A piece of the record: its position counts from 1, and its bytes include the padding.
    struct Field {
        const char* what;
        int position;
        int width;
        QByteArray bytes;
    };
    // Text is padded on the right with blanks. The track count 3 is stored as four digits behind
    // its flag, hence "O0003". The groups start at 276 and are 25 wide, which ends at 300, the
    // record's last byte. The two zero bytes need an explicit length, since a plain C string would
    // end at the first.
    const std::vector<Field> fields = {
        {"code", 1, 5, "00001"},
        {"sort label", 6, 10, "ALPHA     "},
        {"label", 16, 30, QByteArray("Alpha Blondy").leftJustified(30, ' ')},
        {"has tracks, track count", 46, 5, "O0003"},
        {"protected", 59, 1, "O"},
        {"unused mark", 146, 1, " "},
        {"play count valid", 191, 1, "O"},
        {"play count kept as the new record held it", 193, 2, QByteArray("\0\0", 2)},
        {"Music Story id", 195, 12, "123         "},
        {"unknown quota left blank", 265, 1, " "},
        {"groups", 276, 25, QByteArray("G0001G0002").leftJustified(25, ' ')},
    };
    for (int16_t station = 1; station <= 3; ++station) {
        const QByteArray record = Stored(station, code);
        // A record of the wrong length would shift or cut the fields, so this is checked before
        // any of them is read.
        ASSERT_EQ(record.size(), 300) << "station " << station;
        for (const Field& field : fields) {
            EXPECT_EQ(At(record, field.position, field.width), field.bytes)
                << field.what << " on station " << station;
        }
    }
}

// The stored field is a signed 16-bit number, low byte first, so it holds -32768 to 32767. The
// cases run on one record: -5 is stored as FB FF, then 70000 and -40000 are refused and leave
// those bytes alone, and 32767, the largest that fits, is stored as FF 7F.
TEST_F(ArtistSave, APlayCountTheStoredFieldCannotHoldIsReportedAndTheStationKeepsItsOwn) {
    ArtistEditBuffer.Label = QStringLiteral("Compteur");
    ArtistEditBuffer.PlayCount = 12;
    // This creates the artist, and the cases below then update it under the code that was written
    // back.
    ASSERT_EQ(Save(1, 1), ArtistSaveResult::Ok);
    const struct {
        int32_t count;
        QByteArray stored;
        bool reported;
    } cases[] = {{-5, QByteArray("\xFB\xFF", 2), false},
                 {70000, QByteArray("\xFB\xFF", 2), true},
                 {-40000, QByteArray("\xFB\xFF", 2), true},
                 {32767, QByteArray("\xFF\x7F", 2), false}};
    const QString label =
        QStringLiteral("Lib_MusicStory:CommandButton_01_Sauvegarder_01_Action_02_Artiste");
    for (const auto& c : cases) {
        // The log keeps growing over the cases, so only the lines beyond this count belong to the
        // current one.
        const qsizetype before = base.site.LogLinesWith(QStringLiteral("Overflow")).size();
        ArtistEditBuffer.PlayCount = c.count;
        // The overflow does not fail the save; the other fields are still written.
        EXPECT_EQ(Save(1, 1), ArtistSaveResult::Ok) << c.count;
        EXPECT_EQ(At(Stored(1, ArtistEditBuffer.Code), 193, 2), c.stored) << c.count;
        const QStringList reports = base.site.LogLinesWith(QStringLiteral("Overflow")).mid(before);
        EXPECT_EQ(reports.size(), c.reported ? 1 : 0) << c.count;
        for (const QString& report : reports) EXPECT_TRUE(report.contains(label)) << c.count;
    }
}

// The first choice creates the artist and the others update the same record, so each mark has to
// replace the one before it.
TEST_F(ArtistSave, QuotaChoicesAreStoredAsTheirMarks) {
    const std::vector<std::pair<const char*, const char*>> quotas = {
        {"0", "O"}, {"1", "N"}, {"2", "-"}, {"3", "1"}};
    for (const auto& [choice, mark] : quotas) {
        ArtistEditBuffer.Label = QStringLiteral("Quota");
        ArtistEditBuffer.Quota = QLatin1String(choice);
        ASSERT_EQ(Save(1, 1), ArtistSaveResult::Ok) << choice;
        EXPECT_EQ(At(Stored(1, ArtistEditBuffer.Code), 265, 1), QByteArray(mark)) << choice;
    }
}

// Stations 1 and 3 update the record they hold, while station 2 gets a new one. The quota shows
// the difference: "N" is no choice, so the stored "-" stays on 1 and 3, and the inserted record
// has a blank.
TEST_F(ArtistSave, ExistingArtistMissingOnAStationIsInsertedThere) {
    for (int16_t station : {1, 3}) StoreArtist(station, "00012", "Old name", "-");
    FrmSelectArtistes* dialog = LoadedDialog();
    ASSERT_EQ(Items(dialog->ListeArtiste[1]), QStringList({"00012"}));
    // Marks the letter as already read, so that the node added below stands for one the user had
    // opened.
    MusicTrees::SetNodeTag(Letter(15), MusicTrees::kTagLoaded);
    QTreeWidgetItem* node =
        MusicTrees::AddChildNode(tree_, Letter(15), QStringLiteral("00012"), "Old name");

    ArtistEditBuffer.Code = QStringLiteral("00012");
    ArtistEditBuffer.Label = QStringLiteral("New name");
    ArtistEditBuffer.Quota = QStringLiteral("N");  // no choice: the stored quota stays
    ArtistEditBuffer.MusicStoryId = QStringLiteral("77");
    EXPECT_EQ(Save(1, 3), ArtistSaveResult::Ok);
    EXPECT_TRUE(base.boxes.empty());
    const std::array<const char*, 3> quotas = {"-", " ", "-"};
    for (int16_t station = 1; station <= 3; ++station) {
        const QByteArray record = Stored(station, "00012");
        EXPECT_EQ(At(record, 16, 8), QByteArray("New name")) << "station " << station;
        // Station 1 is entry 0 of the array.
        EXPECT_EQ(At(record, 265, 1), QByteArray(quotas[size_t(station - 1)]))
            << "station " << station;
    }
    // Renamed in place, in the dialog and in the tree, whatever its new initial.
    EXPECT_EQ(Items(dialog->ListeArtiste[0]), QStringList({"New name"}));
    EXPECT_EQ(Items(dialog->ListeArtiste[1]), QStringList({"00012"}));
    // The same node object as before: it was renamed, not removed and added again.
    EXPECT_EQ(MusicTrees::FindNode(tree_, "00012"), node);
    // "New name" starts with another letter, yet the node stays under the one where it was.
    EXPECT_EQ(node->parent(), Letter(15));
    EXPECT_EQ(node->text(0), QStringLiteral("New name"));
    // The Music Story id 77 set above decides the picture.
    EXPECT_EQ(MusicTrees::NodeImage(node), MusicTrees::kImageArtistWithId);
}

TEST_F(ArtistSave, NewArtistJoinsItsLetterOnlyWhenThatLetterWasRead) {
    struct Case {
        const char* label;
        int letter;
        bool read;
    };
    // An accented initial and a digit both go to item 0, and a lower-case initial is taken like a
    // capital. Bob's letter is never marked as read, so he must get no node.
    const std::vector<Case> cases = {
        {"Édith", 0, true}, {"1789", 0, true}, {"xavier", 23, true}, {"Bob", 2, false}};
    for (const Case& c : cases) {
        if (c.read) MusicTrees::SetNodeTag(Letter(c.letter), MusicTrees::kTagLoaded);
    }
    // One artist in the dialog beforehand, so that the emptied lists at the end prove something.
    StoreArtist(1, "00100", "Listed", "O");
    FrmSelectArtistes* dialog = LoadedDialog();
    ASSERT_EQ(dialog->ListeArtiste[0]->count(), 1);
    for (const Case& c : cases) {
        // A fresh edit record has no code, so each case creates an artist and does not rename the
        // last one.
        ArtistEditBuffer = ArtistEditData{};
        ArtistEditBuffer.Label = QString::fromUtf8(c.label);
        ASSERT_EQ(Save(1, 1), ArtistSaveResult::Ok) << c.label;
        const QString code = ArtistEditBuffer.Code;
        QTreeWidgetItem* node = MusicTrees::FindNode(tree_, code);
        if (!c.read) {
            EXPECT_EQ(node, nullptr) << c.label;
            continue;
        }
        // Asserted, because the lines below use the node.
        ASSERT_NE(node, nullptr) << c.label;
        EXPECT_EQ(node->parent(), Letter(c.letter)) << c.label;
        EXPECT_EQ(node->text(0), ArtistEditBuffer.Label);
        EXPECT_EQ(node->foreground(0).color(), MusicTrees::kItemText);
        // No Music Story id was given, hence the other picture.
        EXPECT_EQ(MusicTrees::NodeImage(node), MusicTrees::kImageArtistWithoutId);
    }
    // A new artist empties the dialog's lists, which fill again when next shown.
    EXPECT_EQ(dialog->ListeArtiste[0]->count(), 0);
    EXPECT_EQ(dialog->ListeArtiste[1]->count(), 0);
}

// When no code is free, nothing may be written: not under the taken code, and not under a blank
// one.
TEST_F(ArtistSave, NoFreeCodeWritesNothing) {
    NumberingRangeTable& ranges = Db.NumberingRanges[0];
    for (NumberingRange& range : ranges.Ranges)
        range = {QStringLiteral("00001"), QStringLiteral("ZZZZZ")};
    // The artists' range holds the single code 00012, which is stored below. The other ranges are
    // wide open, so a free code taken from the wrong range would show.
    ranges.Ranges[0] = {QStringLiteral("00012"), QStringLiteral("00012")};  // the artists'
    // Marks the table as read, so that the ranges set here are the ones used.
    ranges.Loaded = true;
    StoreArtist(1, "00012", "Taken", "O");

    ArtistEditBuffer.Label = QStringLiteral("Nobody");
    EXPECT_EQ(Save(-1, -1), ArtistSaveResult::Failed);
    EXPECT_TRUE(ArtistEditBuffer.Code.trimmed().isEmpty());
    ASSERT_EQ(base.boxes.size(), 1u);
    EXPECT_TRUE(base.boxes[0].text.startsWith(QStringLiteral("Aucun code libre")));
    for (int16_t station = 2; station <= 3; ++station) {
        // Only station 1 held 00012 at the start; it must not have been spread to the others.
        EXPECT_TRUE(Stored(station, "00012").isEmpty()) << "station " << station;
        EXPECT_TRUE(Stored(station, "     ").isEmpty()) << "station " << station;
    }
    EXPECT_TRUE(Stored(1, "     ").isEmpty());
}

// A failing station must not hold back the others: 1 and 3 get the artist, 2 is left out, and the
// user sees a single box. The result is still a failure, so the caller knows that the work is not
// complete.
TEST_F(ArtistSave, FailedStationIsReportedOnceAndSkipped) {
    const QByteArray station2 = FailingCalls::HandleOf(2, DbFile::Artists);
    // Calls are matched to the station by this handle, so it has to be a full one before it is
    // used.
    ASSERT_EQ(station2.size(), 4);
    struct Case {
        const char* what;
        int16_t op;
        int16_t status;
    };
    const std::vector<Case> cases = {
        {"read", Op::GetEqual, RecordManager::Status::IoError},
        {"write", Op::Insert, RecordManager::Status::DiskFull},
    };
    for (const Case& c : cases) {
        base.boxes.clear();
        // Only the case's operation on station 2's artist file fails; 0 lets the other calls
        // through.
        auto failing = FailingCalls::Install([&](const FailingCalls::Call& call) {
            return call.op == c.op && FailingCalls::On(call, station2) ? c.status : 0;
        });
        ArtistEditBuffer = ArtistEditData{};
        ArtistEditBuffer.Label = QStringLiteral("Partial");
        EXPECT_EQ(Save(1, 3), ArtistSaveResult::Failed) << c.what;
        EXPECT_EQ(base.boxes.size(), 1u) << c.what;
        const QString code = ArtistEditBuffer.Code;
        // The check below reads with GetEqual, the very operation the first case makes fail, so
        // the hook has to go first.
        failing.Set(nullptr);
        for (int16_t station = 1; station <= 3; ++station) {
            EXPECT_EQ(Stored(station, code).isEmpty(), station == 2)
                << c.what << ", station " << station;
        }
        // Saving again completes station 2.
        EXPECT_EQ(Save(1, 3), ArtistSaveResult::Ok) << c.what;
        // The code survived the failed save, so the second one updates stations 1 and 3 and
        // inserts on station 2 under the same code.
        EXPECT_FALSE(Stored(2, code).isEmpty()) << c.what;
    }
}

// A picture ends up as the artist's code with .jpg in the image folder, and the edit record then
// points there. A source that does not exist leaves the edit record's path as it was and does not
// fail the save.
TEST_F(ArtistSave, PictureIsFiledAsJpeg) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = QStringLiteral("C:\\Sources\\photo.png");
    const QString jpeg = QStringLiteral("C:\\Sources\\photo.jpg");
    QDir().mkpath(base.site.Native(QStringLiteral("C:\\Sources\\")));
    ASSERT_TRUE(picture.save(base.site.Native(png), "PNG"));
    ASSERT_TRUE(picture.save(base.site.Native(jpeg), "JPG"));

    struct Case {
        const char* what;
        QString source;
        bool filed;
    };
    const std::vector<Case> cases = {
        {"a PNG is encoded", png, true},
        {"a JPEG is copied", jpeg, true},
        {"a missing file is left", QStringLiteral("C:\\Sources\\absent.jpg"), false},
    };
    for (const Case& c : cases) {
        ArtistEditBuffer = ArtistEditData{};
        ArtistEditBuffer.Label = QStringLiteral("Pictured");
        ArtistEditBuffer.ImageFile = c.source;
        ASSERT_EQ(Save(1, 1), ArtistSaveResult::Ok) << c.what;
        const QString target = kImages + ArtistEditBuffer.Code.trimmed() + QStringLiteral(".jpg");
        EXPECT_EQ(ArtistEditBuffer.ImageFile, c.filed ? target : c.source) << c.what;
        // The filing copies and does not move, so a source that was there is still there.
        EXPECT_TRUE(Exists(c.source) || !c.filed) << c.what << ": the source stays";
        if (!c.filed) continue;
        // The format is found from the content, so a PNG that had merely been given a .jpg name
        // would be caught.
        EXPECT_EQ(QImageReader(base.site.Native(target)).format(), "jpeg") << c.what;
        if (c.source == jpeg) {
            // A JPEG has to arrive byte for byte; encoding it again would change the data.
            EXPECT_EQ(ReadBytes(base.site.Native(target)), ReadBytes(base.site.Native(jpeg)));
        }
    }
}

// The state after the duplicate command and before the first save: the source artist is on all
// stations with its picture and note, and the edit record has a label but no code.
class ArtistDuplicate : public ArtistSave {
protected:
    void SetUp() override {
        // Runs first, because it resets the edit record and opens the base that the lines below
        // fill.
        ArtistSave::SetUp();
        for (int16_t station = 1; station <= 3; ++station) {
            StoreArtist(station, "00012", "Source", "O");
        }
        WriteBytes(base.site.Native(kImages + "00012.jpg"), JpegBytes());
        WriteBytes(base.site.Native(kNotes + "Artiste\\00012.rtf"), "{\\rtf1 note}");
        // The duplicate command turned the edit record into an unsaved copy of 00012.
        ArtistEditBuffer.Label = QStringLiteral("Copy");
        ArtistEditBuffer.DuplicateMode = true;
        ArtistEditBuffer.DuplicateSource = QStringLiteral("00012");
        ArtistEditBuffer.DuplicateImage = true;
        ArtistEditBuffer.DuplicateNote = true;
    }
};

TEST_F(ArtistDuplicate, CopyTakesANewCodeAndTheSourceFiles) {
    ASSERT_EQ(Save(2, 2), ArtistSaveResult::Ok);
    const QString code = ArtistEditBuffer.Code;
    // The code follows the highest one in use, 00012, although 00001 to 00011 are free.
    ASSERT_EQ(code, QStringLiteral("00013"));
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(At(Stored(station, code), 16, 4), QByteArray("Copy")) << "station " << station;
    }
    // Comes after the save, because the target files are named after the code that the save gave
    // out.
    Duplicate();
    // Ending this mode is what makes the second call below do nothing.
    EXPECT_FALSE(ArtistEditBuffer.DuplicateMode);
    EXPECT_TRUE(base.boxes.empty());
    EXPECT_EQ(ReadBytes(base.site.Native(kImages + "00013.jpg")), JpegBytes());
    // The note goes along under the new code, with its content unchanged.
    EXPECT_EQ(ReadBytes(base.site.Native(kNotes + "Artiste\\00013.rtf")),
              QByteArray("{\\rtf1 note}"));
    // The files are copied, so the source artist keeps its own.
    EXPECT_TRUE(Exists(kImages + "00012.jpg"));

    // The duplicate state is over: a new save copies nothing more.
    QFile::remove(base.site.Native(kImages + "00013.jpg"));
    // With the copy removed just above, a second round of copying would bring it back and be seen.
    Duplicate();
    EXPECT_FALSE(Exists(kImages + "00013.jpg"));
}

TEST_F(ArtistDuplicate, TargetThatCannotBeReplacedIsTold) {
    ASSERT_EQ(Save(1, 1), ArtistSaveResult::Ok);
    // A folder in the picture's place cannot be deleted as a file.
    const QString target = kImages + "00013.jpg";
    // The inner folder keeps the target from being empty, so it cannot be removed as a plain
    // folder either.
    ASSERT_TRUE(QDir().mkpath(base.site.Native(target) + "/inside"));
    Duplicate();
    // The duplicate state ends even when a file could not be copied, so a later save does not try
    // again.
    EXPECT_FALSE(ArtistEditBuffer.DuplicateMode);
    ASSERT_EQ(base.boxes.size(), 1u);
    EXPECT_EQ(base.boxes[0].text,
              QStringLiteral("Impossible de remplacer le fichier:\r\n\r\n") + target);
    EXPECT_EQ(base.boxes[0].icon, MsgBox::Icon::Critical);
    // The note is copied all the same.
    EXPECT_TRUE(Exists(kNotes + "Artiste\\00013.rtf"));
}

}  // namespace
