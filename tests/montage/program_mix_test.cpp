// A whole montage by the real program over UDP, on tone fixtures of different frequencies: each
// reply, the exported MP3's length, and each track's level where the placement put it; then the
// refused exports. Needs the sound editors' engine.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "montage_process.h"
#include "platform/soundeditor/editor_fixture.h"
#include "support/ended_process.h"
#include "support/machine_needs.h"
#include "support/small_disk.h"
#include "support/temp_site.h"
#include "support/tone_wav.h"

namespace {

using MontageTest::MontageProcess;
using MontageTest::Peer;
using SoundEditorTests::Decoded;

// Where the song and the following sound play together, their peaks add up to 0.8 at most, which
// leaves room below a full scale of 1.
constexpr double kAmplitude = 0.4;
// A tone's measured amplitude: within this of what the placement gives; silence below kSilent.
constexpr double kTolerance = 0.05;
// Stricter than kTolerance: a leftover tone at 0.03 fails where silence is due, though the same
// deviation from an audible level would pass.
constexpr double kSilent = 0.02;
// The exported length, within this of the placement's.
constexpr double kLengthToleranceMs = 50;

struct Tone {
    // The bare file name; MakeTone puts it in the sounds folder.
    const char* file;
    double frequency;
    int durationMs;
};

// Where a tone should sound, at what amplitude, over a stretch of the mix.
struct Expectation {
    // The stretches used below stay at least 50 ms inside the edges of what they measure, so a
    // small shift in the placement does not spoil a level.
    int fromMs, toMs;
    double frequency;
    double amplitude;  // 0: silent there
};

class ProgramMixTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so each body may count on
    // an announced program.
    void SetUp() override { ASSERT_TRUE(montage_.TakeAnnounce(driver_)); }

    QString MakeTone(const Tone& tone) {
        const QString path = MontageTest::kSounds + QString::fromUtf8(tone.file);
        QDir().mkpath(site_.Native(MontageTest::kSounds));
        // The tone fills the whole file at one amplitude, so any change of level in the mix comes
        // from the montage. EXPECT is used because an ASSERT cannot return from a function that
        // has a result.
        EXPECT_TRUE(WriteToneWav(site_.Native(path), 44100, 2, tone.durationMs,
                                 {{tone.frequency, kAmplitude, 0, tone.durationMs}}));
        return path;
    }

    void Send(const QString& text) { montage_.Send(driver_, text); }
    // No reply within the bound is an empty optional, which equals no string, so a comparison with
    // the expected text fails without a separate check.
    std::optional<QString> Reply(int boundMs = MontageTest::kReplyBoundMs) {
        return driver_.Receive(boundMs);
    }

    // The load of a track, its values in the order the driver writes them.
    static QString Load(const QString& file, int track, const QString& points) {
        // The points are appended after the substitution, so they are sent exactly as written.
        return QStringLiteral("<Do:Load><SoundFile:%1><Track:%2>").arg(file).arg(track) + points;
    }

    // The type is passed apart from the file's extension, which lets a test vary the two. Both
    // markers are filled in one call, so a % in the file name is not taken for a marker.
    static QString SaveAs(const QString& file, const QString& type = QStringLiteral("mp3")) {
        return QStringLiteral(
                   "<Do:SaveAs><SoundFile:%1><Frequency:44100><BitRate:128000>"
                   "<SoundType:%2>")
            .arg(file, type);
    }

    static void ExpectLevels(const Decoded& mix, const std::vector<Expectation>& table) {
        for (const Expectation& e : table) {
            // Measured per frequency: since each track has its own, tracks that overlap in time
            // can still be told apart.
            const double measured =
                SoundEditorTests::ToneLevel(mix, 0, e.frequency, e.fromMs, e.toMs);
            if (e.amplitude == 0) {
                EXPECT_LT(measured, kSilent) << e.frequency << " Hz at " << e.fromMs << " ms";
            } else {
                EXPECT_NEAR(measured, e.amplitude, kTolerance)
                    << e.frequency << " Hz at " << e.fromMs << " ms";
            }
        }
    }

