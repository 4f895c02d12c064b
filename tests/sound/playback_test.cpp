// Playback on pipe 0 (load, play, pause, stop, end of sound) and the measuring of sound
// durations, on the player's dummy output.
#include "sound/playback.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/audio/audio_player.h"
#include "sound/output_pipes.h"
#include "sound_output_site.h"
#include "state/program_state.h"
#include "state/sound_state.h"
#include "support/disk_output.h"
#include "support/fake_clock.h"
#include "support/machine_needs.h"
#include "support/tone_wav.h"

namespace {

// The sub's part of the load error lines, searched alone or behind the path and one space, so a
// change to the wording of that log line breaks these tests.
const QString kLoadSub = QStringLiteral("|LoadSoundFast |Sub: Lib_DirectX:DirectXOutLoadSound");

// Each test builds its own site, and so starts with no player left from the test before. Pipe 0
// stays closed until the test calls OpenPipe, which several tests rely on to check the answers of
// a closed output.
class Playback : public ::testing::Test {
protected:
    // A tone file under C:\Sons\ (Windows form), durationMs long.
    QString Tone(const QString& name, int64_t durationMs) {
        const QString file = QStringLiteral("C:\\Sons\\") + name;
        WriteBytes(site.Native(file), {});
        // The tone's amplitude is 0.5 at 440 Hz over the whole length, at 48000 frames a second on
        // 2 channels. The file is written under its native path, while the caller gets the Windows
        // path that the sound functions take.
        EXPECT_TRUE(
            WriteToneWav(site.Native(file), 48000, 2, durationMs, {{440, 0.5, 0, durationMs}}));
        return file;
    }
    // A file of size bytes (content irrelevant).
    QString Bytes(const QString& name, qsizetype size) {
        // The size matters only to the duration tests: a plain .s48 sound counts 32 bytes a
        // millisecond, so 64'000 bytes measure as 2000 ms. The filler byte makes the file
        // unreadable as WAV or MP3.
        const QString file = QStringLiteral("C:\\Sons\\") + name;
        WriteBytes(site.Native(file), QByteArray(size, '\x55'));
        return file;
    }
    // Asks for the player at each use rather than keeping a reference, so a test can call it
    // before and after the pipe is opened.
    Audio::Player& Player() { return Lib_DirectX::PipePlayer(0); }

    SoundOutputSite site;
    const int32_t noFade = 0;
};

// The pipe is open here, so the path alone can be the cause of the refusal. A null string and one
// of three spaces are treated alike: the load answers false, the stream stays empty and the log
// gets no line, not even an error.
TEST_F(Playback, ABlankPathLoadsNothing) {
    site.OpenPipe();
    for (const QString& path : {QString(), QStringLiteral("   ")}) {
        EXPECT_FALSE(Lib_DirectX::DirectXOutLoadSound(0, 0, {}, path, 0, 0, 0, noFade));
    }
    EXPECT_EQ(Player().Status(0), Audio::StreamStatus::Empty);
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("LoadSoundFast")).isEmpty());
}

// Only spaces are blanks: a path of tabs is tried, and its failure logged.
TEST_F(Playback, APathOfTabsIsTriedAndItsFailureLogged) {
    site.OpenPipe();
    const QString tabs = QStringLiteral("\t\t");
    // Trimming the path of all white space would turn this into the silent refusal of the blank
    // path, and the count of one logged failure would drop to zero.
    EXPECT_FALSE(Lib_DirectX::DirectXOutLoadSound(0, 0, {}, tabs, 0, 0, 0, noFade));
    EXPECT_EQ(site.LogLinesWith(kLoadSub).size(), 1);
}

