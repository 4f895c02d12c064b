// The track delete on a real empty base of three stations: the track's records in every station
// file go, those of other tracks and other days stay, the counters of its own codes move back and
// no other, and its picture, note and sound go last; a station whose delete fails keeps the files
// and is reported once, an artist that cannot be read keeps its counters alone.
#include "records/track_delete.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

#include "core/number_text.h"
#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_sound.h"
#include "platform/recordmanager/btrcall.h"
#include "records/track_counters.h"
#include "shell/frm_msg.h"
#include "shell/please_wait.h"
#include "sound/sound_records.h"
#include "state/db_state.h"
#include "state/settings_state.h"
#include "state/site_state.h"
#include "support/empty_base_site.h"
#include "support/failing_calls.h"
#include "support/hook_scope.h"

namespace {

namespace Op = RecordManager::Op;
using Lib_MusicStory::TrackDeleteResult;

// Eight characters, the width of the code keys read below. The expected lists are built from the
// same constant, so a code of another length would no longer fit the layouts or the key widths.
const QString kCode = QStringLiteral("JIN00042");
const QString kImages = QStringLiteral("C:\\Images\\Disques\\");
const QString kNotes = QStringLiteral("C:\\Notes\\");
const QString kPicture = kImages + QStringLiteral("JIN00042.jpg");
const QString kNote = kNotes + QStringLiteral("Disque\\JIN00042.rtf");
const QString kJingles = QStringLiteral("C:\\Sons\\Jingles\\");
// The delete passes this label with its database calls, and the first test looks for it in the
// call history to tell the delete's calls from the test's own.
const QString kLabel = QStringLiteral("Lib_MusicStory:SupprimeMorceau");

// Text at a 0-based offset of a record.
struct Put {
    uint16_t offset;
    QString text;
};
using Fields = std::vector<Put>;

// Builds the record in the buffer that all code shares for this file, then inserts it from there.
// Whatever the buffer held before is lost, so a record that is still needed must be copied out
// first. The assertion ends only this function; the caller goes on.
void Store(int16_t station, const RecordLayout& layout, const Fields& fields) {
    RecordImage image(layout, Db.DbRecordBuffer[layout.fileNo]);
    // The buffer still holds the last record read or written in this file, and without the clear
    // its bytes would show between the fields set below.
    image.Clear();
    for (const Put& put : fields) {
        // The field is made just as wide as its text, so a Put touches nothing beyond its own
        // characters. The text {8, "00007"}, for example, covers bytes 8 to 12.
        image.SetText(FieldDef{"", put.offset, uint16_t(put.text.size()), FieldKind::Text},
                      put.text);
    }
    QString key;
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::Insert, key, 0, layout.fileNo, station,
                                              QStringLiteral("Test:Store")),
              0)
        << layout.typeName << " on station " << station;
}

// Every key keyNo (width characters) of fileNo holds on a station, in key order.
QStringList Keys(int16_t station, int16_t fileNo, int16_t keyNo, int width) {
    QStringList keys;
    // The low bound is zero characters over the whole key width and the high bound is 0xFF
    // characters, longer than any width used here, so the range takes in every key.
    Lib_Data_BTrieve::WalkKeyRange({.base = 0,
                                    .station = station,
                                    .fileNo = fileNo,
                                    .keyNo = keyNo,
                                    .low = QString(width, QChar(0)),
                                    .high = QString(40, QChar(0xFF)),
                                    .label = QStringLiteral("Test:Read")},
                                   [&](const QString& key) {
                                       // Padding is cut off so that keys compare with the plain
                                       // texts in FileCase::kept. Returning true keeps the walk
                                       // going to the end.
                                       keys << key.trimmed();
                                       return true;
                                   });
    return keys;
}

QString Day(int daysFromToday) {
    return Lib_Public::D2S(QDate::currentDate().addDays(daysFromToday));
}

// The records of the base, with the keys that the delete leaves.
struct FileCase {
    const char* what;
    // Held by reference, so it must name a layout that outlives the case, such as the Layout
    // constants of the record types.
    const RecordLayout& layout;
    // The key walked when checking, not always key 0: the criteria are read by key 2, which leads
    // with the track code.
    int16_t keyNo;
    int keyWidth;
    std::vector<Fields> records;
    // Must be in key order, since it is compared as a list with what Keys returns, and without
    // padding.
    QStringList kept;
};

