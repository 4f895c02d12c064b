// The track save on a real empty base of three stations: a new jingle created on every station
// under one code with its companion records and please-wait texts, category counters that follow
// each station's stored track, a base without a free code, a station that fails, and the picture
// filed as JPEG.
#include "records/track_save.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEvent>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QStringList>
#include <vector>

#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/recordmanager/btrcall.h"
#include "records/track_edit_buffer.h"
#include "shell/frm_msg.h"
#include "shell/please_wait.h"
#include "state/db_state.h"
#include "state/site_state.h"
#include "support/empty_base_site.h"
#include "support/failing_calls.h"
#include "support/hook_scope.h"
#include "support/station_records.h"

namespace {

namespace Op = RecordManager::Op;
using Lib_MusicStory::TrackSaveResult;

const QString kImages = QStringLiteral("C:\\Images\\Disques\\");
constexpr size_t kJingleRange = 10;  // the numbering range of the jingles' codes

// Every text the please-wait label shows, in order, caught when the label repaints.
class WaitTexts : public QObject {
public:
    // A text that comes back after another one is listed again; only direct repeats are left out.
    QStringList texts;

protected:
    // The text is read at paint time, so a text set and replaced before the label repaints leaves
    // no trace here. The cast relies on the filter being installed on a QLabel and on nothing
    // else.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QString text = static_cast<QLabel*>(watched)->text();
            // A label may repaint without a change of text, so a text equal to the last one caught
            // is skipped.
            if (texts.isEmpty() || texts.last() != text) texts << text;
        }
        // False passes the event on, so the label still paints itself.
        return false;
    }
};

// Sends what stands in Db.DbRecordBuffer[fileNo], so the caller fills that buffer first. A failed
// assertion leaves this helper only: the failure is recorded, but the calling test goes on.
void Insert(int16_t station, int16_t fileNo) {
    QString key;
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::Insert, key, 0, fileNo, station,
                                              QStringLiteral("Test:Store")),
              0);
}

// The counters come back as number of tracks, slash, total duration: one track of 200 reads
// "0001/00000200", and a category without tracks "0000/00000000".
QString Category(int16_t station, const QString& code) {
    return StationRecords::CodeCounters(station, QStringLiteral("CATEG"), code);
}

// The records of fileNo on a station whose key 0 begins with code, each as field's text.
QStringList Stored(int16_t station, int16_t fileNo, const RecordLayout& layout,
                   const FieldDef& field, const QString& code) {
    // The walk runs from the code itself to the code followed by ten 0xFF characters, so keys that
    // continue the code with ordinary characters fall inside it. One result per record is kept, in
    // key order and with repeats, which lets a test see a record too many as well as a missing
    // one.
    QStringList found;
    Lib_Data_BTrieve::WalkKeyRange(
        {.base = 0,
         .station = station,
         .fileNo = fileNo,
         .keyNo = 0,
         .low = code,
         .high = code + QString(10, QChar(0xFF)),
         .label = QStringLiteral("Test:Read")},
        [&](const QString&) {
            // The visitor ignores the key it is handed and reads the file's shared record buffer,
            // where the walk has just put the record. Trimming removes the padding of the
            // fixed-length field, so expected values can be written short.
            found << RecordImage(layout, Db.DbRecordBuffer[fileNo]).Text(field).trimmed();
            return true;
        });
    return found;
}

// The criterion kinds of the track's criteria records on a station, sorted and unique.
QStringList CriterionKinds(int16_t station, const QString& code) {
    // The kind is the first five characters of a record, so "LIVE " becomes "LIVE". Several
    // records of one kind count once, and the order is the one TrackCriteria returns them in.
    QStringList kinds;
    for (const QString& record : StationRecords::TrackCriteria(station, code)) {
        const QString kind = record.left(5).trimmed();
        if (!kinds.contains(kind)) kinds << kind;
    }
    return kinds;
}