// Follows one stream through its whole life. The load asks for a start at 1500 ms and for no
// fades, so the log must hold the seek line and no smoothing line.
TEST_F(Playback, ASoundLoadsSeeksPlaysPausesResumesAndStops) {
    site.OpenPipe();
    const QString file = Tone(QStringLiteral("tone.wav"), 5000);
    const int32_t fadeOut = 0;
    // After pipe, stream and path come the start position in ms, the fade-in in ms, the level in
    // dB and the fade-out in ms. The log lines checked in this test and the next one tie these
    // places to their meaning.
    ASSERT_TRUE(Lib_DirectX::DirectXOutLoadSound(0, 0, {}, file, 1500, 0, 0, fadeOut));
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("SeekSound: FadeInPosition: 1500 ms")).size(), 1);
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("SetSmoothingTimeLength")).isEmpty());
    // The duration is that of the whole file, not the 3500 ms left after the seek.
    EXPECT_EQ(Player().LoadedDuration(0), 5000);

    ASSERT_TRUE(Lib_DirectX::DirectXOutPlaySound(0, 0));
    // The status is polled for up to 5 seconds because it need not have changed yet when the play
    // call returns.
    QTRY_COMPARE_WITH_TIMEOUT(Player().Status(0), Audio::StreamStatus::Playing, 5000);
    // Positions count from the beginning of the file, so the 1500 ms skipped by the seek are
    // included as soon as the sound plays.
    EXPECT_GE(Player().Position(0), 1500);
    ASSERT_TRUE(Lib_DirectX::DirectXOutPause(0, 0, true));
    QTRY_COMPARE_WITH_TIMEOUT(Player().Status(0), Audio::StreamStatus::Paused, 5000);
    ASSERT_TRUE(Lib_DirectX::DirectXOutPause(0, 0, false));
    // The stop comes straight after the resume, without waiting for the stream to report that it
    // plays again; it must succeed all the same and log the caller's name as its sub.
    ASSERT_TRUE(Lib_DirectX::DirectXOutStopSound(0, 0, 0, QStringLiteral("Test:Stop")));
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Sound stopped |FadeOutDuration: 0 ms |Sub: "
                                               "Test:Stop"))
                  .size(),
              1);
    // Looks for "Err" in the whole log, so an error of any of the steps above fails the test even
    // where the call itself answered true.
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Err")).isEmpty());
}

// The counterpart of the load with a seek and no fades: with a position of 0 there is no seek
// line, while fades of 200 and 300 ms share a single smoothing line. It also uses stream 1 instead
// of 0.
TEST_F(Playback, FadesAreSetOnlyWhenAsked) {
    site.OpenPipe();
    const QString file = Tone(QStringLiteral("tone.wav"), 1000);
    const int32_t fadeOut = 300;
    ASSERT_TRUE(Lib_DirectX::DirectXOutLoadSound(0, 1, {}, file, 0, 200, 0, fadeOut));
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("SetSmoothingTimeLength: FadeInDuration: 200 ms "
                                               "|FadeOutDuration: 300 ms"))
                  .size(),
              1);
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("SeekSound")).isEmpty());
}

// The name ends in .wav but the 1000 equal bytes carry no WAV header, so the refusal has to come
// from reading the content. The path must stand in the log both before the sub's name and after
// the "|LoadSoundFast: " mark.
TEST_F(Playback, AFileThatIsNotSoundIsRefusedWithItsPath) {
    site.OpenPipe();
    const QString file = Bytes(QStringLiteral("notes.wav"), 1000);
    EXPECT_FALSE(Lib_DirectX::DirectXOutLoadSound(0, 0, {}, file, 0, 0, 0, noFade));
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Err: File: ") + file + u' ' + kLoadSub).size(), 1);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("|LoadSoundFast: ") + file).size(), 1);
}

// The tone is a valid file, so only the closed pipe can make the load fail. Pipe 1 is tried as
// well, with a play and a stop, since the site opens pipe 0 alone.
TEST_F(Playback, OnAPipeNeverOpenedEveryOperationFails) {
    const QString file = Tone(QStringLiteral("tone.wav"), 500);
    EXPECT_FALSE(Lib_DirectX::DirectXOutLoadSound(0, 0, {}, file, 0, 0, 0, noFade));
    EXPECT_FALSE(Lib_DirectX::DirectXOutPlaySound(0, 0));
    // Nor does a pipe that does not exist count as a success.
    EXPECT_FALSE(Lib_DirectX::DirectXOutPlaySound(1, 0));
    EXPECT_FALSE(Lib_DirectX::DirectXOutStopSound(1, 0, 0, QStringLiteral("Test")));
}