// Called both to seed the stations and to check them. The track JIN00042 itself is not in the
// "tracks" row, because SetUp stores it with the fields the delete needs. REC00042 is expected to
// go with it, having the same number under another prefix, while the "A" history record of the
// same code stays.
std::vector<FileCase> FileCases() {
    const QString soundEvent = QStringLiteral("Son");
    // Date text of 8 characters and 11 digits make up the 19 characters of the running order key.
    // The last digit alone separates this record from the one of another kind on the same day.
    const QString today = Day(0) + QStringLiteral("10000000001");
    const QString otherKind = Day(0) + QStringLiteral("10000000002");
    // Differs from today's event only in its day, so it shows that the date decides. It sorts
    // before today's keys and therefore comes first in the expected list.
    const QString yesterday = Day(-1) + QStringLiteral("10000000001");
    return {
        // clang-format off
        {"subject stacks", SubjectStackRecord::Layout, 0, 8,
         {{{0, kCode}, {8, QStringLiteral("00007")}}, {{0, QStringLiteral("JIN00043")}}},
         {QStringLiteral("JIN00043")}},
        {"category stacks and the recorder's stack", CategoryStackRecord::Layout, 0, 8,
         {{{0, kCode}}, {{0, QStringLiteral("REC00042")}}, {{0, QStringLiteral("REC00043")}}},
         {QStringLiteral("REC00043")}},
        {"recorder table", RecorderTrackRecord::Layout, 0, 8, {{{0, kCode}}}, {}},
        {"criteria by track code", TrackKeyRecord::Layout, 2, 8,
         {{{0, QStringLiteral("ANNEE1998 ")}, {10, kCode}},
          {{0, QStringLiteral("BPM  00095")}, {10, kCode}}},
         {}},
        {"cue points", CuePointRecord::Layout, 0, 11,
         {{{0, kCode + QStringLiteral("P01")}}, {{0, kCode + QStringLiteral("P02")}},
          {{0, QStringLiteral("JIN00043P01")}}},
         {QStringLiteral("JIN00043P01")}},
        {"information", TrackInfoRecord::Layout, 0, 10, {{{0, kCode + QStringLiteral("03")}}}, {}},
        {"running order: today's sound event goes, yesterday's and another kind stay",
         EventHistoryRecord::Layout, 0, 19,
         {{{0, today}, {31, soundEvent}, {55, kCode}},
          {{0, yesterday}, {31, soundEvent}, {55, kCode}},
          {{0, otherKind}, {31, QStringLiteral("Pub")}, {55, kCode}}},
         {yesterday, otherKind}},
        {"broadcast history", BroadcastCodeRecord::Layout, 0, 11,
         {{{0, QStringLiteral("M") + kCode}}, {{0, QStringLiteral("A") + kCode}}},
         {QStringLiteral("A") + kCode}},
        {"tracks", TrackRecord::Layout, 0, 8, {{{0, QStringLiteral("JIN00043")}}},
         {QStringLiteral("JIN00043")}},
        // clang-format on
    };
}

// "count/duration" (and the has-tracks mark of an artist) of a counter on a station.
struct Counter {
    const char* what;
    // Also tells the two kinds of counter apart: SetUp chooses the record layout by it, and
    // CounterOf adds the mark for artists only.
    int16_t fileNo;
    QString key;
    uint16_t countOffset;  // count 4 digits, duration 8 digits right after
    Fields stored;
    QString after;
};

// The track lasts 215, so each counter it uses loses 1 and 215: 7/1500 becomes 6/1285 and 3/600
// becomes 2/385. Neither number goes below 0, so 1/100 ends at 0/0 and 0/0 stays. An artist left
// without tracks changes its mark from O to N. Tests pick entries 0 and 4 by position, so new
// entries belong at the end.
std::vector<Counter> Counters() {
    const uint16_t details = CodeRecord::Data.offset;
    // The table name fills the first 5 characters and the code follows at 5; together they are the
    // 10-character key, such as CATEGCAT01. The counts are one text of 12 digits, 4 for the number
    // and 8 for the duration.
    const auto codeEntry = [&](const char* table, const char* code, const char* counts) {
        return Fields{{0, QLatin1String(table)},
                      {5, QLatin1String(code)},
                      {uint16_t(details + CodeRecord::kTrackCountIndex), QLatin1String(counts)}};
    };
    const uint16_t countAt = uint16_t(details + CodeRecord::kTrackCountIndex);
    return {
        {"category", DbFile::Codes, QStringLiteral("CATEGCAT01"), countAt,
         codeEntry("CATEG", "CAT01", "000700001500"), QStringLiteral("0006/00001285")},
        {"the blank category's entry", DbFile::Codes, QStringLiteral("CATEG     "), countAt,
         codeEntry("CATEG", "     ", "000500000500"), QStringLiteral("0005/00000500")},
        {"subject below the track's duration", DbFile::Codes, QStringLiteral("THEME00007"), countAt,
         codeEntry("THEME", "00007", "000100000100"), QStringLiteral("0000/00000000")},
        {"subject already at 0", DbFile::Codes, QStringLiteral("THEME00008"), countAt,
         codeEntry("THEME", "00008", "000000000000"), QStringLiteral("0000/00000000")},
        {"main artist's last track",
         DbFile::Artists,
         QStringLiteral("00001"),
         ArtistRecord::TrackCount.offset,
         {{0, QStringLiteral("00001")}, {45, QStringLiteral("O000100000215")}},
         QStringLiteral("0000/00000000 N")},
        {"second artist",
         DbFile::Artists,
         QStringLiteral("00002"),
         ArtistRecord::TrackCount.offset,
         {{0, QStringLiteral("00002")}, {45, QStringLiteral("O000300000600")}},
         QStringLiteral("0002/00000385 O")},
    };
}