// Each test starts from a fresh base, but the track under edit, Site and Db are globals that
// outlive the fixture. SetUp therefore gives the track and Site known contents and TearDown clears
// them again. The base is a member, so it is still there while TearDown runs.
class TrackSave : public ::testing::Test {
protected:
    // Leaves a jingle that has never been saved, ready for Save, on three stations that hold two
    // categories and no track. If the base cannot be built, the assertion ends the set-up and
    // GoogleTest skips the test body.
    void SetUp() override {
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.OpenAll();
        Site = SiteState();
        // Must agree with the number of stations the base member was built with.
        Site.Bases[0].StationCount = 3;
        Site.Bases[0].TrackImageFolder = kImages;
        QDir().mkpath(base.site.Native(kImages));
        for (int16_t station = 1; station <= 3; ++station) {
            // Both categories have to exist on a station before a save can move their counters.
            // They start at "0000/00000000", the value the tests expect wherever nothing was
            // counted.
            StationRecords::StoreCategoryOn(station, QStringLiteral("CATAA"));
            StationRecords::StoreCategoryOn(station, QStringLiteral("CATBB"));
        }
        // Clearing comes before the fields are filled and leaves the code blank, which is what
        // makes the first save create a track.
        Lib_Records::ClearTrack(TrackEditBuffer);
        // This nature makes the track a jingle, whose code then begins with JIN.
        TrackEditBuffer.Nature = 1;
        TrackEditBuffer.Label = QStringLiteral("Song");
        TrackEditBuffer.MainArtistCode = QStringLiteral("00001");
        TrackEditBuffer.MainArtistLabel = QStringLiteral("Alpha");
        TrackEditBuffer.CategoryCode = QStringLiteral("CATAA");
        // The same figure comes back as the total of the category counters, "00000200".
        TrackEditBuffer.PlayDuration = 200;
        // Subject codes stand side by side, five characters each: "0000700009" would be two
        // subjects.
        TrackEditBuffer.Subjects = QStringLiteral("00007");
        TrackEditBuffer.ActiveSlots = QStringLiteral("OOOOOOOOO");
        TrackEditBuffer.Live = true;
        TrackEditBuffer.OpenAir = true;
        TrackEditBuffer.Year = QStringLiteral("1998");  // a music criterion: not for a jingle
        TrackEditBuffer.Bpm = 95;
        // This text is what gives the track an information record; with an empty one the save
        // leaves none.
        TrackEditBuffer.ExportLabel = QStringLiteral("Export");
    }
    // Runs even when SetUp stopped early, so it relies on nothing SetUp created.
    void TearDown() override {
        Lib_Main::AfficherFrmMsg(0, QStringLiteral("Test"));
        Lib_Records::ClearTrack(TrackEditBuffer);
        Site = SiteState();
    }

    // The action takes the code and both station numbers by reference. The numbers it writes back
    // end in this helper's own parameters, so a test that wants to see them calls the action
    // itself. A range of -1 to -1 stands for every station.
    TrackSaveResult Save(int16_t first, int16_t last) {
        QString code = TrackEditBuffer.Code;
        const TrackSaveResult result =
            Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action_01_Morceau(
                0, 1, 1, code, TrackEditBuffer.Label, TrackEditBuffer.Version, first, last);
        // Holds after a refused save too: the caller's code and the one in the buffer are then
        // both blank.
        EXPECT_EQ(code, TrackEditBuffer.Code);
        return result;
    }

    // Message boxes raised during a test are collected in base.boxes, so a test can count them.
    EmptyBaseSite base{3};
};