// Stream 3 never receives a sound. Both the pause and the resume answer false, but this counts as
// an ordinary case and leaves no error in the log.
TEST_F(Playback, PausingAStreamWithoutSoundFailsSilently) {
    site.OpenPipe();
    EXPECT_FALSE(Lib_DirectX::DirectXOutPause(0, 3, true));
    EXPECT_FALSE(Lib_DirectX::DirectXOutPause(0, 3, false));
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Err")).isEmpty());
}

TEST_F(Playback, NoStopLineOnceTheProgramCloses) {
    site.OpenPipe();
    // The flag is set after the opening, so the pipe is open and only the stop runs in the closing
    // state. The stop still answers true, even though nothing was loaded on stream 0; just its log
    // line is left out.
    Program.ProgramClosing = true;
    EXPECT_TRUE(Lib_DirectX::DirectXOutStopSound(0, 0, 0, QStringLiteral("Test")));
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Sound stopped")).isEmpty());
}

// The window that owns the output hears the end through the pipes' relay and hands it back to
// the end-of-sound handler, which logs it.
TEST_F(Playback, TheEndOfASoundReachesTheRelayWithItsPipeAndStreamAndIsLogged) {
    site.OpenPipe();
    Lib_DirectX::PipeEvents& events = Lib_DirectX::PipeEvents::Instance();
    // The spy is connected before the handler, and Qt calls slots in the order of connection, so
    // the arguments are recorded before the handler runs.
    QSignalSpy done(&events, &Lib_DirectX::PipeEvents::SoundDone);
    const QMetaObject::Connection handler =
        QObject::connect(&events, &Lib_DirectX::PipeEvents::SoundDone, [](int pipe, int stream) {
            // The signal carries plain ints while the handler takes 16-bit numbers, hence the
            // casts.
            Lib_DirectX::DirectXOutSoundDone(int16_t(pipe), int16_t(stream));
        });
    const QString file = Tone(QStringLiteral("short.wav"), 200);
    // Stream 2 is used so that pipe and stream differ in the signal: with stream 0, a swap of the
    // two arguments would go unseen.
    ASSERT_TRUE(Lib_DirectX::DirectXOutLoadSound(0, 2, {}, file, 0, 0, 0, noFade));
    ASSERT_TRUE(Lib_DirectX::DirectXOutPlaySound(0, 2));
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 5000);
    // A lambda connected without a context object stays connected as long as the sender lives.
    // Without this line, sounds that end in later tests could still call the handler through the
    // same relay.
    QObject::disconnect(handler);
    EXPECT_EQ(done.at(0), (QList<QVariant>{0, 2}));
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Sound done |Sub: Lib_DirectX:DirectXOutSoundDone"))
                  .size(),
              1);
}