// Reads through the shared buffer of the file, replacing its content. A failed read gives
// "missing" instead of stopping the test, so the comparison that follows shows which counter and
// station it was.
QString CounterOf(int16_t station, const Counter& counter) {
    QString key = counter.key;
    if (Lib_Data_BTrieve::BTRieveStatus(0, Op::GetEqual, key, 0, counter.fileNo, station,
                                        QStringLiteral("Test:Read")) != 0) {
        return QStringLiteral("missing");
    }
    const QByteArray& bytes = Db.DbRecordBuffer[counter.fileNo];
    // Starts one byte before the count to take in the artist's mark: 1 + 4 + 8 = 13 characters.
    // "O000300000600" is split into "0003", "00000600" and the mark "O". For a code entry the
    // first byte is read but dropped.
    const QString text = QString::fromLatin1(bytes.mid(counter.countOffset - 1, 13));
    const QString counts = text.mid(1, 4) + u'/' + text.mid(5, 8);
    return counter.fileNo == DbFile::Artists ? counts + u' ' + text.left(1) : counts;
}

class TrackDelete : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        // The files must be open before the first Store below, which inserts through them.
        base.OpenAll();
        Site = SiteState();
        // Must agree with the three stations the base was made with and with the loops from 1 to 3
        // in the tests.
        Site.Bases[0].StationCount = 3;
        Site.Bases[0].TrackImageFolder = kImages;
        Site.Bases[0].NotesFolder = kNotes;
        for (const QString& file : {kPicture, kNote}) {
            const QString path = base.site.Native(file);
            QDir().mkpath(QFileInfo(path).path());
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("x");
        }
        for (int16_t station = 1; station <= 3; ++station) {
            // The two texts of ten digits each hold two codes of 5: artists 00001 and 00002, then
            // subjects 00007 and 00008. With category CAT01 and duration 0215 they name exactly
            // the counters that Counters() expects to move.
            Store(station, TrackRecord::Layout,
                  {{0, kCode},
                   {8, QStringLiteral("0000100002")},
                   {23, QStringLiteral("Indicatif")},
                   {68, QStringLiteral("CAT01")},
                   {103, QStringLiteral("0215")},
                   {113, QStringLiteral("0000700008")},
                   {465, QStringLiteral("00")}});
            for (const FileCase& file : FileCases()) {
                for (const Fields& record : file.records) Store(station, file.layout, record);
            }
            for (const Counter& counter : Counters()) {
                Store(station,
                      counter.fileNo == DbFile::Codes ? CodeRecord::Layout : ArtistRecord::Layout,
                      counter.stored);
            }
        }
        // One sound information file serves every station of the base.
        Store(1, SoundInfoRecord::Layout, {{0, kCode}});
        // Brings up the message window in which the delete shows its progress; the first test
        // reads its label afterwards.
        Lib_Main::AfficherFrmMsg(-1, QStringLiteral("Test"));
    }
    void TearDown() override {
        Lib_Main::AfficherFrmMsg(0, QStringLiteral("Test"));
        // Site is global, so the three stations and the folders set here would otherwise reach the
        // next test.
        Site = SiteState();
    }

    // The outcome comes back twice, as the return value and in result. The tests that check result
    // start it at the opposite of what they expect, so a delete that leaves it untouched is
    // noticed.
    TrackDeleteResult Delete(bool& result) {
        return Lib_MusicStory::SupprimeMorceau(0, kCode, result);
    }

    bool Exists(const QString& file) { return QFile::exists(base.site.Native(file)); }
    // Opening a file for writing does not create its folder, so the folder is made first. One byte
    // is enough, as only the file's existence is checked.
    void Write(const QString& file) {
        const QString path = base.site.Native(file);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("x");
    }

    EmptyBaseSite base{3};
};

