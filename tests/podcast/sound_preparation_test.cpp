// The choice of a podcast article's sound: the ready file, the montage with its one retry, the
// conversion, and nothing; through stand-in calls for the decisions, and through the real montage
// driver and the real converter for the montage retry and one MP3 made end to end.
#include "podcast/sound_preparation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <optional>
#include <stdexcept>
#include <vector>

#include "database/db_call.h"
#include "database/db_files.h"
#include "database/empty_base.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_sound.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"
#include "state/settings_state.h"
#include "support/hook_scope.h"
#include "support/setup_fixture.h"
#include "support/stand_in.h"
#include "support/station_sound.h"
#include "support/tone_wav.h"
#include "support/udp_peer.h"
#include "system/ini.h"
#include "transfer/montage_driver.h"

namespace {

using FrmSetupPodcast::UDPArrivalPodcasterSonMP3;
namespace Article = PodcastArticleRecord;

// Four different values, so that songs passed in the wrong order or twice would show in the
// recorded calls.
const QString kSong = QStringLiteral("00000001");
const QString kSecond = QStringLiteral("JIN00001");
const QString kThird = QStringLiteral("00000003");
const QString kFourth = QStringLiteral("RUB00001");

// The current podcast article record: its sound format, frequency, bit rate and level.
void SetArticle(int16_t format, int32_t frequency, int16_t bitRate, const char* levelFlag,
                int16_t level) {
    // The code under test takes no format or rate as an argument. It reads them from this shared
    // record buffer, so the record must be set before each call.
    RecordImage article(Article::Layout, Db.DbRecordBuffer[Article::Layout.fileNo]);
    // Clearing first keeps the fields of an earlier case out of this record.
    article.Clear();
    article.SetInt16(Article::SoundFormat, format);
    article.SetInt32(Article::SamplingFrequency, frequency);
    article.SetInt16(Article::BitRate, bitRate);
    article.SetText(Article::LevelSettingInUse, QString::fromLatin1(levelFlag));
    article.SetInt16(Article::MixLevel, level);
}

struct MontageCall {
    QStringList songs;
    int32_t frequency;
    // In bits per second: the article's 128 arrives here as 128000.
    int32_t bitRate;
    QString soundType;
    // The article's mix level, or -9999 when its flag does not ask for one.
    float level;
};
struct ConvertCall {
    QString song;
    int32_t frequency;
    // In the article's own unit, so 128 stays 128, unlike the montage's bit rate.
    int32_t bitRate;
};

// What the stand-in montage gives on each try: a path, and whether the program refused a step.
struct MontageReply {
    // Given back even when the step is refused, so a test can see which try's path survives.
    const char* path;
    bool refused;
};

// Stand-in calls that record what they were given.
class RecordedCalls {
public:
    // The replies are used up in order, one for each montage call. Both lambdas capture this
    // object, so it must stay where it is for as long as the calls are installed; that is why
    // copying is deleted.
    explicit RecordedCalls(std::vector<MontageReply> replies) : replies_(std::move(replies)) {
        FrmSetupPodcast::SoundPreparationCalls calls;
        calls.montage = [this](const QString& a, const QString& b, const QString& c,
                               const QString& d, int32_t frequency, int32_t bitRate,
                               const QString& soundType, float level, bool& failed) {
            // Recorded before the check for a reply, so a call that ends in the exception is
            // counted too.
            montage.push_back({{a, b, c, d}, frequency, bitRate, soundType, level});
            // Running out of replies doubles as the way to make a try fail inside the call.
            if (montage.size() > replies_.size()) throw std::runtime_error("no reply left");
            const MontageReply& reply = replies_[montage.size() - 1];
            // The flag is only ever raised here. On an accepted try it keeps the value the caller
            // passed in.
            if (reply.refused) failed = true;
            return QString::fromLatin1(reply.path);
        };
        calls.convert = [this](const QString& song, int32_t frequency, int32_t bitRate) {
            convert.push_back({song, frequency, bitRate});
            return QStringLiteral("C:\\Podcast\\Convert\\Convert_1.mp3");
        };
        preparation_.Set(calls);
    }
    RecordedCalls(const RecordedCalls&) = delete;
    RecordedCalls& operator=(const RecordedCalls&) = delete;