// The whole way from a sound file to the sound card, with SDL's disk driver writing what the
// device plays into a file: the tone at the level asked, silence while paused, and the stop's
// fade-out.
TEST(PipeOutput, ATonePlaysAtItsLevelFallsSilentWhenPausedAndFadesOutAtTheStop) {
    QTemporaryDir folder;
    const QString disk = folder.filePath(QStringLiteral("device.raw"));
    // SDL's disk driver waits this many milliseconds between buffers. A buffer of 1024 frames
    // holds about 21 ms of sound at 48 kHz, so with 5 the output is written faster than real time.
    // It has to be set before the device is opened.
    qputenv("SDL_DISKAUDIODELAY", "5");
    // Declared outside the block because the checks on the written file need it after the site is
    // gone.
    int64_t pausedAt = 0;
    {
        // The block ends the site, and with it the player, before the disk file is read, so
        // nothing is still writing to it when the checks start.
        SoundOutputSite site("disk", disk);
        site.OpenPipe();
        // Stops here when the disk device could not be opened, instead of letting the waits below
        // run into their 20-second limits.
        ASSERT_TRUE(Sound.OutputPipeTable[0].Initialised);
        const QString file = QStringLiteral("C:\\Sons\\tone.wav");
        WriteBytes(site.Native(file), {});
        ASSERT_TRUE(WriteToneWav(site.Native(file), 48000, 2, 3000, {{440, 0.5, 0, 3000}}));
        const int32_t noFade = 0;
        // -6 dB: half the tone's amplitude.
        ASSERT_TRUE(Lib_DirectX::DirectXOutLoadSound(0, 0, {}, file, 0, 0, -6.0206f, noFade));
        ASSERT_TRUE(Lib_DirectX::DirectXOutPlaySound(0, 0));
        Audio::Player& player = Lib_DirectX::PipePlayer(0);
        // Plays at least 500 ms first, so the recording has a steady stretch of tone ahead of the
        // silence.
        QTRY_VERIFY_WITH_TIMEOUT(player.Position(0) >= 500, 20000);
        ASSERT_TRUE(Lib_DirectX::DirectXOutPause(0, 0, true));
        // Read after the pause call, so it tells how far the sound had come. It is in milliseconds
        // and is turned into frames below at 48 a millisecond: 500 ms would be frame 24000.
        pausedAt = player.Position(0);
        const int64_t pausedBytes = QFileInfo(disk).size();
        // Keeps the pause until the device has written another 65536 bytes. The wait is on the
        // size of the file rather than on time, so a slow machine still records enough silence for
        // the check on the gap's length.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(disk).size() > pausedBytes + 8 * 1024 * 8, 20000);
        ASSERT_TRUE(Lib_DirectX::DirectXOutPause(0, 0, false));
        // The position must move on to 1000 ms after the resume, which also leaves tone between
        // the pause and the fade for the level checks.
        QTRY_VERIFY_WITH_TIMEOUT(player.Position(0) >= 1000, 20000);
        ASSERT_TRUE(Lib_DirectX::DirectXOutStopSound(0, 0, 300, QStringLiteral("Test")));
        EXPECT_EQ(site.LogLinesWith(QStringLiteral("FadeOutDuration: 300 ms")).size(), 2);
        // The stream reports Stopped only some time after the call, as the fade has to play out
        // first. Closing earlier would cut the fade off in the recorded file.
        QTRY_COMPARE_WITH_TIMEOUT(player.Status(0), Audio::StreamStatus::Stopped, 20000);
        Lib_Public::CloseSoundRessource();
    }
    // The environment belongs to the whole process, so the delay would otherwise carry over to the
    // tests that follow. The site puts back the driver and file variables itself, but not this
    // one.
    qunsetenv("SDL_DISKAUDIODELAY");

    const DiskOutput out = DiskOutput::Read(disk);
    const int64_t start = out.FirstSound();
    const int64_t end = out.LastSound();
    // All the checks below count frames from these two marks, so the test ends here when no sound
    // was found.
    ASSERT_GE(start, 0);
    // The first 4800 frames are 100 ms. The file's amplitude of 0.5 is halved by the level of -6
    // dB, which gives a peak of 0.25.
    EXPECT_NEAR(out.PeakOver(start, start + 4800), 0.25, 0.01);
    // The silence begins where the position stood at the pause (a decoder that a loaded machine
    // left behind may have left other gaps, each at the end of a device buffer of 1024 frames).
    const DiskOutput::Gap pause = out.GapAfter(pausedAt * 48, 48);
    ASSERT_GE(pause.start, 0) << "no silence after the frames played before the pause";
    // 6144 frames are 128 ms at 48 kHz.
    EXPECT_GE(pause.length, 6 * 1024);
    EXPECT_EQ(out.FramesOfGapsWithinBuffers(1024), 0);
    // Full level 300 ms before the end, half of it half-way, nothing after.
    EXPECT_NEAR(out.LevelAt(end - 300 * 48 - 240), 0.25, 0.01);
    // The fade of 300 ms covers the last 14400 frames. Half-way, 7200 frames before the end, a
    // straight ramp from 0.25 stands at 0.125; the margin is wider than for the steady tone
    // because the level is moving here.
    EXPECT_NEAR(out.LevelAt(end - 150 * 48), 0.125, 0.02);
    // At 10 ms before the end the ramp is down to 0.25 * 10 / 300, about 0.008, well under the
    // limit.
    EXPECT_LT(out.LevelAt(end - 10 * 48), 0.02);
}