TEST_F(TrackDelete, RemovesTheTrackFromEveryStation) {
    bool result = false;
    EXPECT_EQ(Delete(result), TrackDeleteResult::Ok);
    EXPECT_TRUE(result);
    EXPECT_TRUE(base.boxes.empty());
    // The counters of the last station are read and written under the delete's own label.
    const QStringList calls(Db.DbCallHistory[0].begin(), Db.DbCallHistory[0].end());
    // The history is copied before the checks below add their own reads, labelled Test:Read. This
    // line also makes sure that the loop after it has at least one call to look at.
    EXPECT_FALSE(calls.filter(QStringLiteral("File:20 Station:3 OP:03")).isEmpty());
    // The filter matches part of the text, so "File:2" also takes File:20 and any other number
    // that starts with 2.
    for (const QString& call : calls.filter(QStringLiteral("File:2"))) {
        EXPECT_TRUE(call.endsWith(u'[' + kLabel + u']')) << call.toStdString();
    }
    for (int16_t station = 1; station <= 3; ++station) {
        for (const FileCase& file : FileCases()) {
            EXPECT_EQ(Keys(station, file.layout.fileNo, file.keyNo, file.keyWidth), file.kept)
                << file.what << " on station " << station;
        }
        // The record was stored through station 1 only, yet it must be gone whichever station is
        // asked, because they share the file.
        EXPECT_EQ(Keys(station, DbFile::SoundInfo, 0, 8), QStringList()) << "station " << station;
        for (const Counter& counter : Counters()) {
            EXPECT_EQ(CounterOf(station, counter), counter.after)
                << counter.what << " on station " << station;
        }
    }
    EXPECT_FALSE(Exists(kPicture));
    EXPECT_FALSE(Exists(kNote));
    ASSERT_NE(FrmMsg::Loaded(), nullptr);
    // The track's label, the last station and the last step: the progress has run to its end.
    EXPECT_EQ(FrmMsg::Loaded()->LabelMsgInit->text(), QStringLiteral("Indicatif:3: 15/15"));

    // Deleting again finds nothing left and moves no counter, not even the blank category's.
    EXPECT_EQ(Delete(result), TrackDeleteResult::Ok);
    // Counting twice would show here: the second artist, for instance, would fall from
    // 0002/00000385 to 0001/00000170.
    for (int16_t station = 1; station <= 3; ++station) {
        for (const Counter& counter : Counters()) {
            EXPECT_EQ(CounterOf(station, counter), counter.after)
                << counter.what << " on station " << station;
        }
    }
}

TEST_F(TrackDelete, FailedStationKeepsTheFilesAndIsReportedOnce) {
    // Every delete on station 2 meets a full disk, but for a file the stations share.
    std::vector<QByteArray> station2;
    for (int16_t fileNo = 0; fileNo < kDbFiles; ++fileNo) {
        const QByteArray handle = FailingCalls::HandleOf(2, fileNo);
        // Files without a 4-byte handle are left out, and so is a file whose handle equals station
        // 1's. Failing a shared handle would make station 1 fail too and spoil the expected
        // result.
        if (handle.size() == 4 && handle != FailingCalls::HandleOf(1, fileNo)) {
            station2.push_back(handle);
        }
    }
    auto failing = FailingCalls::Install([&](const FailingCalls::Call& call) -> int16_t {
        // Only deletes fail, and 0 lets a call through. Keys and CounterOf can therefore still
        // read station 2 while the hook is in place.
        if (call.op != Op::Delete) return 0;
        for (const QByteArray& handle : station2) {
            if (FailingCalls::On(call, handle)) return RecordManager::Status::DiskFull;
        }
        return 0;
    });

    bool result = true;
    EXPECT_EQ(Delete(result), TrackDeleteResult::Failed);
    EXPECT_FALSE(result);
    // One box, although several files of station 2 refuse their deletes.
    EXPECT_EQ(base.boxes.size(), 1u);
    EXPECT_TRUE(Exists(kPicture));
    EXPECT_TRUE(Exists(kNote));
    // Indexed by station - 1. Station 1 is finished before the failure; station 3 still holds the
    // track although nothing fails there, because the work stops at station 2.
    const std::array<bool, 3> held = {false, true, true};
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(Keys(station, DbFile::Tracks, 0, 8).contains(kCode), held[size_t(station - 1)])
            << "station " << station;
        // A station that still holds the track keeps counting it.
        EXPECT_EQ(CounterOf(station, Counters()[0]), held[size_t(station - 1)]
                                                         ? QStringLiteral("0007/00001500")
                                                         : QStringLiteral("0006/00001285"))
            << "station " << station;
    }

    // Once the failure is gone, deleting again finishes the work.
    failing.Set(nullptr);
    // Station 1 no longer has the track, so this second pass must leave its category at
    // 0006/00001285 and not take it down to 0005/00001070.
    EXPECT_EQ(Delete(result), TrackDeleteResult::Ok);
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(CounterOf(station, Counters()[0]), QStringLiteral("0006/00001285"))
            << "station " << station;
    }
    EXPECT_FALSE(Exists(kPicture));
}