// Calls the action directly instead of through Save, because the code and the station range it
// writes back are part of what is checked.
TEST_F(TrackSave, NewJingleGoesToEveryStationUnderOneCode) {
    WaitTexts waits;
    // The form has to be loaded before the filter can be put on its label, and the filter has to
    // be there before the save starts writing texts.
    Lib_Main::AfficherFrmMsg(-1, QStringLiteral("Test"));
    ASSERT_NE(FrmMsg::Loaded(), nullptr);
    FrmMsg::Loaded()->LabelMsgInit->installEventFilter(&waits);

    // The caller asks for station 2 only: a new track is created on every station all the same.
    QString code;
    int16_t first = 2;
    int16_t last = 2;
    EXPECT_EQ(Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action_01_Morceau(
                  0, 2, 1, code, QStringLiteral("Song"), QString(), first, last),
              TrackSaveResult::Ok);
    // The range comes back widened from 2..2 to 1..3, so the caller knows which stations were
    // written.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    ASSERT_TRUE(code.startsWith(QStringLiteral("JIN"))) << code.toStdString();
    // Three letters of prefix and five characters of number, as in JIN00001.
    EXPECT_EQ(code.size(), 8);
    EXPECT_EQ(TrackEditBuffer.Code, code);

    // One row is one lookup by Stored, repeated on each station. The key is separate from the code
    // because some files continue it: the information record is looked up under the code followed
    // by its kind, 03.
    struct Expected {
        const char* what;
        int16_t fileNo;
        const RecordLayout& layout;
        const FieldDef& field;
        QString key;
        QStringList values;
    };
    // File 23 is read twice, for two fields of the same record. A one-element list also proves
    // that the station holds exactly one such record.
    const std::vector<Expected> expected = {
        {"track", DbFile::Tracks, TrackRecord::Layout, TrackRecord::Title, code, {"Song"}},
        {"subject stack",
         23,
         SubjectStackRecord::Layout,
         TrackStackFields::StackCode,
         code,
         {"00007"}},
        {"new subject order",
         23,
         SubjectStackRecord::Layout,
         TrackStackFields::At13,
         code,
         {"000001"}},
        {"category stack",
         24,
         CategoryStackRecord::Layout,
         TrackStackFields::StackCode,
         code,
         {"CATAA"}},
        {"recorder kind letter",
         DbFile::RecorderTracks,
         RecorderTrackRecord::Layout,
         RecorderTrackRecord::CategoryKeyLetter,
         code,
         {"J"}},
        {"recorder sound format",
         DbFile::RecorderTracks,
         RecorderTrackRecord::Layout,
         RecorderTrackRecord::SoundFormat,
         code,
         {"s48"}},
        {"information",
         32,
         TrackInfoRecord::Layout,
         TrackInfoRecord::InfoKind,
         code + "03",
         {"03"}},
    };
    for (int16_t station = 1; station <= 3; ++station) {
        for (const Expected& e : expected) {
            EXPECT_EQ(Stored(station, e.fileNo, e.layout, e.field, e.key), e.values)
                << e.what << " on station " << station;
        }
        // The year given in SetUp must add no kind to these five.
        EXPECT_EQ(CriterionKinds(station, code),
                  QStringList({"ARTIS", "DUREE", "LIVE", "OPENA", "TRANC"}))
            << "station " << station;
        // A station counted twice would read "0002/00000400".
        EXPECT_EQ(Category(station, QStringLiteral("CATAA")), QStringLiteral("0001/00000200"));
    }
    // Each text starts with the title, the station and the step out of ten. Only these three are
    // looked for, so other texts may come between them.
    for (const char* text : {"Song:2: 03/10", "Song:2: 05/10: 07", "Song:3: 10/10"}) {
        EXPECT_TRUE(waits.texts.contains(QLatin1String(text))) << text;
    }
    // The snapshot takes over the category only after the save has succeeded; after a failed one
    // it stays as it was.
    EXPECT_EQ(TrackEditBuffer.SavedCategoryCode, QStringLiteral("CATAA"));
    EXPECT_TRUE(base.boxes.empty());
}

// Each station moves its counters from the track it holds, whatever the last save wrote.
TEST_F(TrackSave, CategoryCountersFollowEachStation) {
    struct Step {
        const char* what;
        const char* category;
        int16_t first;
        int16_t last;
        std::array<const char*, 3> countsA;  // stations 1 to 3
        std::array<const char*, 3> countsB;
        std::array<const char*, 3> stacks;
    };
    // The steps build on one another. After the second, stations 1 and 3 still hold a track in A
    // although the last save wrote B. The third must therefore take 200 out of A on those two,
    // while station 2, already in B, stays at 0001 and does not go to 0002.
    const std::vector<Step> steps = {
        {"new track in A",
         "CATAA",
         -1,
         -1,
         {"0001/00000200", "0001/00000200", "0001/00000200"},
         {"0000/00000000", "0000/00000000", "0000/00000000"},
         {"CATAA", "CATAA", "CATAA"}},
        {"A to B on station 2 alone",
         "CATBB",
         2,
         2,
         {"0001/00000200", "0000/00000000", "0001/00000200"},
         {"0000/00000000", "0001/00000200", "0000/00000000"},
         {"CATAA", "CATBB", "CATAA"}},
        {"B again on every station",
         "CATBB",
         -1,
         -1,
         {"0000/00000000", "0000/00000000", "0000/00000000"},
         {"0001/00000200", "0001/00000200", "0001/00000200"},
         {"CATBB", "CATBB", "CATBB"}},
    };
    for (const Step& step : steps) {
        TrackEditBuffer.CategoryCode = QLatin1String(step.category);
        // The first step gives the track its code, so the later ones update it, and an existing
        // track is written only on the stations asked for. A failed save ends the test, since the
        // next steps count on its result.
        ASSERT_EQ(Save(step.first, step.last), TrackSaveResult::Ok) << step.what;
        for (int16_t station = 1; station <= 3; ++station) {
            const size_t i = size_t(station - 1);
            EXPECT_EQ(Category(station, QStringLiteral("CATAA")), step.countsA[i])
                << step.what << ", station " << station;
            EXPECT_EQ(Category(station, QStringLiteral("CATBB")), step.countsB[i])
                << step.what << ", station " << station;
            // The list must hold the new category alone, so the stack record of the former one has
            // to be gone.
            EXPECT_EQ(Stored(station, 24, CategoryStackRecord::Layout, TrackStackFields::StackCode,
                             TrackEditBuffer.Code),
                      QStringList({step.stacks[i]}))
                << step.what << ", station " << station;
        }
    }
    EXPECT_TRUE(base.boxes.empty());
}