// Durations.

TEST_F(Playback, AnS48SoundIsMeasuredByItsSizeWithoutThePlayer) {
    // No pipe is opened in this test, so any duration other than 0 must come from the file's size.
    struct Case {
        const char* name;
        qsizetype size;
        int32_t duration;
        int32_t frequency;
    };
    // At 256 kbit/s a millisecond takes 32 bytes: 3'200'000 / 32 is 100000 ms. The extension
    // counts in either case, and the two sizes that fall on a half show the rounding: 1000.5 goes
    // down to 1000, 1001.5 up to 1002. An empty file gives 0 for both values.
    for (const Case& c : {Case{"00001234.s48", 3'200'000, 100000, 48000},
                          Case{"JIN00001.S48", 3'200'000, 100000, 48000},
                          Case{"00000001.s48", 32'016, 1000, 48000},  // 1000.5: half to even
                          Case{"00000002.s48", 32'048, 1002, 48000},  // 1001.5
                          // Not a plain 256 kbit/s sound: left to the player, which is closed.
                          Case{"PUB00001.s48", 3'200'000, 0, 0}, Case{"empty.s48", 0, 0, 0}}) {
        const QString file = Bytes(QString::fromLatin1(c.name), c.size);
        // Starts at -1 to show that the frequency is written in every case, including those that
        // end with 0.
        int32_t frequency = -1;
        EXPECT_EQ(Lib_DirectX::VerificationDureeSon(file, frequency), c.duration) << c.name;
        EXPECT_EQ(frequency, c.frequency) << c.name;
    }
}

// A WAV file is not measured by its size, so the same file gives 0 while the pipe is closed and
// 2500 once it is open.
TEST_F(Playback, OtherSoundsAreMeasuredThroughAnOpenPipeOnly) {
    const QString wav = Tone(QStringLiteral("tone.wav"), 2500);
    int32_t frequency = -1;
    EXPECT_EQ(Lib_DirectX::VerificationDureeSon(wav, frequency), 0);
    // The same path is asked for again at once. Emptying the cache makes sure that the next answer
    // is a new measure and not the one remembered for a second.
    Sound.SoundDurationCache = {};
    site.OpenPipe();
    EXPECT_EQ(Lib_DirectX::VerificationDureeSon(wav, frequency), 2500);
    // A measure made by the player gives the duration but leaves the frequency at 0, unlike the
    // .s48 case with its 48000.
    EXPECT_EQ(frequency, 0);
    // A device refused for the run measures nothing.
    Sound.SoundDurationCache = {};
    // The pipe itself stays open; the flag on the device is enough to bring the measure back to 0.
    Sound.OutputDeviceInvalid[0] = true;
    EXPECT_EQ(Lib_DirectX::VerificationDureeSon(wav, frequency), 0);
}

TEST_F(Playback, AnMp3IsMeasuredFromItsFile) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // The MP3 is encoded on the spot, so the test is skipped on a machine without the encoder.
    if (ffmpeg.isEmpty()) KX7_SKIP_WITHOUT(MachineNeeds::kPackages) << "ffmpeg is not installed";
    site.OpenPipe();
    const QString wav = Tone(QStringLiteral("tone.wav"), 3000);
    const QString mp3 = QStringLiteral("C:\\Sons\\tone.mp3");
    ASSERT_EQ(QProcess::execute(ffmpeg, {"-v", "error", "-y", "-i", site.Native(wav), "-b:a",
                                         "128k", site.Native(mp3)}),
              0);
    int32_t frequency = -1;
    // MP3 holds sound in whole frames, 24 ms each at 48 kHz, and the encoder adds padding, so the
    // length can differ a little from the 3000 ms of the source.
    EXPECT_NEAR(Lib_DirectX::VerificationDureeSon(mp3, frequency), 3000, 60);
}

// With the pipe open the player does try the file, so the 0 comes from the failed reading. The log
// line is what tells this apart from a closed output, which also measures 0.
TEST_F(Playback, AnUnreadableSoundMeasuresZeroWithTheReason) {
    site.OpenPipe();
    const QString file = Bytes(QStringLiteral("broken.mp3"), 5000);
    int32_t frequency = -1;
    EXPECT_EQ(Lib_DirectX::VerificationDureeSon(file, frequency), 0);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("|GetSoundFileDuration |Sub: "
                                               "Lib_DirectX:VerificationDureeSon"))
                  .size(),
              1);
}