    std::vector<MontageCall> montage;
    std::vector<ConvertCall> convert;

private:
    std::vector<MontageReply> replies_;
    // Declared last and so destroyed first, before the vectors that the installed lambdas write
    // to.
    SoundPreparationScope preparation_;
};

// A ready file wins over both switches once its blanks are trimmed. Otherwise only format 1 leads
// on, to the montage if that switch is set and else to the conversion. The counts in each case
// prove that the way not chosen was not even tried.
TEST(SoundPreparationTest, TheArticleAndTheSwitchesChooseTheWayAndItsValues) {
    struct Case {
        const char* name;
        const char* ready;
        bool montage;
        bool conversion;
        int16_t format;
        const char* levelFlag;
        std::vector<MontageReply> replies;
        const char* result;
        size_t montageCalls;
        size_t convertCalls;
        // Compared only when a montage call was recorded, so the 0 in the other cases plays no
        // part.
        float level;
    };
    const char* converted = "C:\\Podcast\\Convert\\Convert_1.mp3";
    const std::vector<MontageReply> accepted{{"C:\\Podcast\\Montage\\M1.mp3", false}};
    // The first try gives an empty path and a refusal, the second a file: two calls, and M2 is the
    // result.
    const std::vector<MontageReply> refusedOnce{{"", true},
                                                {"C:\\Podcast\\Montage\\M2.mp3", false}};
    // The second try is refused as well, yet its path is returned, and no third try follows.
    const std::vector<MontageReply> refusedTwice{{"", true},
                                                 {"C:\\Podcast\\Montage\\M2.mp3", true}};
    // The blanks around a ready file are spaces only. A leading tab stays in the returned path,
    // and a file name of three spaces counts as none. The level flag must be a capital O exactly:
    // "o", a blank and "N" all give -9999.
    const Case cases[] = {
        {"ready file with blanks, no MP3, switches off",
         "  C:\\Sons\\Pret.mp3 ",
         false,
         false,
         2,
         "O",
         {},
         "C:\\Sons\\Pret.mp3",
         0,
         0,
         0},
        {"tabs around a ready file are no blanks",
         "\tC:\\Sons\\Pret.mp3 ",
         true,
         false,
         1,
         "O",
         {},
         "\tC:\\Sons\\Pret.mp3",
         0,
         0,
         0},
        {"ready file wins over a montage",
         "C:\\Sons\\Pret.mp3",
         true,
         false,
         1,
         "O",
         {},
         "C:\\Sons\\Pret.mp3",
         0,
         0,
         0},
        {"blank ready file, conversion", "   ", false, true, 1, "O", {}, converted, 0, 1, 0},
        {"format 2 makes no montage", "", true, false, 2, "O", {}, "", 0, 0, 0},
        {"format 0 makes no conversion", "", false, true, 0, "O", {}, "", 0, 0, 0},
        {"montage accepted at once, own level", "", true, false, 1, "O", accepted,
         "C:\\Podcast\\Montage\\M1.mp3", 1, 0, -6},
        {"lower-case level flag gives no level", "", true, false, 1, "o", accepted,
         "C:\\Podcast\\Montage\\M1.mp3", 1, 0, -9999},
        {"blank level flag gives no level", "", true, false, 1, " ", accepted,
         "C:\\Podcast\\Montage\\M1.mp3", 1, 0, -9999},
        {"refused once, the retry's file", "", true, false, 1, "N", refusedOnce,
         "C:\\Podcast\\Montage\\M2.mp3", 2, 0, -9999},
        {"refused twice, the second try's path all the same", "", true, false, 1, "N", refusedTwice,
         "C:\\Podcast\\Montage\\M2.mp3", 2, 0, -9999},
        {"both switches: only the montage", "", true, true, 1, "N", accepted,
         "C:\\Podcast\\Montage\\M1.mp3", 1, 0, -9999},
        {"both switches off", "", false, false, 1, "O", {}, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state for each case, so that no record carries over from the one before.
        Db = DbState();
        SetArticle(c.format, 22050, 128, c.levelFlag, -6);
        RecordedCalls calls(c.replies);

        EXPECT_EQ(UDPArrivalPodcasterSonMP3(QString::fromLatin1(c.ready), c.montage, c.conversion,
                                            kSong, kSecond, kThird, kFourth),
                  QString::fromLatin1(c.result));

        ASSERT_EQ(calls.montage.size(), c.montageCalls);
        for (const MontageCall& call : calls.montage) {
            EXPECT_EQ(call.songs, QStringList({kSong, kSecond, kThird, kFourth}));
            EXPECT_EQ(call.frequency, 22050);
            // 128 in the record times 1000.
            EXPECT_EQ(call.bitRate, 128000);
            EXPECT_EQ(call.soundType, QStringLiteral("mp3"));
            // An exact comparison of floats holds here, because -6 and -9999 are both represented
            // exactly.
            EXPECT_EQ(call.level, c.level);
        }
        ASSERT_EQ(calls.convert.size(), c.convertCalls);
        for (const ConvertCall& call : calls.convert) {
            EXPECT_EQ(call.song, kSong);
            EXPECT_EQ(call.frequency, 22050);
            EXPECT_EQ(call.bitRate, 128);
        }
    }
    // The state is global, so the last case's record is removed before another test runs.
    Db = DbState();
}

using StationSound::kDataFolder;
using StationSound::kMusic;
const QString kPodcastFolder = QStringLiteral("C:\\Podcast\\");
const QString kProgram = QStringLiteral("C:\\Prog\\KX7_Zunder_Montage");

// A loaded options dialog with an active receive row, the podcast work folder, and a station base
// whose one sound (kSong, a WAV file) has its track record in file 26.
class SoundPreparationSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrmSetup& dialog = UdpTest::LoadListening(setup, {{0, UdpTest::FreeUdpPort()}});
        // A fatal assertion inside a helper only leaves that helper; this wrapper makes it stop
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(StationSound::Open(dialog, kPodcastFolder, kSong, 1000));
        ASSERT_TRUE(QDir().mkpath(Native(kMusic)));
        // The source is at 44100 Hz, so a result at 22050 Hz can only come from the article's
        // rate.
        ASSERT_TRUE(WriteToneWav(Native(kMusic + kSong + QStringLiteral(".wav")), 44100, 2, 1000,
                                 {{440, 0.5, 0, 1000}}));
    }
    void TearDown() override { StationSound::Close(); }

