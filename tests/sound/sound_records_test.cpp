// The sound records of a track on a real station database: the sound file and duration from the
// recorder's track table (file 26), its records made from the track and its artists when missing,
// and the sound information record (file 37) made, refreshed or completed from the file on disk.
#include "sound/sound_records.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <optional>
#include <vector>

#include "core/file_properties.h"
#include "core/number_text.h"
#include "database/db_call.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_sound.h"
#include "platform/recordmanager/btrcall.h"
#include "platform/text/cp1252.h"
#include "state/db_state.h"
#include "state/settings_state.h"
#include "support/empty_base_site.h"
#include "support/hook_scope.h"
#include "system/ini.h"

namespace {

namespace Op = RecordManager::Op;

// The measurement remembers the last path it measured for a second, so every sound file of this
// program has a name of its own.
const QString kMusic = QStringLiteral("C:\\KX_Sons\\Musique\\");
// The second folder of the music series: folder index 1 in a record of file 26 leads here, index 0
// to the first.
const QString kMusic2 = QStringLiteral("C:\\KX_Sons\\Musique2\\");
const QString kJingles = QStringLiteral("C:\\KX_Sons\\Jingles\\");
const QString kLiners = QStringLiteral("C:\\KX_Sons\\Liners\\");
const QString kRubrics = QStringLiteral("C:\\KX_Sons\\Rubriques\\");
const QString kNews = QStringLiteral("C:\\KX_Sons\\Infos\\");
const QString kPre = QStringLiteral("C:\\KX_Sons\\Pre\\");
const QString kAds = QStringLiteral("C:\\KX_Sons\\Pub\\");
const QString kCaller = QStringLiteral("Test:Caller");
// Searched with the reference in front of it, so that lines about other sounds are not counted.
const QString kNotFoundLine = QStringLiteral(" not found |File #26 |Sub: ");
const QString kInsertedLine = QStringLiteral(" Record inserted in FQDBx26");
// File 26 keeps a title in two parts, 30 characters and then the rest. At 40 characters both parts
// have content: the first ends in "long de q" and the second is "uarante ca".
const QString kTitle = QStringLiteral("Une chanson au titre long de quarante ca");  // 40 characters

// Text fields are stored at a fixed width and read back with their trailing spaces, so expected
// values need the same padding.
QString Blanks(int count) {
    return QString(count, u' ');
}

// The seconds are zero, as the stored dates stop at the minute (YYYYMMDDhhmm).
QDateTime At(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Every test gets an empty database with four files open: artists (20), tracks (22), recorder
// tracks (26) and sound information (37). The helpers put records in directly, the tests then call
// the loading procedures and read the files back to compare.
class SoundRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ends the set-up when the site could not be made, since everything below needs its
        // database.
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.Open({20, 22, 26, 37});
        // The first index is the series and the second the folder within it. Only music gets two
        // folders here, which lets the tests tell whether the folder index of a record is
        // followed.
        auto& folders = Settings.ZoneSoundFolder[0];
        folders[0][0] = kMusic;  // music and "EXT"
        folders[0][1] = kMusic2;
        folders[1][0] = kJingles;
        folders[2][0] = kLiners;
        folders[3][0] = kRubrics;
        folders[4][0] = kNews;
        folders[5][0] = kPre;
        folders[6][0] = kAds;
        // A zone whose sounds are neither MP3 nor WAV, at 48 kHz: ".s48".
        Settings.ZoneLocalFolder[0] = QStringLiteral("C:\\KX_Local\\");
        const QString format = QStringLiteral("C:\\KX_Local\\QZ_PCX.ini");
        const QString section = QStringLiteral("Format_Son");
        Lib_Systeme::EcritureIni(format, section, QStringLiteral("Format_Son_In"),
                                 QStringLiteral("0"));
        Lib_Systeme::EcritureIni(format, section, QStringLiteral("Format_Son_In_Freq"),
                                 QStringLiteral("0"));
        // Collects the file number of each error that the database call reports. Errors shown by
        // the procedures under test arrive as message boxes instead, so a test can tell which of
        // the two reported.
        errorReport_.Set([this](int16_t, int16_t fileNo, const QString&, const QString&) {
            callReports.push_back(fileNo);
        });
    }

    // What InfoFichierSon gives back for a reference of station 1 of base 0.
    struct InfoAnswer {
        QString path;
        QDateTime created;
        QDateTime modified;
        int32_t size = -1;
        int32_t duration = 5;
    };
    // The answer starts with a size of -1 and a duration of 5, values that no test expects, so an
    // output left unwritten is noticed. The duration goes in as well as out: a caller can pass the
    // value it already knows.
    static InfoAnswer Info(const QString& reference, int32_t defaultDuration, bool refresh,
                           int32_t duration = 5) {
        InfoAnswer answer;
        answer.duration = duration;
        Lib_Charger::InfoFichierSon(0, 1, reference, defaultDuration, answer.path, answer.created,
                                    answer.modified, answer.size, answer.duration, refresh);
        return answer;
    }