// A first file is measured to fill the cache: 64'000 / 32 gives 2000 ms. The failed request must
// then write 0 to both outputs, yet keep the name and tick of that earlier measure.
TEST_F(Playback, AMissingFileMeasuresZeroAndLeavesTheLastMeasure) {
    const QString file = Bytes(QStringLiteral("00000003.s48"), 64'000);
    int32_t frequency = 0;
    ASSERT_EQ(Lib_DirectX::VerificationDureeSon(file, frequency), 2000);
    // A copy, since the cache is shared state that the next call could change.
    const SoundDurationRecord before = Sound.SoundDurationCache;
    frequency = -1;
    EXPECT_EQ(Lib_DirectX::VerificationDureeSon(QStringLiteral("C:\\Sons\\none.s48"), frequency),
              0);
    EXPECT_EQ(frequency, 0);
    EXPECT_EQ(Sound.SoundDurationCache.FileName, before.FileName);
    EXPECT_EQ(Sound.SoundDurationCache.MeasuredTick, before.MeasuredTick);
}

TEST_F(Playback, ASoundMeasuredWithinASecondIsAnsweredAgain) {
    // Installed before the first measure, so the tick stored in the cache and the later ones come
    // from the same clock.
    FakeClock clock;
    const QString file = Bytes(QStringLiteral("00000004.s48"), 64'000);
    int32_t frequency = 0;
    ASSERT_EQ(Lib_DirectX::VerificationDureeSon(file, frequency), 2000);
    // The file grows to 96'000 bytes, or 3000 ms, so the answer shows its source: 2000 is the
    // remembered measure, 3000 a new one.
    WriteBytes(site.Native(file), QByteArray(96'000, '\x55'));
    clock.Advance(999);
    EXPECT_EQ(Lib_DirectX::VerificationDureeSon(file, frequency), 2000);
    // The cache compares paths exactly.
    EXPECT_EQ(Lib_DirectX::VerificationDureeSon(file.toLower(), frequency), 3000);
    // The total is now 1999 ms after the first measure, past the second during which it may be
    // repeated.
    clock.Advance(1000);
    EXPECT_EQ(Lib_DirectX::VerificationDureeSon(file, frequency), 3000);
}

// The pre-listening plays on stream 0: measuring another sound must not stop it.
TEST_F(Playback, MeasuringLeavesTheSoundOfStreamZeroPlaying) {
    site.OpenPipe();
    const QString playing = Tone(QStringLiteral("playing.wav"), 5000);
    ASSERT_TRUE(Lib_DirectX::DirectXOutLoadSound(0, 0, {}, playing, 0, 0, 0, noFade));
    ASSERT_TRUE(Lib_DirectX::DirectXOutPlaySound(0, 0));
    int32_t frequency = 0;
    // A WAV file has to be measured by the player, the same one that is playing here. Its 1200 ms
    // differ from the 5000 ms of the playing sound, so a mix-up shows in either duration.
    EXPECT_EQ(Lib_DirectX::VerificationDureeSon(Tone(QStringLiteral("other.wav"), 1200), frequency),
              1200);
    EXPECT_EQ(Player().Status(0), Audio::StreamStatus::Playing);
    EXPECT_EQ(Player().LoadedDuration(0), 5000);
}

}  // namespace