    QString Native(const QString& windowsPath) const { return setup.run.site.Native(windowsPath); }

    SetupRun setup;
};

// One value ffprobe reads of a file's sound stream ("stream=sample_rate").
double Probe(const QString& native, const QString& entry) {
    // A program that is absent, a run past 60 seconds and unreadable output all end as 0, which no
    // expected rate equals, so the calling test fails instead of passing by chance.
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("ffprobe")),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                   QStringLiteral("a:0"), QStringLiteral("-show_entries"), entry,
                   QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), native});
    if (!process.waitForFinished(60000)) return 0;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed().toDouble();
}

TEST_F(SoundPreparationSiteTest, TheArticleSongBecomesAnMp3AtTheArticleRates) {
    SetArticle(1, 22050, 64, "N", 0);

    const QString mp3 = UDPArrivalPodcasterSonMP3(QString(), false, true, kSong, {}, {}, {});

    // Only the start of the name is fixed here; the rest is left to the converter.
    ASSERT_TRUE(mp3.startsWith(kPodcastFolder + QStringLiteral("Convert\\Convert_")))
        << mp3.toStdString();
    ASSERT_TRUE(QFile::exists(Native(mp3)));
    EXPECT_EQ(Probe(Native(mp3), QStringLiteral("stream=sample_rate")), 22050);
    // The record's 64 is in thousands of bits per second.
    EXPECT_EQ(Probe(Native(mp3), QStringLiteral("stream=bit_rate")), 64000);
}

TEST_F(SoundPreparationSiteTest, AMontageProgramThatNeverAnnouncesIsTriedTwiceThenGivesNoFile) {
    // A montage program that runs but never announces itself.
    ASSERT_TRUE(WriteStandIn(Native(kProgram), "#!/bin/sh\nexec sleep 30\n"));
    Lib_Montage::MontageTimings timings;
    timings.AnnounceMs = 300;
    timings.PauseMs = 50;
    timings.StopRoundMs = 500;
    MontageTimingsScope montageTimings(timings);
    SetArticle(1, 44100, 128, "O", 3);

    EXPECT_EQ(UDPArrivalPodcasterSonMP3(QString(), true, false, kSong, kSecond, {}, {}), QString());

    // Two launches and two missing announcements show that the retry starts the program anew and
    // does not go on waiting for the first one.
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("UDP: Launch: ")).size(), 2);
    EXPECT_EQ(
        setup.LogLinesWith(QStringLiteral("Err: UDP: No announce from the montage program")).size(),
        2);
}

TEST_F(SoundPreparationSiteTest, AFaultKeepsWhatTheFirstTryGaveAndIsReportedUnderTheLabel) {
    SetArticle(1, 44100, 128, "N", 0);
    // The first try is refused; the second fails inside the call.
    RecordedCalls calls({{"C:\\Podcast\\Montage\\M1.mp3", true}});

    // One reply is queued, so the second montage call throws. The exception must not reach the
    // caller, and the path from the refused first try is what comes back.
    EXPECT_EQ(UDPArrivalPodcasterSonMP3(QString(), true, false, kSong, {}, {}, {}),
              QStringLiteral("C:\\Podcast\\Montage\\M1.mp3"));

    // The second call was recorded before it threw, which proves the fault came from the retry.
    EXPECT_EQ(calls.montage.size(), 2u);
    EXPECT_EQ(
        setup.LogLinesWith(QStringLiteral("Source:FrmSetup:UDPArrivalPodcasterSonMP3")).size(), 1);
}

}  // namespace