    // Inserts whatever the file's shared record buffer holds, so it must directly follow the
    // filling of an image made by Fresh for the same file. The key is copied first because the
    // call may change it.
    static void Store(int16_t fileNo, const QString& key) {
        QString callKey = key;
        ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::Insert, callKey, 0, fileNo, 1,
                                                  QStringLiteral("Test:Store")),
                  0);
    }
    // The image lies over the record buffer that the database calls use, so setting a field
    // changes the next record to be written. Clearing it first keeps the fields of the last record
    // from passing into the new one.
    static RecordImage Fresh(const RecordLayout& layout) {
        RecordImage image(layout, Db.DbRecordBuffer[layout.fileNo]);
        image.Clear();
        return image;
    }

    static void Artist(const QString& code, const QString& label) {
        RecordImage image = Fresh(ArtistRecord::Layout);
        image.SetText(ArtistRecord::Code, code);
        image.SetText(ArtistRecord::Label, label);
        Store(20, code);
    }
    static void Track(const QString& reference, const QString& artist1, const QString& artist2) {
        RecordImage image = Fresh(TrackRecord::Layout);
        // The record has room for several artist codes; the tests fill the first two. Blank codes
        // are used to stand for a missing artist.
        image.SetText(TrackRecord::Code, reference);
        image.SetText(TrackRecord::ArtistCodes, artist1, 0);
        image.SetText(TrackRecord::ArtistCodes, artist2, 1);
        image.SetText(TrackRecord::Title, kTitle);
        image.SetText(TrackRecord::CategoryCode, QStringLiteral("POP"));
        Store(22, reference);
    }
    static void RecorderTrack(const QString& reference, const QString& folderIndex,
                              int32_t duration) {
        RecordImage image = Fresh(RecorderTrackRecord::Layout);
        image.SetText(RecorderTrackRecord::Code, reference);
        image.SetText(RecorderTrackRecord::FolderIndex, folderIndex);
        // Keeps state and duration in step: "E" for a sound with a duration, "N" for one that has
        // none yet.
        image.SetText(RecorderTrackRecord::SoundState,
                      duration > 0 ? QStringLiteral("E") : QStringLiteral("N"));
        image.SetInt32(RecorderTrackRecord::Duration, duration);
        // An insert takes its keys from the record itself, so the key argument can stay blank.
        Store(26, QString(8, u' '));
    }
    static void SoundInfo(const QString& reference, const QString& created, const QString& modified,
                          int32_t size, int32_t duration) {
        RecordImage image = Fresh(SoundInfoRecord::Layout);
        image.SetText(SoundInfoRecord::Code, reference);
        image.SetText(SoundInfoRecord::DateCreated, created);
        image.SetText(SoundInfoRecord::DateModified, modified);
        // Both free texts name their reference, so a text that turns up in another sound's record
        // shows where it came from.
        image.SetText(SoundInfoRecord::At32, QStringLiteral("Note de ") + reference);
        image.SetInt32(SoundInfoRecord::Size, size);
        image.SetInt32(SoundInfoRecord::Duration, duration);
        image.SetText(SoundInfoRecord::State, QStringLiteral("N"));
        image.SetText(SoundInfoRecord::At224, QStringLiteral("Suite de ") + reference);
        Store(37, QString(8, u' '));
    }

    // The stored records of a file whose key 0 is the reference, in key order.
    static std::vector<QByteArray> Stored(int16_t fileNo, const QString& reference) {
        // Reads the first record by key and goes on with the next ones while the key still begins
        // with the reference. The limit of 10 keeps a faulty chain from running on.
        std::vector<QByteArray> records;
        QString key = reference;
        int16_t status = Lib_Data_BTrieve::BTRieveStatus(0, Op::GetEqual, key, 0, fileNo, 1,
                                                         QStringLiteral("Test:Read"));
        for (int i = 0; i < 10 && status == 0 && key.startsWith(reference); ++i) {
            // Each record is taken before the next read fills the buffer again. Note that this
            // leaves the buffer with the last record read, which some tests use on purpose.
            records.push_back(Db.DbRecordBuffer[fileNo]);
            status = Lib_Data_BTrieve::BTRieveStatus(0, Op::GetNext, key, 0, fileNo, 1,
                                                     QStringLiteral("Test:Read"));
        }
        return records;
    }
    static std::optional<QByteArray> StoredSoundInfo(const QString& reference) {
        const std::vector<QByteArray> records = Stored(37, reference);
        // Having no record is a valid answer that tests check for, so it is kept apart from an
        // empty one.
        if (records.empty()) return std::nullopt;
        return records.front();
    }

    // A sound file of size bytes, modified at the given time when one is given.
    void Sound(const QString& path, int size, const QDateTime& modified = {}) {
        WriteBytes(base.site.Native(path), QByteArray(size, '\x11'));
        // Without a date the file keeps the time of its writing.
        if (!modified.isValid()) return;
        QFile file(base.site.Native(path));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Set after the content is written, as the write would move the date again. Qt sets file
        // times only on an open file.
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // The creation date that the system gives for the file, as stored.
    static QString CreatedText(const QString& path) {
        // A test cannot choose the creation date as it does the modification date. It asks the
        // system through the same function as the program and compares the texts, cut to the
        // minute.
        FileShellDetails details;
        Lib_Public::InformationsFichier(path, details, false, false);
        return Lib_Public::Date2StringEx(details.DateCreated, QStringLiteral("YYYYMMDDhhmm"));
    }

    // The record manager answers status for a read by key equal to key, and works for the rest.
    void FailReadOf(const QString& key, int16_t status) {
        // Stands in for the record manager and answers the chosen status when the key begins with
        // the given text. Only the read by equal key is caught: inserts, updates and the step to
        // the next record go through to the real one. Calling Set(nullptr) on the scope ends this,
        // which a test must do before it uses Stored on the same key.
        recordManager_.Set([key, status](int16_t op, char* position, void* data, uint32_t* length,
                                         char* keyBuffer, uint8_t keyLength,
                                         int16_t keyNo) -> int16_t {
            if (op == Op::GetEqual && QByteArray(keyBuffer).startsWith(key.toLatin1())) {
                return status;
            }
            return RecordManager::BTRCALL(op, position, data, length, keyBuffer, keyLength, keyNo);
        });
    }

    QStringList LinesWith(const QString& text) const { return base.site.LogLinesWith(text); }

    EmptyBaseSite base{1};
    std::vector<int16_t> callReports;  // the reports of the database call itself, by file
    DbErrorReportScope errorReport_;
    RecordManagerCallScope recordManager_;
};

