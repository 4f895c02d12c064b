// The duplication step after the save of a duplicated track, on a real empty base of three
// stations: the source's picture and note copied under the new code, nothing for missing files,
// once only, and with the sound the source's cue points replacing the new code's on each station
// and the copy found where it lies, beside its source.
#include "records/track_duplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <initializer_list>
#include <utility>
#include <vector>

#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/recordmanager/btrcall.h"
#include "records/track_edit_buffer.h"
#include "sound/sound_records.h"
#include "state/db_state.h"
#include "state/settings_state.h"
#include "state/site_state.h"
#include "support/empty_base_site.h"
#include "system/ini.h"

namespace {

namespace Op = RecordManager::Op;

const QString kSource = QStringLiteral("JIN00001");
const QString kCode = QStringLiteral("JIN00002");
const QString kImages = QStringLiteral("C:\\Images\\Disques\\");
const QString kNotes = QStringLiteral("C:\\Notes\\Disque\\");
const QString kJingles = QStringLiteral("C:\\Sons\\Jingles\\");
// Key 0 of the cue points: the track code and three characters.
// The code and main artist of a track record.
constexpr FieldDef kTrackWithArtist{"TrackWithArtist", 0, 13, FieldKind::Text};
constexpr FieldDef kCuePointKey{"CuePointKey", 0, 11, FieldKind::Text};

void Store(int16_t station, const RecordLayout& layout,
           std::initializer_list<std::pair<FieldDef, QString>> fields) {
    RecordImage image(layout, Db.DbRecordBuffer[layout.fileNo]);
    image.Clear();
    for (const auto& [field, value] : fields) image.SetText(field, value);
    QString key;
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::Insert, key, 0, layout.fileNo, station,
                                              QStringLiteral("Test:Store")),
              0);
}

// The cue point keys of a track on a station.
QStringList CuePoints(int16_t station, const QString& code) {
    QStringList keys;
    Lib_Data_BTrieve::WalkKeyRange({.base = 0,
                                    .station = station,
                                    .fileNo = DbFile::CuePoints,
                                    .keyNo = 0,
                                    .low = code + QString(3, QChar(0)),
                                    .high = code + QString(3, QChar(0xFF)),
                                    .label = QStringLiteral("Test:Read")},
                                   [&](const QString& key) {
                                       keys << key;
                                       return true;
                                   });
    return keys;
}

class TrackDuplication : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.OpenAll();
        Site = SiteState();
        Site.Bases[0].StationCount = 3;
        Site.Bases[0].TrackImageFolder = kImages;
        Site.Bases[0].NotesFolder = QStringLiteral("C:\\Notes\\");
        Settings.ZoneSoundFolder[0][1][0] = kJingles;
        // Sounds at 48 kHz, neither MP3 nor WAV: ".s48".
        Settings.ZoneLocalFolder[0] = QStringLiteral("C:\\KX_Local\\");
        for (const char* key : {"Format_Son_In", "Format_Son_In_Freq"}) {
            Lib_Systeme::EcritureIni(QStringLiteral("C:\\KX_Local\\QZ_PCX.ini"),
                                     QStringLiteral("Format_Son"), QLatin1String(key),
                                     QStringLiteral("0"));
        }
        Lib_Records::ClearTrack(TrackEditBuffer);
        TrackEditBuffer.Code = kCode;
        TrackEditBuffer.DuplicateMode = true;
        TrackEditBuffer.DuplicateSource = kSource;
    }
    void TearDown() override {
        Lib_Records::ClearTrack(TrackEditBuffer);
        Site = SiteState();
    }

    void Write(const QString& file, const QByteArray& bytes) {
        const QString path = base.site.Native(file);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QByteArray Read(const QString& file) {
        QFile in(base.site.Native(file));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("missing");
    }

    void Run() {
        QString code = TrackEditBuffer.Code;
        QString label;
        int16_t first = 1;
        int16_t last = 3;
        Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action_01_Morceau_Duplication(
            0, 1, 1, code, label, first, last);
    }

    EmptyBaseSite base{3};
};

TEST_F(TrackDuplication, CopiesThePictureAndNoteOnce) {
    const QString picture = kImages + kCode + ".jpg";
    const QString note = kNotes + kCode + ".rtf";
    TrackEditBuffer.DuplicateImage = true;
    TrackEditBuffer.DuplicateNote = true;
    Write(kImages + kSource + ".jpg", "picture");
    Write(kNotes + kSource + ".rtf", "note");
    Write(picture, "old picture");  // replaced
    Run();
    EXPECT_FALSE(TrackEditBuffer.DuplicateMode);
    EXPECT_TRUE(base.boxes.empty());
    EXPECT_EQ(Read(picture), QByteArray("picture"));
    EXPECT_EQ(Read(note), QByteArray("note"));

    // A second save is no longer a duplicate's.
    Write(kImages + kSource + ".jpg", "new picture");
    Run();
    EXPECT_EQ(Read(picture), QByteArray("picture"));
}