    TempSite site_;
    Peer driver_;
    // Declared last because its initialiser uses site_ and driver_. Members are built in this
    // order and destroyed in reverse, so the process goes before its driver's socket and its
    // files.
    MontageProcess montage_{site_, MontageTest::DriverCommandLine(driver_)};
};

TEST_F(ProgramMixTest, MixesTheOpeningAndTheSongIntoAnMp3OfTheirPlacement) {
    const QString opening = MakeTone({"Opening.wav", 440, 2000});
    const QString song = MakeTone({"Song.wav", 1000, 3000});
    const QString target = MontageTest::kWorkFolder + QStringLiteral("Montage\\Montage_1.mp3");

    // Sent together: the second waits for the first, whose load lets events run.
    Send(Load(opening, 0, QStringLiteral("<Snd_Duration:2000><Level:-6>")));
    // Track 2, not 1: the song follows the opening directly, with no bed and no following sound
    // loaded.
    Send(Load(song, 2, QStringLiteral("<Snd_Duration:3000><Level:0>")));
    EXPECT_EQ(Reply(), QStringLiteral("<Load:True><Track:0>"));
    EXPECT_EQ(Reply(), QStringLiteral("<Load:True><Track:2>"));

    // A check is answered at once, even while the mix runs.
    Send(QStringLiteral("<Do:Mixe>"));
    Send(QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1>Id:9>").arg(driver_.Port()));
    // The check was sent after the mix command, yet its reply must be the first to arrive. The
    // order of these two receives is what proves that the mix does not block the channel.
    EXPECT_EQ(Reply(), QStringLiteral("<Check:9>"));
    EXPECT_EQ(Reply(MontageTest::kWorkBoundMs), QStringLiteral("<Mixe:True>"));

    // Sent only after <Mixe:True>: an export asked for before there is a mix is refused, as a
    // later test shows.
    Send(SaveAs(target));
    EXPECT_EQ(Reply(MontageTest::kWorkBoundMs), QStringLiteral("<SaveAs:True>"));
    Send(QStringLiteral("<Do:Unload>"));
    EXPECT_EQ(Reply(), QStringLiteral("<UnLoad:True>"));
    EXPECT_TRUE(montage_.Exited());

    const Decoded mix = SoundEditorTests::DecodeWithFfmpeg(site_.Native(target));
    ASSERT_FALSE(mix.samples.empty());
    EXPECT_EQ(mix.rate, 44100);
    // The opening's 2000 ms and the song's 3000 ms laid end to end, without overlap or gap.
    EXPECT_NEAR(mix.DurationMs(), 5000, kLengthToleranceMs);
    // The opening's level of -6 halves its amplitude, 0.4 to 0.2, and the song's 0 leaves it at
    // 0.4. Each tone is also checked for silence during the other's time, which catches an overlap
    // or a swap.
    ExpectLevels(mix, {
                          {200, 1800, 440, kAmplitude / 2},
                          {200, 1800, 1000, 0},
                          {2200, 4800, 1000, kAmplitude},
                          {2200, 4800, 440, 0},
                      });
}

TEST_F(ProgramMixTest, LaysTheBedUnderTheSongAndTheFollowingSoundAtTheNextSongPoint) {
    const QString opening = MakeTone({"Opening.wav", 440, 1000});
    const QString following = MakeTone({"Following.wav", 2000, 1500});
    const QString song = MakeTone({"Song.wav", 1000, 4000});
    const QString bed = MakeTone({"Bed.wav", 3000, 5000});
    const QString target = MontageTest::kWorkFolder + QStringLiteral("Montage\\Montage_4.mp3");

    // Loaded one at a time, each waiting for its reply, unlike the pair sent together above.
    for (const QString& load : {
             Load(opening, 0, QStringLiteral("<Snd_Duration:1000><Level:0>")),
             Load(following, 1, QStringLiteral("<Ptx_FID:300><Snd_Duration:1500><Level:0>")),
             // The song from its fade-in at 0.5 s to its fade-out's end at 3.5 s; the next
             // sound at 2.5 s.
             Load(song, 2,
                  QStringLiteral("<Ptx_FIP:500><Ptx_FOP:3000><Ptx_FOD:500><Ptx_SN:2500>"
                                 "<Snd_Duration:4000><Level:0>")),
             Load(bed, 3, QStringLiteral("<Snd_Duration:5000><Level:-20>")),
         }) {
        Send(load);
        // Only the start is compared because the track number differs from load to load. A missing
        // reply becomes an empty string and fails.
        EXPECT_TRUE(Reply().value_or(QString()).startsWith(QStringLiteral("<Load:True>")));
    }
    Send(QStringLiteral("<Do:Mixe>"));
    EXPECT_EQ(Reply(MontageTest::kWorkBoundMs), QStringLiteral("<Mixe:True>"));
    Send(SaveAs(target));
    EXPECT_EQ(Reply(MontageTest::kWorkBoundMs), QStringLiteral("<SaveAs:True>"));

    // Opening 0-1 s; song 1-4 s; bed at 80 % 1-3.5 s; following from 1 + 2.5 - 0.3 = 3.2 s.
    const Decoded mix = SoundEditorTests::DecodeWithFfmpeg(site_.Native(target));
    ASSERT_FALSE(mix.samples.empty());
    // The following sound is the last to end: it starts at 3200 ms and lasts 1500, while the song
    // is over at 4000.
    EXPECT_NEAR(mix.DurationMs(), 4700, kLengthToleranceMs);
    // The bed is gone after 3.5 s, so the stretch from 3.65 s has only the song and the following
    // sound. The song is expected at its full 0.4 there, although it ends at 4 s. The bed's 80 %
    // gives 0.4 * 0.8 = 0.32.
    ExpectLevels(mix, {
                          {100, 900, 440, kAmplitude},
                          {100, 900, 1000, 0},
                          {100, 900, 3000, 0},
                          {1100, 3100, 1000, kAmplitude},
                          {1100, 3100, 3000, kAmplitude * 0.8},
                          {1100, 3100, 2000, 0},
                          {3650, 3950, 1000, kAmplitude},
                          {3650, 3950, 2000, kAmplitude},
                          {3650, 3950, 3000, 0},
                          {4100, 4600, 2000, kAmplitude},
                          {4100, 4600, 1000, 0},
                      });
    const QStringList log = montage_.Log();
    // The bed's Level:-20 is logged as -2 dB, so it is not on the same scale as the opening's
    // level, where -6 alone halves the amplitude. -2 dB is a factor of about 0.79, hence the 80.
    EXPECT_EQ(log.filter(QStringLiteral(" : : : :Bed: Level: -2 dB |Value: 80")).size(), 1);
    EXPECT_EQ(log.filter(QStringLiteral(" : : : :Song: StartNextSong: 2500 ms")).size(), 1);
}

TEST_F(ProgramMixTest, RefusesExportsThatAreNotMp3OrLeaveTheWorkFolder) {
    const QString song = MakeTone({"Song.wav", 1000, 2000});
    // Names a folder and then leaves it again: with the .. applied this is C:\Out.mp3, the file
    // whose absence is checked below.
    const QString outside = QStringLiteral("C:\\Podcast\\..\\Out.mp3");
    Send(Load(song, 2, QStringLiteral("<Snd_Duration:2000>")));
    EXPECT_EQ(Reply(), QStringLiteral("<Load:True><Track:2>"));
    Send(SaveAs(MontageTest::kWorkFolder + QStringLiteral("Before.mp3")));
    EXPECT_EQ(Reply(), QStringLiteral("<SaveAs:False>"));  // nothing mixed yet
    Send(QStringLiteral("<Do:Mixe>"));
    EXPECT_EQ(Reply(MontageTest::kWorkBoundMs), QStringLiteral("<Mixe:True>"));

    // The name and the type both say wav here, while a mix is ready, so the format is the reason
    // left for the refusal.
    Send(SaveAs(MontageTest::kWorkFolder + QStringLiteral("Montage.wav"), QStringLiteral("wav")));
    EXPECT_EQ(Reply(), QStringLiteral("<SaveAs:False>"));
    Send(SaveAs(outside));
    EXPECT_EQ(Reply(), QStringLiteral("<SaveAs:False>"));
    EXPECT_FALSE(QFile::exists(site_.Root() + QStringLiteral("/c/Out.mp3")));
    // Three exports have been refused by now, and only the one that leaves the work folder may
    // give this reason.
    EXPECT_EQ(
        montage_.LogWith(QStringLiteral("Err: SaveAs: refused outside the work folder")).size(), 1);
    // Upper case in the extension and in the type is still an MP3. The success also shows that the
    // refusals before it left the mix usable.
    Send(SaveAs(MontageTest::kWorkFolder + QStringLiteral("Montage.MP3"), QStringLiteral("Mp3")));
    EXPECT_EQ(Reply(MontageTest::kWorkBoundMs), QStringLiteral("<SaveAs:True>"));
}

TEST_F(ProgramMixTest, AStopDuringAMixIsLoggedAndItsReplyLeavesFromTheAnnouncedPort) {
    const QString song = MakeTone({"Song.wav", 1000, 2000});
    Send(Load(song, 2, QStringLiteral("<Snd_Duration:2000>")));
    EXPECT_EQ(Reply(), QStringLiteral("<Load:True><Track:2>"));
    Send(QStringLiteral("<Do:Mixe>"));
    // The mix has begun once it is taken from the queue: it lasts seconds beyond that.
    ASSERT_TRUE(montage_.AwaitLog(QStringLiteral("UDP: Receipt: <Do:Mixe>")));
    // Must come after the receipt has been logged: a stop that arrived earlier would find no mix
    // to break off, and neither the False reply nor the Command: Mixe line would follow.
    montage_.Terminate();

    // Taken as a raw datagram because the sender's port is needed too, which the text alone does
    // not give.
    const std::optional<QNetworkDatagram> reply = driver_.ReceiveDatagram();
    ASSERT_TRUE(reply);
    EXPECT_EQ(Cp1252::Decode(reply->data()), QStringLiteral("<Mixe:False>"));
    // The answer has to leave through the socket that was announced, even while the program is
    // stopping, or the driver would see it come from an unknown port.
    EXPECT_EQ(reply->senderPort(), montage_.Port());
    EXPECT_TRUE(montage_.Exited());
    EXPECT_EQ(
        montage_.LogWith(QStringLiteral(" : : : :Stop: asked by the system |Command: Mixe")).size(),
        1);
}

// The system's reason goes to the log and, in the reply, to the driver: a folder that is not
// there, a disk that is full.
TEST_F(ProgramMixTest, AnExportThatCannotBeWrittenAnswersFalseWithTheSystemsReason) {
    const QString song = MakeTone({"Song.wav", 1000, 2000});
    Send(Load(song, 2, QStringLiteral("<Snd_Duration:2000>")));
    EXPECT_EQ(Reply(), QStringLiteral("<Load:True><Track:2>"));
    Send(QStringLiteral("<Do:Mixe>"));
    EXPECT_EQ(Reply(MontageTest::kWorkBoundMs), QStringLiteral("<Mixe:True>"));
    const struct {
        const char* name;
        QString folder;  // under the work folder
        // Whether a small disk is mounted on the folder and filled before the export.
        bool full;
        QString reason;
    } cases[] = {
        {"a folder that is not there", QStringLiteral("Absent"), false,
         QStringLiteral("No such file or directory")},
        {"a full disk", QStringLiteral("Full"), true, QStringLiteral("No space left on device")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target =
            MontageTest::kWorkFolder + c.folder + QStringLiteral("\\Montage.mp3");
        const QString folder = QFileInfo(site_.Native(target)).path();
        // Stays empty for the absent folder, which nothing creates. When set, it lives until the
        // end of the loop's turn, so the folder can still be listed after the export.
        std::optional<SmallDisk> disk;
        if (c.full) {
            disk.emplace(folder, 256);
            // Mounting needs rights that not every machine gives. The absent folder comes first in
            // the table, so it has been checked even when the test is skipped here.
            if (!disk->Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kMount) << SmallDisk::SkipReason();
            ASSERT_TRUE(disk->Fill());
        }
        Send(SaveAs(target));
        // With the full disk, for instance, the whole reply is <SaveAs:False><Reason:No space left
        // on device>.
        EXPECT_EQ(Reply(MontageTest::kWorkBoundMs),
                  QStringLiteral("<SaveAs:False><Reason:") + c.reason + u'>');
        EXPECT_EQ(
            montage_
                .LogWith(QStringLiteral(" : : :Err: A file creation failed (") + c.reason +
                         QStringLiteral("): ") + target + QStringLiteral(" |Folder: ") + folder +
                         QStringLiteral(" |SoundExportDone |Sub: "
                                        "Frm_Main_Montage:ActiveSoundEditorMix_"
                                        "SoundExportDone:Track:Lixe"))
                .size(),
            1)
            << montage_.LogWith(QStringLiteral("Err:")).join(u'\n').toStdString();
        if (disk) {
            // The failed export must leave nothing but the filler. Hidden files are listed too,
            // because an export's partial files have names that begin with a dot.
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral(".filler")});
        }
    }
}