// The subject stacks follow the subjects, also on a station that missed a save, and the
// information record follows the internet texts.
TEST_F(TrackSave, StacksAndInformationFollowTheTrack) {
    using Stacks = std::array<QStringList, 3>;  // subject codes in file order, stations 1 to 3
    // A subject that stays keeps its place and a new one goes behind it. From 00007, 00009 the
    // first leaves and 00008 is added, which gives 00009, 00008.
    const QStringList both = {"00009", "00008"};
    // Here 00009 leaves and 00010 is added behind 00008. Stations 1 and 3 get there one step later
    // than station 2 and must end with the same order.
    const QStringList renewed = {"00008", "00010"};
    struct Step {
        const char* what;
        const char* subjects;
        const char* exportLabel;
        int16_t first;
        int16_t last;
        Stacks stacks;
        QStringList info;  // on every station
    };
    const std::vector<Step> steps = {
        {"two subjects and a label",
         "0000700009",
         "Export",
         -1,
         -1,
         {QStringList{"00007", "00009"}, {"00007", "00009"}, {"00007", "00009"}},
         {"03"}},
        {"00007 replaced by 00008", "0000800009", "Export", -1, -1, {both, both, both}, {"03"}},
        {"00009 replaced by 00010 on station 2 alone",
         "0000800010",
         "Export",
         2,
         2,
         {both, renewed, both},
         {"03"}},
        {"the same on every station, no internet text left",
         "0000800010",
         "",
         -1,
         -1,
         {renewed, renewed, renewed},
         {}},
    };
    for (const Step& step : steps) {
        TrackEditBuffer.Subjects = QLatin1String(step.subjects);
        TrackEditBuffer.ExportLabel = QLatin1String(step.exportLabel);
        ASSERT_EQ(Save(step.first, step.last), TrackSaveResult::Ok) << step.what;
        const QString code = TrackEditBuffer.Code;
        for (int16_t station = 1; station <= 3; ++station) {
            const QStringList& stacks = step.stacks[size_t(station - 1)];
            EXPECT_EQ(
                Stored(station, 23, SubjectStackRecord::Layout, TrackStackFields::StackCode, code),
                stacks)
                << step.what << ", station " << station;
            // Each subject record must carry this value, so the expected list repeats it once per
            // subject.
            EXPECT_EQ(Stored(station, 23, SubjectStackRecord::Layout, TrackStackFields::At19, code),
                      QStringList(stacks.size(), QStringLiteral("000001")))
                << step.what << ", station " << station;
            // The expected information holds for all three stations, so it is compared only after
            // a save that reached them all.
            if (step.first == -1) {
                EXPECT_EQ(Stored(station, 32, TrackInfoRecord::Layout, TrackInfoRecord::InfoKind,
                                 code + "03"),
                          step.info)
                    << step.what << ", station " << station;
            }
        }
    }
    EXPECT_TRUE(base.boxes.empty());
}

TEST_F(TrackSave, NoFreeCodeWritesNothing) {
    // The jingle range holds one code, which is taken.
    NumberingRangeTable& ranges = Db.NumberingRanges[0];
    // The other ranges are left wide open, so a refusal can only come from the jingles' range.
    for (NumberingRange& range : ranges.Ranges)
        range = {QStringLiteral("00001"), QStringLiteral("ZZZZZ")};
    ranges.Ranges[kJingleRange] = {QStringLiteral("00001"), QStringLiteral("00001")};
    ranges.Loaded = true;
    RecordImage track(TrackRecord::Layout, Db.DbRecordBuffer[DbFile::Tracks]);
    // The buffer is shared by every access to this file, so it is emptied before the one field is
    // set.
    track.Clear();
    track.SetText(TrackRecord::Code, QStringLiteral("JIN00001"));
    // The code is taken on station 1 only. That is enough, because a new track needs one code that
    // serves on all stations.
    Insert(1, DbFile::Tracks);

    EXPECT_EQ(Save(-1, -1), TrackSaveResult::Failed);
    // No half-given code may stay behind: with a blank code the track still counts as new.
    EXPECT_TRUE(TrackEditBuffer.Code.trimmed().isEmpty());
    ASSERT_EQ(base.boxes.size(), 1u);
    // Station 1 keeps just the record planted above, the others have none, and no counter has
    // moved.
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(Stored(station, DbFile::Tracks, TrackRecord::Layout, TrackRecord::Code,
                         QStringLiteral("JIN")),
                  station == 1 ? QStringList({"JIN00001"}) : QStringList())
            << "station " << station;
        EXPECT_EQ(Category(station, QStringLiteral("CATAA")), QStringLiteral("0000/00000000"));
    }
}

