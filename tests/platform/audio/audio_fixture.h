// What the audio player's tests share: tone files in a temporary folder, a player opened on the
// default device, bounded waits for its events, and SDL's disk driver, which writes everything a
// device plays into a file, read back as stereo float frames.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/audio_player.h"
#include "support/disk_output.h"
#include "support/tone_wav.h"

namespace AudioTests {

using Audio::Player;
using Audio::StreamStatus;
namespace Result = Audio::Result;

// Generous: the bound only keeps a broken player from hanging the suite.
constexpr int kWaitMs = 20000;
constexpr int kRate = 48000;
// The frames of one device buffer, the unit in which the disk driver writes.
constexpr int kDeviceFrames = 1024;

inline bool Caught(QSignalSpy& spy) {
    return spy.count() > 0 || spy.wait(kWaitMs);
}

inline double Gain(double db) {
    return std::pow(10.0, db / 20);
}

// The samples a 16-bit tone file holds at a frame, as the decoder gives them.
inline float ToneSample(double amplitude, double frequency, int64_t frame, int rate = kRate) {
    const double value = amplitude * std::sin(2 * std::numbers::pi * frequency * frame / rate);
    return static_cast<float>(std::lround(value * 32767)) / 32768.0f;
}

class AudioTest : public ::testing::Test {
protected:
    // The player takes SDL's audio afresh in each test, with the driver named here.
    void SetUp() override { qputenv("SDL_AUDIODRIVER", "dummy"); }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    QString Tone(const QString& name, int64_t durationMs, double amplitude = 0.5, int rate = kRate,
                 int channels = 2) const {
        const QString path = Path(name);
        EXPECT_TRUE(
            WriteToneWav(path, rate, channels, durationMs, {{440, amplitude, 0, durationMs}}));
        return path;
    }

    // A player with `players` streams on device 0.
    static std::unique_ptr<Player> Opened(int16_t players = 1) {
        auto player = std::make_unique<Player>();
        EXPECT_GT(player->DeviceCount(), 0);
        EXPECT_GT(player->InitDJSystem(players, {0, 0, 0, 0}), 0) << player->LastError();
        return player;
    }

    // Plays stream 0 to its end; false when it does not end.
    static bool PlayToTheEnd(Player& player) {
        QSignalSpy done(&player, &Player::SoundDone);
        return player.PlaySound(0) == Result::Ok && Caught(done);
    }

    // Whether the ffmpeg program is there to make compressed fixtures.
    static bool HaveFfmpeg() { return !QStandardPaths::findExecutable("ffmpeg").isEmpty(); }

    // Encodes a file with the ffmpeg program; the arguments go between input and output.
    static bool Encode(const QString& from, const QStringList& arguments, const QString& to) {
        QProcess process;
        process.start("ffmpeg",
                      QStringList{"-v", "error", "-y", "-i", from} + arguments + QStringList{to});
        return process.waitForFinished(kWaitMs) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

private:
    QTemporaryDir dir_;
};

// Tests whose devices write into a file through SDL's disk driver, a little faster than real time.
// The driver is chosen when a player takes SDL's audio, so each test sets it before its player and
// puts the dummy driver back after.
class DiskTest : public AudioTest {
protected:
    void SetUp() override {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(OutputPath()));
        qputenv("SDL_DISKAUDIODELAY", "5");
    }
    void TearDown() override {
        qputenv("SDL_AUDIODRIVER", "dummy");
        qunsetenv("SDL_DISKAUDIOFILE");
        qunsetenv("SDL_DISKAUDIODELAY");
    }

    QString OutputPath() const { return Path("device.raw"); }
    int64_t OutputBytes() const { return QFileInfo(OutputPath()).size(); }

    // The output once the player has closed its device.
    DiskOutput Output() const { return DiskOutput::Read(OutputPath()); }
};

}  // namespace AudioTests