// A montage program killed in the middle of an export leaves its files: the next one to start
// on the work folder removes them, and says so; the files of a program still running stay.
TEST_F(ProgramMixTest, TheFilesOfAnExportKilledWithItsProgramGoWhenTheNextOneStarts) {
    // The id of a process that has already ended, so that files carrying it belong to no running
    // program.
    const qint64 gone = EndedProcessId();
    ASSERT_GT(gone, 0);
    const QString work = site_.Native(MontageTest::kWorkFolder);
    // Different endings after the process id, and files both in the work folder and in a folder
    // below it: the clean-up has to find them all.
    const QStringList left = {
        work + QStringLiteral("/Montage/.Montage_1.mp3.%1-0.part").arg(gone),
        work + QStringLiteral("/Montage/.Montage_1.mp3.%1-1.2.part").arg(gone),
        work + QStringLiteral("/.Mix.mp3.%1-3.0.part").arg(gone)};
    // Carries the id of the test program itself, which is certain to be running, so this file must
    // survive.
    const QString running = work + QStringLiteral("/Montage/.Montage_2.mp3.%1-0.1.part")
                                       .arg(QCoreApplication::applicationPid());
    // Written after the fixture's own montage has started, so their removal is the work of the
    // second one, started below on the same site.
    for (const QString& file : left + QStringList{running}) WriteBytes(file, "segment");

    Peer driver;
    MontageProcess next(site_, MontageTest::DriverCommandLine(driver));
    ASSERT_TRUE(next.TakeAnnounce(driver));

    for (const QString& file : left) {
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
        // One line for each file, with the path in its clean form, so the expected path is cleaned
        // in the same way.
        EXPECT_EQ(next.LogWith(QStringLiteral("Removed, left by an export that did not end: ") +
                               QDir::cleanPath(file))
                      .size(),
                  1)
            << next.LogWith(QStringLiteral("Removed")).join(u'\n').toStdString();
    }
    EXPECT_TRUE(QFile::exists(running));
}

}  // namespace