TEST_F(TrackSave, FailedStationIsReportedOnceAndReturned) {
    // The second track record written (station 2's) meets a full disk.
    int trackInserts = 0;
    // The hook changes the counter through a reference, so the counter is declared first and
    // outlives it.
    auto failing = FailingCalls::Install([&](const FailingCalls::Call& call) -> int16_t {
        // The order of the conditions matters: the counter moves only for an insert of a
        // track-sized record, not for other calls or shorter records. Station 1 makes it 1,
        // station 2 makes it 2 and fails, station 3 makes it 3 and passes.
        const bool second = call.op == Op::Insert &&
                            call.dataLength == TrackRecord::Layout.recordLength &&
                            ++trackInserts == 2;
        return second ? RecordManager::Status::DiskFull : 0;
    });

    EXPECT_EQ(Save(-1, -1), TrackSaveResult::Failed);
    EXPECT_EQ(base.boxes.size(), 1u);
    const QString code = TrackEditBuffer.Code;
    ASSERT_TRUE(code.startsWith(QStringLiteral("JIN")));
    // Station 2 has neither the track nor the count, while station 3, written after the failure,
    // has both: one failing station does not stop the others.
    const std::array<const char*, 3> counts = {"0001/00000200", "0000/00000000", "0001/00000200"};
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(
            Stored(station, DbFile::Tracks, TrackRecord::Layout, TrackRecord::Code, code).size(),
            station == 2 ? 0 : 1)
            << "station " << station;
        EXPECT_EQ(Category(station, QStringLiteral("CATAA")), counts[size_t(station - 1)])
            << "station " << station;
    }
    // The snapshot stays, so that saving again completes station 2.
    EXPECT_TRUE(TrackEditBuffer.SavedCategoryCode.isEmpty());
    failing.Set(nullptr);
    // The second save runs under the code already given. Station 2 goes from 0000 to 0001, and
    // stations 1 and 3, which hold the track, must not count it again.
    EXPECT_EQ(Save(-1, -1), TrackSaveResult::Ok);
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(Category(station, QStringLiteral("CATAA")), QStringLiteral("0001/00000200"))
            << "station " << station;
    }
}

TEST_F(TrackSave, PictureIsFiledAsJpeg) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = QStringLiteral("C:\\Sources\\pochette.png");
    const QString jpeg = QStringLiteral("C:\\Sources\\pochette.jpg");
    QDir().mkpath(base.site.Native(QStringLiteral("C:\\Sources\\")));
    // Both sources hold the same picture, so the cases differ only in the format of the file.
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
        // Clearing blanks the code, so each case saves a new track and gets a target file of its
        // own.
        Lib_Records::ClearTrack(TrackEditBuffer);
        TrackEditBuffer.Label = QStringLiteral("Song");
        TrackEditBuffer.ImageFile = c.source;
        // A picture that cannot be found does not make the save fail.
        ASSERT_EQ(Save(1, 1), TrackSaveResult::Ok) << c.what;
        const QString target = kImages + TrackEditBuffer.Code.trimmed() + QStringLiteral(".jpg");
        // Once filed, the track points to the copy in the image folder; otherwise it keeps the
        // path it came with.
        EXPECT_EQ(TrackEditBuffer.ImageFile, c.filed ? target : c.source) << c.what;
        if (!c.filed) continue;
        // The JPEG reader accepts a file by its content, so a PNG merely renamed to .jpg would not
        // answer "jpeg".
        EXPECT_EQ(QImageReader(base.site.Native(target)).format(), "jpeg") << c.what;
        if (c.source == jpeg) {
            // A source that is already JPEG must arrive byte for byte, without being encoded
            // again.
            EXPECT_EQ(ReadBytes(base.site.Native(target)), ReadBytes(base.site.Native(jpeg)));
        }
    }
}

}  // namespace