// --- Sound file and duration ---------------------------------------------------------------------

TEST_F(SoundRecordsTest, FolderOnlySeriesNeedNoDatabaseAndKeepTheDuration) {
    // The path of these two series follows from the folder and the reference alone.
    const struct {
        const char* reference;
        QString path;
    } cases[] = {{"EXT00001", kMusic + "EXT00001.s48"}, {"PRE00001", kPre + "PRE00001.s48"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        // A copy of the call history taken before the call; if it is the same afterwards, no
        // database call was made.
        const auto history = Db.DbCallHistory[0];
        QString path = QStringLiteral("old");
        // The value that goes in must come out: there is no record to take a duration from, and
        // the caller's own is not reset to 0. The old path, on the other hand, is replaced.
        int32_t duration = 777;
        EXPECT_TRUE(Lib_Charger::ChargerDonneesSonMorceau(0, 1, QString::fromLatin1(c.reference),
                                                          {}, path, duration, kCaller));
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(duration, 777);
        EXPECT_EQ(Db.DbCallHistory[0], history);
    }
}

TEST_F(SoundRecordsTest, MissingRecordIsMadeFromTheTrackForEachArtistOfACreatingSeries) {
    Artist(QStringLiteral("00001"), QStringLiteral("Les Ondes Claires"));
    const struct {
        const char* reference;
        const char* letter;
        QString folder;
    } cases[] = {
        {"00000011", "*", kMusic},  {"99900011", "*", kMusic},   {"JIN00011", "J", kJingles},
        {"LIN00011", "L", kLiners}, {"RUB00011", "R", kRubrics}, {"INF00011", "I", kNews},
    };
    for (const auto& c : cases) {
        const QString reference = QString::fromLatin1(c.reference);
        const QString letter = QString::fromLatin1(c.letter);
        SCOPED_TRACE(c.reference);
        // The second artist has no record of its own in file 20.
        Track(reference, QStringLiteral("00001"), QStringLiteral("00099"));
        const QString file = c.folder + reference + ".s48";
        // 32032 / 32 gives 1001 ms, the shortest whole duration that marks a new record as
        // measured.
        Sound(file, 32032);  // 1001 ms

        QString path;
        int32_t duration = 5;
        EXPECT_TRUE(
            Lib_Charger::ChargerDonneesSonMorceau(0, 1, reference, {}, path, duration, kCaller));
        EXPECT_EQ(path, file);
        EXPECT_EQ(duration, 1001);
        // One line for the failed search and one for the insertion, although two records are made.
        EXPECT_EQ(LinesWith(reference + kNotFoundLine).size(), 1);
        EXPECT_EQ(LinesWith(reference + kInsertedLine).size(), 1);

        std::vector<QByteArray> records = Stored(26, reference);
        // Both records have the same reference and differ in the artist.
        ASSERT_EQ(records.size(), 2u);
        // An artist missing from file 20 does not stop the creation; the name is then built from
        // the code.
        const QString names[] = {QStringLiteral("Les Ondes Claires"),
                                 QStringLiteral("Artiste: 00099")};
        const QString codes[] = {QStringLiteral("00001"), QStringLiteral("00099")};
        for (int i = 0; i < 2; ++i) {
            const RecordImage r(RecorderTrackRecord::Layout, records[i]);
            using namespace RecorderTrackRecord;
            // The artist, category and title groups are each framed the same way, by the series
            // letter in front and the reference behind, so every one of the three must be checked.
            EXPECT_EQ(r.Text(Code), reference);
            EXPECT_EQ(r.Text(ArtistKeyLetter), letter);
            // The 5 characters of the code are padded to a field of 10, while the category below
            // is padded to 5.
            EXPECT_EQ(r.Text(ArtistCode), codes[i] + Blanks(5));
            EXPECT_EQ(r.Text(ArtistKeyCode), reference);
            EXPECT_EQ(r.Text(CategoryKeyLetter), letter);
            EXPECT_EQ(r.Text(CategoryCode), QStringLiteral("POP  "));
            EXPECT_EQ(r.Text(CategoryKeyCode), reference);
            EXPECT_EQ(r.Text(TitleKeyLetter), letter);
            // The first 30 characters go here and the other 10 into TitleEnd further down.
            EXPECT_EQ(r.Text(Title), kTitle.left(30));
            EXPECT_EQ(r.Text(TitleKeyCode), reference);
            EXPECT_EQ(r.Text(ArtistName), names[i].leftJustified(30));
            EXPECT_EQ(r.Text(Spare1), QStringLiteral(" "));
            EXPECT_EQ(r.Text(FolderIndex), QStringLiteral("0"));
            EXPECT_EQ(r.Text(SoundState), QStringLiteral("E"));
            EXPECT_EQ(r.Int32(Duration), 1001);
            EXPECT_EQ(r.Text(SoundType), QStringLiteral("S"));
            EXPECT_EQ(r.Text(SoundFormat), QStringLiteral("S48"));
            EXPECT_EQ(r.Text(TitleEnd), kTitle.mid(30));
            EXPECT_EQ(r.Text(Reserved), Blanks(15));
            EXPECT_EQ(r.Text(State), QStringLiteral("0"));
        }
    }
    EXPECT_TRUE(base.boxes.empty());
}

// The state turns to "E" above 1000 ms, not at it: 32000 bytes make 1000 ms and leave "N", 32032
// make 1001 and give "E". The duration is stored and returned in both cases.
TEST_F(SoundRecordsTest, CreatedRecordCountsAsMeasuredAbove1000Ms) {
    const struct {
        const char* reference;
        int size;  // -1: no file
        const char* state;
        int32_t duration;
    } cases[] = {
        {"00000021", 32000, "N", 1000},
        {"00000022", 32032, "E", 1001},
        {"00000023", -1, "N", 0},
    };
    for (const auto& c : cases) {
        const QString reference = QString::fromLatin1(c.reference);
        SCOPED_TRACE(c.reference);
        // The second artist is blank, so a single record is expected.
        Track(reference, QStringLiteral("00001"), Blanks(5));
        // Without a file the record is still made, with a duration of 0, and the call still
        // answers true with the path where the sound would be.
        if (c.size >= 0) Sound(kMusic + reference + ".s48", c.size);

        QString path;
        int32_t duration = 5;
        EXPECT_TRUE(
            Lib_Charger::ChargerDonneesSonMorceau(0, 1, reference, {}, path, duration, kCaller));
        EXPECT_EQ(path, kMusic + reference + ".s48");
        EXPECT_EQ(duration, c.duration);
        std::vector<QByteArray> records = Stored(26, reference);
        ASSERT_EQ(records.size(), 1u);
        const RecordImage r(RecorderTrackRecord::Layout, records[0]);
        EXPECT_EQ(r.Text(RecorderTrackRecord::SoundState), QString::fromLatin1(c.state));
        EXPECT_EQ(r.Int32(RecorderTrackRecord::Duration), c.duration);
    }
}

// The track and two artist codes exist for each of these references, so the series alone prevents
// the creation. Both outputs are emptied, unlike for the folder-only series, which keep the
// duration given.
TEST_F(SoundRecordsTest, OtherSeriesAreOnlyLookedUpNeverCreated) {
    // Lower case matches none of the series, and "EXT" in lower case is no folder-only series.
    for (const char* code : {"PUB00031", "TMP00031", "ABC00031", "jin00031", "ext00031"}) {
        const QString reference = QString::fromLatin1(code);
        SCOPED_TRACE(code);
        Track(reference, QStringLiteral("00001"), QStringLiteral("00002"));
        QString path = QStringLiteral("old");
        int32_t duration = 5;
        EXPECT_FALSE(
            Lib_Charger::ChargerDonneesSonMorceau(0, 1, reference, {}, path, duration, kCaller));
        EXPECT_EQ(path, QString());
        EXPECT_EQ(duration, 0);
        // Two such lines are expected here, against one where the record is made or where the
        // track itself is missing.
        EXPECT_EQ(LinesWith(reference + kNotFoundLine).size(), 2);
        EXPECT_TRUE(LinesWith(reference + kInsertedLine).isEmpty());
        EXPECT_TRUE(Stored(26, reference).empty());
    }
}

// "00000041" belongs to a series that creates its records, but without a track there is nothing to
// make one from. This is an ordinary failure: one log line and no message box.
TEST_F(SoundRecordsTest, TrackMissingFromFile22GivesNothing) {
    QString path;
    int32_t duration = 5;
    EXPECT_FALSE(Lib_Charger::ChargerDonneesSonMorceau(0, 1, QStringLiteral("00000041"), {}, path,
                                                       duration, kCaller));
    EXPECT_EQ(duration, 0);
    EXPECT_EQ(LinesWith(QStringLiteral("00000041") + kNotFoundLine).size(), 1);
    EXPECT_TRUE(Stored(26, QStringLiteral("00000041")).empty());
    EXPECT_TRUE(base.boxes.empty());
}

// No sound file is written here, so the durations can only come from the records. Folder index 1
// leads to the second music folder; the ads sound shows that a series without creation is served
// once its record exists.
TEST_F(SoundRecordsTest, FoundRecordGivesItsFolderAndDuration) {
    const struct {
        const char* reference;
        const char* folderIndex;
        int32_t duration;
        QString path;
    } cases[] = {
        {"00000051", "1", 2500, kMusic2 + "00000051.s48"},
        // A folder the zone does not have for the series: the sound's number chooses one.
        {"00000053", "7", 2600, kMusic2 + "00000053.s48"},
        {"PUB00051", "0", 3000, kAds + "PUB00051.s48"},
    };
    for (const auto& c : cases) {
        const QString reference = QString::fromLatin1(c.reference);
        SCOPED_TRACE(c.reference);
        RecorderTrack(reference, QString::fromLatin1(c.folderIndex), c.duration);
        QString path;
        int32_t duration = 5;
        EXPECT_TRUE(
            Lib_Charger::ChargerDonneesSonMorceau(0, 1, reference, {}, path, duration, kCaller));
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(duration, c.duration);
        // The first entry of the history is the latest call. The procedure adds its own name to
        // its caller's, so the log shows the whole way to the read.
        EXPECT_TRUE(Db.DbCallHistory[0][0].endsWith(
            QStringLiteral("[Test:Caller:Lib_Charger:ChargerDonneesSonMorceau]")));
        EXPECT_TRUE(LinesWith(reference + kNotFoundLine).isEmpty());
    }
}

// For a record that exists but has no duration, the limit is 48 ms and not the 1000 ms of a new
// record. At 32 bytes a millisecond, 1536 bytes are 48 ms and change nothing, while 1568 bytes are
// 49 ms, which is returned and written to the record with the state "E".
TEST_F(SoundRecordsTest, FoundRecordWithoutDurationLearnsAMeasureAbove48Ms) {
    const struct {
        const char* reference;
        int size;  // -1: no file
        int32_t duration;
        const char* state;
    } cases[] = {
        {"00000061", 1280, 0, "N"},   // 40 ms
        {"00000062", 1536, 0, "N"},   // 48 ms
        {"00000063", 1568, 49, "E"},  // 49 ms
        {"00000064", 1920, 60, "E"},  // 60 ms
        {"00000065", -1, 0, "N"},
    };
    for (const auto& c : cases) {
        const QString reference = QString::fromLatin1(c.reference);
        SCOPED_TRACE(c.reference);
        RecorderTrack(reference, QStringLiteral("0"), 0);
        if (c.size >= 0) Sound(kMusic + reference + ".s48", c.size);

        QString path;
        int32_t duration = 5;
        EXPECT_TRUE(
            Lib_Charger::ChargerDonneesSonMorceau(0, 1, reference, {}, path, duration, kCaller));
        // A measure at or under the limit is not passed on either: 40 ms come back as 0.
        EXPECT_EQ(duration, c.duration);
        std::vector<QByteArray> records = Stored(26, reference);
        ASSERT_EQ(records.size(), 1u);
        const RecordImage r(RecorderTrackRecord::Layout, records[0]);
        EXPECT_EQ(r.Text(RecorderTrackRecord::SoundState), QString::fromLatin1(c.state));
        EXPECT_EQ(r.Int32(RecorderTrackRecord::Duration), c.duration);
    }
    EXPECT_TRUE(base.boxes.empty());
}

TEST_F(SoundRecordsTest, TrackWithoutArtistsMakesNoRecordAndAnswersItsOwnFileAndMeasure) {
    // An artist code counts as missing whether it fills the field with blanks or is given shorter,
    // so neither of the two makes a record.
    Track(QStringLiteral("00000071"), Blanks(5), QStringLiteral("  "));
    Sound(kMusic + "00000071.s48", 64000);  // 2000 ms
    // The record buffer of file 26 holds another sound's record.
    RecorderTrack(QStringLiteral("00000072"), QStringLiteral("1"), 4500);
    // Reading the other record back checks that it is there and leaves it in the buffer. If the
    // procedure took its answer from that buffer, it would give the second folder and 4500 ms
    // instead of the first folder and 2000.
    ASSERT_EQ(Stored(26, QStringLiteral("00000072")).size(), 1u);

    QString path;
    int32_t duration = 5;
    EXPECT_TRUE(Lib_Charger::ChargerDonneesSonMorceau(0, 1, QStringLiteral("00000071"), {}, path,
                                                      duration, kCaller));
    EXPECT_EQ(path, kMusic + "00000071.s48");
    EXPECT_EQ(duration, 2000);
    EXPECT_TRUE(Stored(26, QStringLiteral("00000071")).empty());
}

// The track exists and its series creates records, so a read error taken for "not found" would add
// a record here. An error must end the call with false and a duration of 0 instead.
TEST_F(SoundRecordsTest, FailedReadOfFile26IsReportedAndGivesNothing) {
    Track(QStringLiteral("00000081"), QStringLiteral("00001"), Blanks(5));
    FailReadOf(QStringLiteral("00000081"), RecordManager::Status::IoError);
    QString path;
    int32_t duration = 5;
    EXPECT_FALSE(Lib_Charger::ChargerDonneesSonMorceau(0, 1, QStringLiteral("00000081"), {}, path,
                                                       duration, kCaller));
    EXPECT_EQ(duration, 0);
    // One failure, one report: the database call's own.
    EXPECT_EQ(callReports, std::vector<int16_t>{26});
    EXPECT_TRUE(base.boxes.empty());
    // Gives the reads back to the real record manager; the check that follows reads by the same
    // key and would otherwise fail for the wrong reason.
    recordManager_.Set(nullptr);
    EXPECT_TRUE(Stored(26, QStringLiteral("00000081")).empty());
}

// A refused insert for the first artist does not end the work: the second artist's record is still
// made, and the call answers true with the path and measure of the sound. The two statuses differ
// only in who reports them.
TEST_F(SoundRecordsTest, FailedInsertIsReportedOnceAndTheNextArtistFollows) {
    struct Case {
        const char* reference;
        int16_t status;
        std::vector<int16_t> callReports;  // the database call reports all but a duplicate
        size_t boxes;                      // this procedure reports the duplicate
    };
    const Case cases[] = {
        {"00000091", RecordManager::Status::DiskFull, {26}, 0},
        {"00000092", RecordManager::Status::DuplicateKey, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const QString reference = QString::fromLatin1(c.reference);
        // Both lists are shared by the whole test, so they are emptied to count the reports of one
        // case at a time.
        callReports.clear();
        base.boxes.clear();
        Track(reference, QStringLiteral("00001"), QStringLiteral("00002"));
        Sound(kMusic + reference + ".s48", 48000);
        // The first insert of file 26 (a record of 150 bytes) is refused.
        bool refused = false;
        RecordManagerCallScope recordManager([&refused, &c](int16_t op, char* position, void* data,
                                                            uint32_t* length, char* keyBuffer,
                                                            uint8_t keyLength,
                                                            int16_t keyNo) -> int16_t {
            // The hook is not told the file number, so the record's length of 150 bytes serves to
            // recognise file 26. The flag lets the second insert pass. The track is already stored
            // by then, so its own insert is not touched.
            if (op == Op::Insert && *length == 150 && !refused) {
                refused = true;
                return c.status;
            }
            return RecordManager::BTRCALL(op, position, data, length, keyBuffer, keyLength, keyNo);
        });
        QString path;
        int32_t duration = 5;
        EXPECT_TRUE(
            Lib_Charger::ChargerDonneesSonMorceau(0, 1, reference, {}, path, duration, kCaller));
        recordManager.Set(nullptr);
        // 48000 / 32 is 1500 ms, measured from the file even though one record could not be
        // written.
        EXPECT_EQ(duration, 1500);
        EXPECT_EQ(callReports, c.callReports);
        EXPECT_EQ(base.boxes.size(), c.boxes);
        std::vector<QByteArray> records = Stored(26, reference);
        // The only record left must be the second artist's, as the first was the one refused.
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(RecordImage(RecorderTrackRecord::Layout, records[0])
                      .Text(RecorderTrackRecord::ArtistCode),
                  QStringLiteral("00002") + Blanks(5));
    }
}

// --- Sound information ---------------------------------------------------------------------------

TEST_F(SoundRecordsTest, NewInformationRecordTakesTheFileAndStartsBlank) {
    // The last record read from file 37 has texts of its own, which must not pass on.
    SoundInfo(QStringLiteral("00000199"), QStringLiteral("202001010000"),
              QStringLiteral("202001010000"), 100, 100);
    // The read leaves that record in the buffer of file 37, so anything the new record does not
    // set itself would show up in the checks on blank fields.
    ASSERT_TRUE(StoredSoundInfo(QStringLiteral("00000199")));
    RecorderTrack(QStringLiteral("00000101"), QStringLiteral("0"), 1500);
    const QString file = kMusic + "00000101.s48";
    // The time has 30 seconds, which neither the answer nor the record keeps: both stop at 07:08.
    Sound(file, 48000, QDateTime(QDate(2023, 5, 6), QTime(7, 8, 30)));

    const InfoAnswer a = Info(QStringLiteral("00000101"), 0, false);
    EXPECT_EQ(a.path, file);
    EXPECT_EQ(a.modified, At(2023, 5, 6, 7, 8));
    // Compared as text to the minute, since the creation time comes from the system and may have
    // seconds.
    EXPECT_EQ(Lib_Public::Date2StringEx(a.created, QStringLiteral("YYYYMMDDhhmm")),
              CreatedText(file));
    EXPECT_EQ(a.size, 48000);
    EXPECT_EQ(a.duration, 1500);

    const std::optional<QByteArray> stored = StoredSoundInfo(QStringLiteral("00000101"));
    ASSERT_TRUE(stored);
    QByteArray bytes = *stored;
    const RecordImage r(SoundInfoRecord::Layout, bytes);
    EXPECT_EQ(r.Text(SoundInfoRecord::DateCreated), CreatedText(file));
    EXPECT_EQ(r.Text(SoundInfoRecord::DateModified), QStringLiteral("202305060708"));
    EXPECT_EQ(r.Int32(SoundInfoRecord::Size), 48000);
    EXPECT_EQ(r.Int32(SoundInfoRecord::Duration), 1500);
    EXPECT_EQ(r.Text(SoundInfoRecord::State), QStringLiteral("N"));
    EXPECT_EQ(r.Text(SoundInfoRecord::Spare1), QStringLiteral(" "));
    EXPECT_EQ(r.Text(SoundInfoRecord::At32), Blanks(100));
    // From byte 224 to the end of the 500, the record is blank text with nothing of the older
    // sound's note.
    EXPECT_EQ(bytes.mid(224, 500 - 224), QByteArray(500 - 224, ' '));
    // The 80 bytes from 144 to 223 are zero apart from Spare1, which is a space; that leaves 79.
    EXPECT_EQ(bytes.mid(144, 224 - 144).count('\0'), 224 - 144 - 1);  // all but Spare1
    EXPECT_TRUE(base.boxes.empty());
}

TEST_F(SoundRecordsTest, DefaultDurationServesASoundWithoutOne) {
    // A music sound too short to be measured, and a sound outside the database.
    RecorderTrack(QStringLiteral("00000111"), QStringLiteral("0"), 0);
    // 1000 / 32 is about 31 ms, under the limit of 48, so file 26 gives no duration and the
    // default is used.
    Sound(kMusic + "00000111.s48", 1000);
    Sound(kMusic + "EXT00111.s48", 1000);
    for (const char* code : {"00000111", "EXT00111"}) {
        SCOPED_TRACE(code);
        // The duration goes in as 0. The folder-only series hands it back unchanged, so this sound
        // also ends up without one and takes the default.
        const InfoAnswer a = Info(QString::fromLatin1(code), 150000, false, 0);
        EXPECT_EQ(a.duration, 150000);
        EXPECT_EQ(a.size, 1000);
        const std::optional<QByteArray> stored = StoredSoundInfo(QString::fromLatin1(code));
        ASSERT_TRUE(stored);
        QByteArray bytes = *stored;
        // The default is stored in the new record too, not just returned to the caller.
        EXPECT_EQ(RecordImage(SoundInfoRecord::Layout, bytes).Int32(SoundInfoRecord::Duration),
                  150000);
    }
}

// Even with a refresh asked for, a sound that has no file and no information record gets none. The
// other sound's record is stored first so that its dates and its size of 100 would be seen if they
// came through.
TEST_F(SoundRecordsTest, MissingFileMakesNoInformationRecord) {
    SoundInfo(QStringLiteral("00000199"), QStringLiteral("202001010000"),
              QStringLiteral("202001010000"), 100, 100);
    RecorderTrack(QStringLiteral("00000121"), QStringLiteral("0"), 1500);
    const InfoAnswer a = Info(QStringLiteral("00000121"), 0, true);
    EXPECT_FALSE(StoredSoundInfo(QStringLiteral("00000121")));
    // Not the record read before: no dates, no size, the duration of file 26.
    EXPECT_EQ(a.created, At(1899, 1, 1, 0, 0));
    EXPECT_EQ(a.modified, At(1899, 1, 1, 0, 0));
    EXPECT_EQ(a.size, 0);
    EXPECT_EQ(a.duration, 1500);
}

// The stored dates, size and duration all differ from the file, so each one must change. The free
// text has no source on disk and has to survive the update.
TEST_F(SoundRecordsTest, RefreshBringsAChangedFileIntoTheRecordOnce) {
    SoundInfo(QStringLiteral("00000131"), QStringLiteral("202001010000"),
              QStringLiteral("202001020000"), 100, 999);
    RecorderTrack(QStringLiteral("00000131"), QStringLiteral("0"), 1500);
    const QString file = kMusic + "00000131.s48";
    // One second before midnight on a leap day: dropping the seconds must leave 23:59 of the same
    // day, while rounding would move the date to 1 March.
    Sound(file, 48000, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));

    const InfoAnswer a = Info(QStringLiteral("00000131"), 0, true);
    EXPECT_EQ(a.modified, At(2024, 2, 29, 23, 59));
    EXPECT_EQ(a.size, 48000);
    EXPECT_EQ(a.duration, 1500);
    QByteArray bytes = *StoredSoundInfo(QStringLiteral("00000131"));
    const RecordImage r(SoundInfoRecord::Layout, bytes);
    EXPECT_EQ(r.Text(SoundInfoRecord::DateCreated), CreatedText(file));
    EXPECT_EQ(r.Text(SoundInfoRecord::DateModified), QStringLiteral("202402292359"));
    EXPECT_EQ(r.Int32(SoundInfoRecord::Size), 48000);
    EXPECT_EQ(r.Int32(SoundInfoRecord::Duration), 1500);
    EXPECT_EQ(r.Text(SoundInfoRecord::At32).trimmed(), QStringLiteral("Note de 00000131"));

    // In step with the file: read, not written.
    Info(QStringLiteral("00000131"), 0, true);
    // Operation 5 is the read by equal key. As it is the latest call, no update came after it. The
    // file's 59 seconds are missing from the record, so the comparison must be made to the minute
    // or every refresh would write again.
    EXPECT_TRUE(Db.DbCallHistory[0][0].contains(QStringLiteral("File:37 Station:1 OP:05")));
    EXPECT_TRUE(base.boxes.empty());
}

// The record is not deleted when its file has gone; its dates go back to "no date", and its size
// and duration to 0.
TEST_F(SoundRecordsTest, RefreshWithTheFileGoneEmptiesTheRecord) {
    SoundInfo(QStringLiteral("00000141"), QStringLiteral("202001010000"),
              QStringLiteral("202001020000"), 4800, 1500);
    RecorderTrack(QStringLiteral("00000141"), QStringLiteral("0"), 1500);
    const InfoAnswer a = Info(QStringLiteral("00000141"), 0, true);
    EXPECT_EQ(a.created, At(1899, 1, 1, 0, 0));
    EXPECT_EQ(a.modified, At(1899, 1, 1, 0, 0));
    EXPECT_EQ(a.size, 0);
    // The answer and the record differ here: the caller still gets the 1500 ms of file 26, while
    // the record keeps 0.
    EXPECT_EQ(a.duration, 1500);  // known from file 26, not written
    QByteArray bytes = *StoredSoundInfo(QStringLiteral("00000141"));
    const RecordImage r(SoundInfoRecord::Layout, bytes);
    EXPECT_EQ(r.Text(SoundInfoRecord::DateCreated), QStringLiteral("189901010000"));
    EXPECT_EQ(r.Text(SoundInfoRecord::DateModified), QStringLiteral("189901010000"));
    EXPECT_EQ(r.Int32(SoundInfoRecord::Size), 0);
    EXPECT_EQ(r.Int32(SoundInfoRecord::Duration), 0);
}

TEST_F(SoundRecordsTest, WithoutRefreshADatedRecordIsAnsweredAsStored) {
    // The size and duration match neither the file on disk (48000 bytes) nor file 26 (1500 ms), so
    // the answer shows that the stored record was used.
    SoundInfo(QStringLiteral("00000151"), QStringLiteral("202101020304"),
              QStringLiteral("202105060708"), 4242, 777);
    RecorderTrack(QStringLiteral("00000151"), QStringLiteral("0"), 1500);
    // The file on disk differs in every way: it is not looked at.
    Sound(kMusic + "00000151.s48", 48000);
    const QByteArray before = *StoredSoundInfo(QStringLiteral("00000151"));

    const InfoAnswer a = Info(QStringLiteral("00000151"), 0, false);
    EXPECT_EQ(a.created, At(2021, 1, 2, 3, 4));
    EXPECT_EQ(a.modified, At(2021, 5, 6, 7, 8));
    EXPECT_EQ(a.size, 4242);
    EXPECT_EQ(a.duration, 777);
    // Compares the whole record byte for byte, so a rewrite of any field would be noticed.
    EXPECT_EQ(*StoredSoundInfo(QStringLiteral("00000151")), before);
}

TEST_F(SoundRecordsTest, WithoutRefreshAnUndatedRecordTakesTheFileAndAnEstimate) {
    // Sounds of the ads series are measured only by a player, and none is open: their duration
    // is estimated from the size, halves to the even neighbour.
    const struct {
        const char* reference;
        const char* created;
        const char* modified;
        int size;
        int32_t duration;
    } cases[] = {
        {"PUB00161", "189901010000", "189901010000", 32016, 1000},
        {"PUB00162", "202001010000", "189912300000", 32048, 1002},
    };
    for (const auto& c : cases) {
        const QString reference = QString::fromLatin1(c.reference);
        SCOPED_TRACE(c.reference);
        // Size and duration start at 0, and file 26 has no duration either, so the estimate is the
        // only source left.
        SoundInfo(reference, QString::fromLatin1(c.created), QString::fromLatin1(c.modified), 0, 0);
        RecorderTrack(reference, QStringLiteral("0"), 0);
        const QString file = kAds + reference + ".s48";
        Sound(file, c.size, QDateTime(QDate(2022, 12, 31), QTime(8, 0)));

        const InfoAnswer a = Info(reference, 0, false);
        EXPECT_EQ(a.modified, At(2022, 12, 31, 8, 0));
        EXPECT_EQ(a.size, c.size);
        EXPECT_EQ(a.duration, c.duration);
        QByteArray bytes = *StoredSoundInfo(reference);
        const RecordImage r(SoundInfoRecord::Layout, bytes);
        EXPECT_EQ(r.Text(SoundInfoRecord::DateCreated), CreatedText(file));
        EXPECT_EQ(r.Text(SoundInfoRecord::DateModified), QStringLiteral("202212310800"));
        EXPECT_EQ(r.Int32(SoundInfoRecord::Size), c.size);
        EXPECT_EQ(r.Int32(SoundInfoRecord::Duration), c.duration);
    }
}

TEST_F(SoundRecordsTest, FailedReadOfFile37IsReportedAndNothingWritten) {
    // A sound outside the database: file 37 is the only file read by its reference.
    SoundInfo(QStringLiteral("EXT00171"), QStringLiteral("202101020304"),
              QStringLiteral("202105060708"), 4242, 777);
    Sound(kMusic + "EXT00171.s48", 48000);
    const QByteArray before = *StoredSoundInfo(QStringLiteral("EXT00171"));
    // Set after the record has been stored and read back, as that reading uses the same key.
    FailReadOf(QStringLiteral("EXT00171"), RecordManager::Status::IoError);

    // A refresh is asked for and the file differs from the record, so without the read error there
    // would be an update. The answer keeps the 1200 ms that the caller passed in; the dates and
    // size are empty, although both the file and the record have values.
    const InfoAnswer a = Info(QStringLiteral("EXT00171"), 0, true, 1200);
    // Exactly one report, from the database call; the procedure adds no message box of its own.
    EXPECT_EQ(callReports, std::vector<int16_t>{37});
    EXPECT_TRUE(base.boxes.empty());
    EXPECT_EQ(a.created, At(1899, 1, 1, 0, 0));
    EXPECT_EQ(a.size, 0);
    EXPECT_EQ(a.duration, 1200);
    // Ends the failing reads so that the record can be fetched and compared with the copy taken
    // before the call.
    recordManager_.Set(nullptr);
    EXPECT_EQ(*StoredSoundInfo(QStringLiteral("EXT00171")), before);
}

}  // namespace
