// What the sound editor's tests share: a temporary folder for tone files and exports, bounded
// waits for an editor's events, and an exported file read back through the ffmpeg program, with
// the level of a tone measured in any stretch of it.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/soundeditor/sound_editor.h"
#include "support/tone_wav.h"

namespace SoundEditorTests {

using SoundEditor::Editor;
namespace Result = SoundEditor::Result;

// Generous: the bound only keeps a broken editor from hanging the suite.
constexpr int kWaitMs = 120000;

inline bool Caught(QSignalSpy& spy) {
    return spy.count() > 0 || spy.wait(kWaitMs);
}

// A sound file as the ffmpeg program decodes it: interleaved samples at its own rate.
struct Decoded {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;

    double DurationMs() const {
        return channels == 0 ? 0 : 1000.0 * samples.size() / channels / rate;
    }
};

inline QByteArray RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    if (!process.waitForFinished(kWaitMs) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

inline Decoded DecodeWithFfmpeg(const QString& path) {
    Decoded decoded;
    const QList<QByteArray> facts =
        RunTool("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                            "stream=sample_rate,channels", "-of", "csv=p=0", path})
            .trimmed()
            .split(',');
    if (facts.size() != 2) return decoded;
    decoded.rate = facts[0].toInt();
    decoded.channels = facts[1].toInt();
    const QByteArray raw = RunTool("ffmpeg", {"-v", "error", "-i", path, "-f", "f32le", "-"});
    decoded.samples.resize(raw.size() / sizeof(float));
    std::memcpy(decoded.samples.data(), raw.constData(), decoded.samples.size() * sizeof(float));
    return decoded;
}

// The amplitude of the sine at `frequency` in one channel over fromMs..toMs (Goertzel).
inline double ToneLevel(const Decoded& sound, int channel, double frequency, int64_t fromMs,
                        int64_t toMs) {
    const int64_t first = fromMs * sound.rate / 1000;
    const int64_t last = toMs * sound.rate / 1000;
    const double step = 2 * std::numbers::pi * frequency / sound.rate;
    double re = 0;
    double im = 0;
    for (int64_t i = first; i < last; ++i) {
        const double value = sound.samples.at(i * sound.channels + channel);
        re += value * std::cos(step * i);
        im -= value * std::sin(step * i);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(last - first);
}

class EditorTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }

    QString Tone(const QString& name, int rate, int channels, int64_t durationMs,
                 const std::vector<ToneSpan>& tones) const {
        const QString path = Path(name);
        EXPECT_TRUE(WriteToneWav(path, rate, channels, durationMs, tones));
        return path;
    }

    // The files left in the test's folder, temporary ones included.
    QStringList Files() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    static bool Load(Editor& editor, const QString& path) {
        QSignalSpy done(&editor, &Editor::SoundLoadingDone);
        if (editor.LoadSound(path) != Result::Ok || !Caught(done)) return false;
        return done.first().first().toBool();
    }

    static bool Analyse(Editor& editor) {
        QSignalSpy done(&editor, &Editor::WaveAnalysisDone);
        return editor.Analyze() == Result::Ok && Caught(done);
    }

    static int32_t Execute(Editor& editor) {
        QSignalSpy done(&editor, &Editor::MixAutomationDone);
        const int32_t started = editor.MixAutomationExecute();
        if (started != Result::Ok) return started;
        return Caught(done) ? done.first().first().toInt() : Result::Busy;
    }

    static int32_t Export(Editor& editor, int rate, int channels, int bitRate, int32_t start,
                          int32_t end, const QString& path) {
        QSignalSpy done(&editor, &Editor::SoundExportDone);
        const int32_t started = editor.ExportToFile(rate, channels, bitRate, start, end, path);
        if (started != Result::Ok) return started;
        return Caught(done) ? done.first().first().toInt() : Result::Busy;
    }

private:
    QTemporaryDir dir_;
};

}  // namespace SoundEditorTests
