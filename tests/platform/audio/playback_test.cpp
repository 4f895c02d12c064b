// What a stream sends to its device, read back from SDL's disk driver: the tone's own samples at
// the level set, silence while paused, and the fade envelopes of a play and of a stop.
#include "audio_fixture.h"

namespace AudioTests {
namespace {

class PlaybackTest : public DiskTest {
protected:
    // What the device played, with the silent gaps within the sound taken out for the measures,
    // once their places are checked: a decoder that a loaded machine left behind the device
    // leaves the rest of a buffer silent, but a player that leaves holes within a buffer fails
    // here, not in a measure that no longer sees them.
    DiskOutput Played() const {
        const DiskOutput device = Output();
        EXPECT_EQ(device.FramesOfGapsWithinBuffers(kDeviceFrames), 0)
            << "frames left silent within a buffer of the sound";
        return device.WithoutGaps();
    }
};

TEST_F(PlaybackTest, PlaysTheTonesOwnSamplesAtTheLevelSet) {
    struct Case {
        float db;
        float peak;  // of a tone at half of full scale
    };
    const Case cases[] = {{0, 0.5f}, {-6, 0.2506f}, {-100, 0}};
    const QString tone = Tone("tone.wav", 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        auto player = Opened();
        ASSERT_EQ(player->LoadSoundFast(0, tone), Result::Ok);
        ASSERT_EQ(player->SetPlayerVolumeEx(0, c.db, 1), Result::Ok);
        ASSERT_TRUE(PlayToTheEnd(*player));
        player.reset();

        const DiskOutput out = Played();
        if (c.peak == 0) {
            EXPECT_EQ(out.FirstSound(), -1);
            continue;
        }
        // The tone's first sample is 0: the sound is heard from its second frame.
        const int64_t start = out.FirstSound() - 1;
        ASSERT_GE(start, 0);
        const auto gain = static_cast<float>(Gain(c.db));
        int mismatches = 0;
        for (int64_t i = 0; i < 300 * kRate / 1000; ++i) {
            const float expected = ToneSample(0.5, 440, i) * gain;
            if (std::fabs(out.Left(start + i) - expected) > 1e-6f ||
                std::fabs(out.Right(start + i) - expected) > 1e-6f) {
                ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(out.LastSound() - start, 300 * kRate / 1000 - 1) << "nothing more, nothing less";
        EXPECT_NEAR(out.PeakOver(start, start + kRate / 10), c.peak, 0.001);
    }
}

TEST_F(PlaybackTest, TurnsAMonoFileOfAnotherRateIntoBothSidesAtTheDeviceRate) {
    auto player = Opened();
    ASSERT_EQ(player->LoadSoundFast(0, Tone("mono.wav", 500, 0.5, 22050, 1)), Result::Ok);
    ASSERT_TRUE(PlayToTheEnd(*player));
    player.reset();

    const DiskOutput out = Played();
    const int64_t start = out.FirstSound();
    ASSERT_GE(start, 0);
    EXPECT_NEAR(out.LastSound() - start, 500 * kRate / 1000, kRate / 1000);
    EXPECT_NEAR(out.PeakOver(start + kRate / 20, start + kRate / 5), 0.5, 0.01);
    for (int64_t i = start; i < start + kRate / 5; ++i) ASSERT_EQ(out.Left(i), out.Right(i));
}

TEST_F(PlaybackTest, APauseFallsSilentAtOnceAndTheSoundGoesOnWhereItStopped) {
    constexpr int64_t kToneFrames = kRate;  // one second
    auto player = Opened();
    ASSERT_EQ(player->LoadSoundFast(0, Tone("tone.wav", 1000)), Result::Ok);
    ASSERT_EQ(player->PlaySound(0), Result::Ok);
    QTRY_VERIFY_WITH_TIMEOUT(player->Position(0) >= 200, kWaitMs);
    ASSERT_EQ(player->PauseSound(0), Result::Ok);
    EXPECT_EQ(player->Status(0), StreamStatus::Paused);
    const int32_t paused = player->Position(0);
    // A buffer the device was writing when the pause came may still carry the tone.
    const int64_t pauseBytes = 8 * kDeviceFrames * 2 * static_cast<int64_t>(sizeof(float));
    const int64_t from = OutputBytes();
    QTRY_VERIFY_WITH_TIMEOUT(OutputBytes() >= from + pauseBytes, kWaitMs);
    EXPECT_EQ(player->Position(0), paused);
    EXPECT_EQ(player->PeakLevel(0), 0.0f);
    ASSERT_EQ(player->ResumeSound(0), Result::Ok);
    QSignalSpy done(player.get(), &Player::SoundDone);
    ASSERT_TRUE(Caught(done));
    player.reset();

    const DiskOutput out = Output();
    const int64_t start = out.FirstSound() - 1;
    const int64_t end = out.LastSound();
    // The silence begins where the position stood at the pause (a decoder running late may
    // have left other gaps, before it or after, or one that runs on from it).
    const DiskOutput::Gap pause = out.GapAfter(paused * kRate / 1000, kRate / 1000);
    ASSERT_GE(pause.start, 0) << "no silence after the frames played before the pause";
    EXPECT_GE(pause.length, 6 * kDeviceFrames);
    EXPECT_EQ(out.FramesOfGapsWithinBuffers(kDeviceFrames), 0)
        << "frames left silent within a buffer of the sound";
    // With the gaps taken out, the tone is whole: no frame lost or played twice (a silent
    // frame of the tone next to a gap may count with it).
    EXPECT_NEAR(out.PlayedFrames(start, end + 1), kToneFrames, 2);
    // Frame by frame, the tone's samples in their order with only silence between them: each
    // gap goes on where the sound stopped.
    int64_t next = 0;
    int mismatches = 0;
    for (int64_t i = start; i <= end && next < kToneFrames; ++i) {
        if (std::fabs(out.Left(i) - ToneSample(0.5, 440, next)) <= 1e-6f) {
            ++next;
        } else if (!out.Silent(i)) {
            ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0) << "frames of the tone lost, played twice or out of their order";
}

// The envelope of a fade: the level at quarters of its length, between full and silent.
void ExpectRamp(const DiskOutput& out, int64_t silentAt, int64_t fullAt) {
    constexpr float kFull = 0.5f;
    EXPECT_NEAR(out.LevelAt(fullAt + (fullAt > silentAt ? 240 : -240)), kFull, 0.01);
    for (int quarter = 1; quarter <= 3; ++quarter) {
        SCOPED_TRACE(quarter);
        const int64_t at = silentAt + (fullAt - silentAt) * quarter / 4;
        EXPECT_NEAR(out.LevelAt(at), kFull * quarter / 4, 0.03);
    }
}

TEST_F(PlaybackTest, APlayRisesFromSilenceOverTheFadeIn) {
    auto player = Opened();
    ASSERT_EQ(player->LoadSoundFast(0, Tone("tone.wav", 600)), Result::Ok);
    ASSERT_EQ(player->SetSmoothingTimeLength(0, 200, 0), Result::Ok);
    ASSERT_TRUE(PlayToTheEnd(*player));
    player.reset();

    const DiskOutput out = Played();
    const int64_t start = out.FirstSound() - 1;
    ASSERT_GE(start, 0);
    ExpectRamp(out, start, start + 200 * kRate / 1000);
}

TEST_F(PlaybackTest, AStopFallsToSilenceOverTheFadeOutThenTellsStopped) {
    auto player = Opened();
    QSignalSpy statuses(player.get(), &Player::StatusChanged);
    ASSERT_EQ(player->LoadSoundFast(0, Tone("tone.wav", 3000)), Result::Ok);
    ASSERT_EQ(player->SetSmoothingTimeLength(0, 0, 300), Result::Ok);
    ASSERT_EQ(player->PlaySound(0), Result::Ok);
    QTRY_VERIFY_WITH_TIMEOUT(player->Position(0) >= 200, kWaitMs);
    // The peak meter follows the output: the tone's level, or 0 for a buffer that a decoder
    // running late left silent.
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(player->PeakLevel(0) - 0.5f) < 0.01f, kWaitMs);
    ASSERT_EQ(player->StopSound(0), Result::Ok);
    const int32_t stoppedAt = player->Position(0);
    EXPECT_EQ(player->Status(0), StreamStatus::Playing) << "still fading out";
    QTRY_VERIFY_WITH_TIMEOUT(player->Status(0) == StreamStatus::Stopped, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(statuses.size() == 3, kWaitMs);
    EXPECT_EQ(statuses.last().at(1).toInt(), static_cast<int>(StreamStatus::Stopped));
    EXPECT_NEAR(player->Position(0) - stoppedAt, 300, 30);
    player.reset();

    const DiskOutput out = Played();
    const int64_t end = out.LastSound() + 1;
    ASSERT_GT(end, 0);
    ExpectRamp(out, end, end - 300 * kRate / 1000);
}

}  // namespace
}  // namespace AudioTests
