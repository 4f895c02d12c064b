// The player on the dummy driver, as the tests run it by default: its devices, its opening and
// release, the codes of refused calls, and a stream's statuses and events from load to end.
#include <QFile>

#include "audio_fixture.h"

namespace AudioTests {
namespace {

// AudioTest's SetUp names the dummy driver before a test body builds its Player, so these tests
// need no sound hardware and leave no output to read; they judge return codes, statuses and
// signals alone.
class PlayerTest : public AudioTest {};

// An index past the list answers an empty name instead of failing, so a caller may probe one entry
// too far.
TEST_F(PlayerTest, ListsTheDefaultDeviceOnceWhenTheDriverHasNoOther) {
    Player player;
    EXPECT_EQ(player.DeviceCount(), 1);
    EXPECT_EQ(player.DeviceName(0), QStringLiteral("Périphérique par défaut"));
    EXPECT_EQ(player.DeviceName(1), QString());
}

// The control's version is matched whole, the engines only by the start of theirs, so another SDL
// 2 or libavcodec release still passes.
TEST_F(PlayerTest, NamesItsVersionAndTheEnginesUnderIt) {
    EXPECT_EQ(Player::ControlVersion(), "07.05.000");
    EXPECT_TRUE(Player::EngineVersion().contains("SDL 2."));
    EXPECT_TRUE(Player::EngineVersion().contains("libavcodec "));
}

// InitDJSystem returns the number of streams it opened, or 0 when it refuses, with the reason left
// in LastError. Release must be harmless before an opening and when repeated, and must leave the
// player able to open again, even with another number of streams.
TEST_F(PlayerTest, OpensOnceUntilReleasedAndReleasesAnyNumberOfTimes) {
    Player player;
    player.Release();
    ASSERT_GT(player.DeviceCount(), 0);
    EXPECT_EQ(player.InitDJSystem(4, {0, 0, 0, 0}), 4);
    EXPECT_EQ(player.InitDJSystem(4, {0, 0, 0, 0}), 0);
    EXPECT_EQ(player.LastError(), Result::AlreadyInit);
    player.Release();
    player.Release();
    EXPECT_EQ(player.PlaySound(0), Result::InvalidPlayer);
    EXPECT_EQ(player.InitDJSystem(1, {0, 0, 0, 0}), 1);
}

TEST_F(PlayerTest, RefusesADeviceOutsideTheListForWantOfADriver) {
    Player player;
    ASSERT_EQ(player.DeviceCount(), 1);
    // Only index 0 exists, so the second stream's device 1 is out of range. Stream 0 had a valid
    // device, yet it must not stay open: the opening is all or nothing, which the refused load
    // below shows.
    EXPECT_EQ(player.InitDJSystem(2, {0, 1, 0, 0}), 0);
    EXPECT_EQ(player.LastError(), Result::NoValidDriver);
    EXPECT_EQ(player.LoadSoundFast(0, Tone("tone.wav", 100)), Result::InvalidPlayer)
        << "a failed opening leaves no stream open";

    ASSERT_EQ(player.InitDJSystem(1, {0, 0, 0, 0}), 1);
    // Here the code is the return value itself, whereas InitDJSystem answers 0 and keeps the code
    // for LastError.
    EXPECT_EQ(player.SetPlayerOutputDevice(0, 5), Result::NoValidDriver);
    EXPECT_EQ(player.SetPlayerOutputDevice(0, 0), Result::Ok);
}

TEST_F(PlayerTest, AnswersRefusedCallsWithTheirCodes) {
    QFile text(Path("notes.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Not a sound, whatever its name says.\n");
    text.close();
    const QString tone = Tone("tone.wav", 200);

    struct Case {
        const char* call;
        std::function<int32_t(Player&)> run;
        int32_t expected;
    };
    // Each case runs on a player opened with one stream, so stream 0 is the only valid number and
    // stream 1 is already refused.
    const Case cases[] = {
        {"load on a stream beyond the players", [&](Player& p) { return p.LoadSoundFast(1, tone); },
         Result::InvalidPlayer},
        {"play on stream 4", [](Player& p) { return p.PlaySound(4); }, Result::InvalidPlayer},
        {"pause with nothing loaded", [](Player& p) { return p.PauseSound(0); }, Result::NoSound},
        {"resume with nothing loaded", [](Player& p) { return p.ResumeSound(0); }, Result::NoSound},
        {"play with nothing loaded", [](Player& p) { return p.PlaySound(0); }, Result::NoSound},
        {"seek with nothing loaded", [](Player& p) { return p.SeekSound(0, 10); }, Result::NoSound},
        {"load of a file that is not sound",
         [&](Player& p) { return p.LoadSoundFast(0, text.fileName()); }, Result::InvalidFile},
        {"load of a missing file", [&](Player& p) { return p.LoadSoundFast(0, Path("none.wav")); },
         Result::InvalidFile},
        {"load of an empty path", [](Player& p) { return p.LoadSoundFast(0, ""); },
         Result::InvalidFile},
        {"volume on another scale", [](Player& p) { return p.SetPlayerVolumeEx(0, -6, 2); },
         Result::OutOfRange},
        {"seek beyond the end",
         [&](Player& p) {
             // The load's own result is not checked: were it to fail, the seek would find nothing
             // loaded and answer NoSound, not the expected OutOfRange. The tone lasts 200 ms, so
             // 5000 lies well past its end.
             p.LoadSoundFast(0, tone);
             return p.SeekSound(0, 5000);
         },
         Result::OutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // A fresh player for each case keeps an earlier case's sound or LastError from deciding
        // this one.
        auto player = Opened(1);
        EXPECT_EQ(c.run(*player), c.expected);
        EXPECT_EQ(player->LastError(), c.expected);
    }
}

// Stop and close ask only for a state the empty stream is already in, so they answer Ok, unlike
// pause, resume, play and seek, which answer NoSound. All four streams are opened because a stream
// that is not open would answer InvalidPlayer.
TEST_F(PlayerTest, StopsAndClosesAnEmptyStreamWithoutComplaint) {
    auto player = Opened(4);
    for (int16_t stream = 0; stream < Player::kStreams; ++stream) {
        EXPECT_EQ(player->StopSound(stream), Result::Ok);
        EXPECT_EQ(player->CloseSound(stream), Result::Ok);
    }
    EXPECT_EQ(player->LastError(), 0);
}

TEST_F(PlayerTest, ALoadedSoundIsLoadedThenPlaysToItsEndAndTellsItOnce) {
    auto player = Opened(1);
    // Both spies are attached before the load, or the Loaded status would be missing from the list
    // compared at the end.
    QSignalSpy statuses(player.get(), &Player::StatusChanged);
    QSignalSpy done(player.get(), &Player::SoundDone);
    ASSERT_EQ(player->LoadSoundFast(0, Tone("tone.wav", 300)), Result::Ok);
    EXPECT_TRUE(statuses.isEmpty()) << "events arrive through the event loop";
    EXPECT_EQ(player->Status(0), StreamStatus::Loaded);
    EXPECT_EQ(player->LoadedDuration(0), 300);
    EXPECT_EQ(player->Position(0), 0);

    ASSERT_EQ(player->PlaySound(0), Result::Ok);
    EXPECT_EQ(player->Status(0), StreamStatus::Playing);
    ASSERT_TRUE(Caught(done));
    EXPECT_EQ(done.first().first().toInt(), 0);
    EXPECT_EQ(player->Status(0), StreamStatus::Done);
    EXPECT_EQ(player->Position(0), 300);
    // This wait also runs the event loop for 300 ms, so a late or repeated status would be in the
    // list read next.
    EXPECT_FALSE(done.wait(300)) << "the end is told once";
    QList<int> seen;
    for (const auto& status : statuses) seen << status.at(1).toInt();
    // Loaded, Playing and Done as plain numbers, in that order: renumbering the enum fails here
    // even though the checks by name still pass.
    EXPECT_EQ(seen, QList<int>({12, 13, 16}));
}

TEST_F(PlayerTest, PlaysAgainFromTheStartAfterTheEndOrAStop) {
    auto player = Opened(1);
    ASSERT_EQ(player->LoadSoundFast(0, Tone("tone.wav", 200)), Result::Ok);
    ASSERT_TRUE(PlayToTheEnd(*player));
    ASSERT_TRUE(PlayToTheEnd(*player));
    // The second play needs no new load, and the position restarts with it: 200 again, not 400.
    EXPECT_EQ(player->Position(0), 200);

    ASSERT_EQ(player->PlaySound(0), Result::Ok);
    EXPECT_EQ(player->StopSound(0), Result::Ok) << "no fade-out: stopped at once";
    EXPECT_EQ(player->Status(0), StreamStatus::Stopped);
    // A seek turns Stopped back into Loaded at the new place. The position counts from the start
    // of the file, so the play that follows ends at 200, not at the 50 ms that were left.
    EXPECT_EQ(player->SeekSound(0, 150), Result::Ok);
    EXPECT_EQ(player->Status(0), StreamStatus::Loaded);
    EXPECT_EQ(player->Position(0), 150);
    ASSERT_TRUE(PlayToTheEnd(*player));
    EXPECT_EQ(player->Position(0), 200);
}

TEST_F(PlayerTest, ALoadResetsTheSmoothingAndReplacesTheSound) {
    auto player = Opened(1);
    ASSERT_EQ(player->LoadSoundFast(0, Tone("long.wav", 5000)), Result::Ok);
    // The last argument is the fade-out. Had its 4000 ms outlived the next load, the stop below
    // would leave the stream Playing while it faded.
    ASSERT_EQ(player->SetSmoothingTimeLength(0, 0, 4000), Result::Ok);
    ASSERT_EQ(player->LoadSoundFast(0, Tone("short.wav", 400)), Result::Ok);
    EXPECT_EQ(player->LoadedDuration(0), 400);
    ASSERT_EQ(player->PlaySound(0), Result::Ok);
    EXPECT_EQ(player->StopSound(0), Result::Ok);
    EXPECT_EQ(player->Status(0), StreamStatus::Stopped) << "the fade-out went with the old sound";
    EXPECT_EQ(player->CloseSound(0), Result::Ok);
    EXPECT_EQ(player->Status(0), StreamStatus::Empty);
    EXPECT_EQ(player->LoadedDuration(0), 0);
}

TEST_F(PlayerTest, ReleasesWhilePlayingAndOpensAgain) {
    auto player = Opened(4);
    // Twenty seconds is long enough for the streams to be still playing when Release comes; the
    // wait on the last one started shows that sound is really moving.
    const QString tone = Tone("tone.wav", 20000);
    for (int16_t stream = 0; stream < Player::kStreams; ++stream) {
        ASSERT_EQ(player->LoadSoundFast(stream, tone), Result::Ok);
        ASSERT_EQ(player->PlaySound(stream), Result::Ok);
    }
    QTRY_VERIFY_WITH_TIMEOUT(player->Position(3) > 0, kWaitMs);
    player->Release();
    EXPECT_EQ(player->Status(0), StreamStatus::Empty);
    ASSERT_EQ(player->InitDJSystem(1, {0, 0, 0, 0}), 1);
    EXPECT_EQ(player->LoadSoundFast(0, tone), Result::Ok);
}

// Nothing is checked after the reset: the test passes when the destructor returns, and a hang or a
// crash is the failure. At 22050 Hz mono the minute of 16-bit sound takes about 2.6 MB, against
// 11.5 MB at 48 kHz stereo.
TEST_F(PlayerTest, GoesAwayWhileItsStreamsAreDecoding) {
    // A long file fills the read-ahead at once, so its decoder waits on it; a compressed one
    // sought far into is decoded from its start, so its decoder is still on its way there.
    const QString tone = Tone("tone.wav", 60000, 0.5, 22050, 1);
    QString far = tone;
    // Without ffmpeg, or if encoding fails, the second stream seeks in the uncompressed file, so
    // the test still runs but without the long decode.
    if (HaveFfmpeg() && Encode(tone, {"-c:a", "libmp3lame", "-b:a", "32k"}, Path("tone.mp3"))) {
        far = Path("tone.mp3");
    }
    for (int round = 0; round < 3; ++round) {
        auto player = Opened(2);
        player->SetBufferLength(100);
        ASSERT_EQ(player->LoadSoundFast(0, tone), Result::Ok);
        ASSERT_EQ(player->PlaySound(0), Result::Ok);
        ASSERT_EQ(player->LoadSoundFast(1, far), Result::Ok);
        // 59000 stays inside the 60000 ms file; a seek past the end would be refused with
        // OutOfRange. The player is destroyed right after it, without waiting.
        ASSERT_EQ(player->SeekSound(1, 59000), Result::Ok);
        player.reset();
    }
}

}  // namespace
}  // namespace AudioTests