TEST_F(TrackDuplication, MissingFilesCopyNothing) {
    TrackEditBuffer.DuplicateImage = true;
    TrackEditBuffer.DuplicateNote = true;
    TrackEditBuffer.DuplicateSound = true;
    Run();
    EXPECT_FALSE(TrackEditBuffer.DuplicateMode);
    EXPECT_TRUE(base.boxes.empty());
    EXPECT_EQ(Read(kImages + kCode + ".jpg"), QByteArray("missing"));
    EXPECT_EQ(Read(kNotes + kCode + ".rtf"), QByteArray("missing"));
}

TEST_F(TrackDuplication, SoundBringsTheSourceCuePointsToEveryStation) {
    TrackEditBuffer.DuplicateSound = true;
    Write(kJingles + kSource + ".s48", QByteArray(4800, '\0'));
    // The new track's recorder record is made from its track record, one per artist.
    Store(1, TrackRecord::Layout, {{kTrackWithArtist, kCode + QStringLiteral("00001")}});
    Store(1, RecorderTrackRecord::Layout, {{RecorderTrackRecord::Code, kSource}});
    // Stations 1 and 2 hold source cue points; station 3 only an old one of the new code.
    for (int16_t station = 1; station <= 2; ++station) {
        for (const char* point : {"P01", "P02"}) {
            Store(station, CuePointRecord::Layout,
                  {{kCuePointKey, kSource + QLatin1String(point)}});
        }
    }
    Store(3, CuePointRecord::Layout, {{kCuePointKey, kCode + QStringLiteral("X01")}});

    Run();
    EXPECT_TRUE(base.boxes.empty());
    EXPECT_EQ(Read(kJingles + kCode + ".s48").size(), 4800);
    const QStringList copied = {kCode + QStringLiteral("P01"), kCode + QStringLiteral("P02")};
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(CuePoints(station, kCode), station == 3 ? QStringList() : copied)
            << "station " << station;
        EXPECT_EQ(CuePoints(station, kSource).size(), station == 3 ? 0 : 2)
            << "station " << station;
    }
}

// A source in another folder of its series than the first: the copy goes beside it, and the new
// track's recorder records, which its save made for the first folder, follow it on every station,
// also when the source's index names no folder and its number chose the folder.
TEST_F(TrackDuplication, CopiedSoundIsFoundInTheSourceFolder) {
    const QString folder1 = QStringLiteral("C:\\Sons\\Jingles1\\");
    const QString folder2 = QStringLiteral("C:\\Sons\\Jingles2\\");
    Settings.ZoneSoundFolder[0][1][1] = folder1;
    Settings.ZoneSoundFolder[0][1][2] = folder2;
    const struct {
        const char* source;
        const char* code;
        const char* sourceIndex;
        QString folder;
    } cases[] = {
        {"JIN00001", "JIN00002", "2", folder2},
        // No folder 7: three folders, so number 4 lies in folder 1 and number 6 would in folder 0.
        {"JIN00004", "JIN00006", "7", folder1},
    };
    using namespace RecorderTrackRecord;
    for (const auto& c : cases) {
        const QString source = QString::fromLatin1(c.source);
        const QString code = QString::fromLatin1(c.code);
        SCOPED_TRACE(c.code);
        Lib_Records::ClearTrack(TrackEditBuffer);
        TrackEditBuffer.Code = code;
        TrackEditBuffer.DuplicateMode = true;
        TrackEditBuffer.DuplicateSource = source;
        TrackEditBuffer.DuplicateSound = true;
        Write(c.folder + source + ".s48", QByteArray(4800, '\0'));
        Store(1, Layout, {{Code, source}, {FolderIndex, QString::fromLatin1(c.sourceIndex)}});
        for (int16_t station = 1; station <= 3; ++station) {
            Store(station, Layout, {{Code, code}, {FolderIndex, QStringLiteral("0")}});
        }

        Run();
        EXPECT_TRUE(base.boxes.empty());
        EXPECT_EQ(Read(c.folder + code + ".s48").size(), 4800);
        for (int16_t station = 1; station <= 3; ++station) {
            QString sound;
            int32_t duration = 0;
            EXPECT_TRUE(Lib_Charger::ChargerDonneesSonMorceau(
                0, station, code, QString(), sound, duration, QStringLiteral("Test:Sound")));
            EXPECT_EQ(sound, c.folder + code + ".s48") << "station " << station;
        }
    }
}

}  // namespace