// The artist read that fails has been reported by the database call: the artist keeps its
// counters, and the rest of the delete goes on.
TEST_F(TrackDelete, AnArtistThatCannotBeReadKeepsItsCountersAndTheDeleteGoesOn) {
    const QByteArray artists2 = FailingCalls::HandleOf(2, DbFile::Artists);
    // Only direct reads of station 2's artist file fail, so its other files and the other stations
    // work as usual.
    auto failing = FailingCalls::Install([&](const FailingCalls::Call& call) -> int16_t {
        return call.op == Op::GetEqual && FailingCalls::On(call, artists2)
                   ? RecordManager::Status::IoError
                   : 0;
    });
    bool result = false;
    EXPECT_EQ(Delete(result), TrackDeleteResult::Ok);
    // CounterOf reads artists with the same operation, so the hook has to go first; otherwise
    // station 2's artists would come back as "missing".
    failing.Set(nullptr);
    EXPECT_TRUE(result);
    // One box for each of the track's two artists on station 2.
    EXPECT_EQ(base.boxes.size(), 2u);
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_FALSE(Keys(station, DbFile::Tracks, 0, 8).contains(kCode)) << "station " << station;
        for (const Counter& counter : Counters()) {
            const bool kept = station == 2 && counter.fileNo == DbFile::Artists;
            const QString now = CounterOf(station, counter);
            // Stored and expected counters differ for both artists, so "not equal to after" means
            // not moved back. It would accept any other text as well, which is why the main
            // artist's exact value is checked after the loop.
            EXPECT_EQ(now == counter.after, !kept) << counter.what << " on station " << station;
        }
    }
    EXPECT_EQ(CounterOf(2, Counters()[4]), QStringLiteral("0001/00000215 O"));
    EXPECT_FALSE(Exists(kPicture));
}

TEST_F(TrackDelete, ASoundThatStaysIsToldAndItsTwinGoesAllTheSame) {
    Settings.ZoneSoundFolder[0][1][0] = kJingles;
    Settings.ZoneLocalFolder[0] = QStringLiteral("C:\\KX_Local\\");
    QString sound;
    int32_t duration = 0;
    // Asks for the path with the program's own lookup instead of building it here, so the obstacle
    // below stands where the track's sound is looked for.
    ASSERT_TRUE(Lib_Charger::ChargerDonneesSonMorceau(0, 1, kCode, QString(), sound, duration,
                                                      QStringLiteral("Test:Sound")));
    // The twin's name is made by replacing this extension. With another one the replacement would
    // change nothing and both names would be the same file.
    ASSERT_TRUE(sound.endsWith(QStringLiteral(".s48"), Qt::CaseInsensitive)) << sound.toStdString();
    QString twin = sound;
    twin.replace(QStringLiteral(".s48"), QStringLiteral(".gpx"), Qt::CaseInsensitive);
    // A folder in the sound's place cannot be deleted as a file.
    ASSERT_TRUE(QDir().mkpath(base.site.Native(sound) + QStringLiteral("/inside")));
    Write(twin);

    bool result = true;
    EXPECT_EQ(Delete(result), TrackDeleteResult::Failed);
    EXPECT_FALSE(result);
    // Must stop the test on failure, since the next line reads the first box.
    ASSERT_EQ(base.boxes.size(), 1u);
    EXPECT_EQ(base.boxes[0].text,
              QStringLiteral("Impossible de supprimer le fichier son: \r\n\r\n") + sound);
    // The existence test is also true for a folder, which is what stands at this path.
    EXPECT_TRUE(Exists(sound));
    EXPECT_FALSE(Exists(twin));
    // Unlike a station that fails, a sound that stays does not hold back the picture and the note:
    // the records are already gone.
    EXPECT_FALSE(Exists(kPicture));
    EXPECT_FALSE(Exists(kNote));
}

}  // namespace
