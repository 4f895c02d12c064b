// The montage's mix and MP3 export against the ffmpeg program doing the same work: four tracks
// of generated tones laid as a montage lays them, encoded to a 128 kbit/s MP3 by libmp3lame. Each
// side is a child process (ours is this program again, with --engine), timed and measured (peak
// resident memory, from wait4); a shorter length first shows the memory staying flat.
// Usage: montage_bench [minutes...]   (default 10 60; run by hand, never by the tests)
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "platform/soundeditor/sound_editor.h"

namespace {

using SoundEditor::Editor;

// The four tracks: their tone, and where and how loud the montage lays them.
struct Track {
    double frequency;  // Hz, with a slower tone an octave and a fifth below
    int offsetMs;      // in the mix
    float volume;      // percent
};
constexpr Track kTracks[] = {
    {523.25, 0, 100},     // opening sound, from the start
    {659.25, 10000, 80},  // following sound, after the song's next-song point
    {440.00, 5000, 100},  // the song
    {329.63, 5000, 40},   // the bed, under the song
};
constexpr int kRate = 44100;
constexpr int kBitRate = 128000;

// A stereo 16-bit WAV of `minutes` of two tones with a slow swell, written a block at a time.
bool WriteTrack(const QString& path, double frequency, int minutes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const int64_t frames = int64_t{minutes} * 60 * kRate;
    const auto dataBytes = static_cast<uint32_t>(frames * 4);
    QByteArray header("RIFF____WAVEfmt ");
    const auto put = [&header](uint32_t value, int width) {
        for (int i = 0; i < width; ++i) header.append(char((value >> (8 * i)) & 0xFF));
    };
    header.replace(4, 4, QByteArray(4, 0));
    put(16, 4), put(1, 2), put(2, 2), put(kRate, 4), put(kRate * 4, 4), put(4, 2), put(16, 2);
    header.append("data");
    put(dataBytes, 4);
    qToLittleEndian<uint32_t>(36 + dataBytes, header.data() + 4);
    if (file.write(header) != header.size()) return false;
    std::vector<qint16> block(2 * 65536);
    for (int64_t at = 0; at < frames; at += 65536) {
        const int64_t count = std::min<int64_t>(65536, frames - at);
        for (int64_t i = 0; i < count; ++i) {
            const double t = double(at + i) / kRate;
            const double swell = 0.75 + 0.25 * std::sin(2 * std::numbers::pi * 0.2 * t);
            const double value = swell * (0.3 * std::sin(2 * std::numbers::pi * frequency * t) +
                                          0.1 * std::sin(2 * std::numbers::pi * frequency / 3 * t));
            block[2 * i] = block[2 * i + 1] = qToLittleEndian(qint16(std::lround(value * 32767)));
        }
        const qint64 bytes = count * 4;
        if (file.write(reinterpret_cast<const char*>(block.data()), bytes) != bytes) return false;
    }
    return true;
}

// Runs the event loop until done() says so.
template <class Done>
void Wait(Done done) {
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    tick.start(10);
    if (!done()) loop.exec();
}

// Our side, in the child: load the four tracks, lay them, run the mix and export it.
int RunEngine(const QString& output, const QStringList& paths) {
    std::vector<std::unique_ptr<Editor>> tracks;
    int loaded = 0;
    bool failed = false;
    for (const QString& path : paths) {
        tracks.push_back(std::make_unique<Editor>());
        QObject::connect(tracks.back().get(), &Editor::SoundLoadingDone, [&](bool success) {
            ++loaded;
            failed = failed || !success;
        });
        if (tracks.back()->LoadSound(path) != 0) return 2;
    }
    Wait([&] { return loaded == int(tracks.size()); });
    if (failed) return 3;
    Editor mix;
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (mix.MixAutomationItemAddFromEditor(*tracks[i], 0, -1, kTracks[i].volume,
                                               kTracks[i].offsetMs) != 0) {
            return 4;
        }
    }
    int32_t result = 1;
    QObject::connect(&mix, &Editor::MixAutomationDone, [&](int32_t r) { result = r; });
    QObject::connect(&mix, &Editor::SoundExportDone, [&](int32_t r) { result = r; });
    if (mix.MixAutomationExecute() != 0) return 5;
    Wait([&] { return result != 1; });
    if (result != 0) return 5;
    result = 1;
    if (mix.ExportToFile(kRate, 2, kBitRate, 0, -1, output) != 0) return 6;
    Wait([&] { return result != 1; });
    return result == 0 ? 0 : 6;
}

// The ffmpeg program's side: the same offsets and volumes through its amix filter.
std::vector<std::string> FfmpegArguments(const QString& output, const QStringList& paths) {
    std::vector<std::string> arguments = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
    for (const QString& path : paths) {
        arguments.insert(arguments.end(), {"-i", path.toStdString()});
    }
    std::string graph;
    std::string inputs;
    for (int i = 0; i < 4; ++i) {
        char filter[160];
        std::snprintf(filter, sizeof filter, "[%d]volume=%.2f,adelay=%d:all=1[t%d];", i,
                      kTracks[i].volume / 100.0, kTracks[i].offsetMs, i);
        graph += filter;
        inputs += "[t" + std::to_string(i) + "]";
    }
    graph += inputs + "amix=inputs=4:normalize=0:duration=longest";
    arguments.insert(arguments.end(), {"-filter_complex", graph, "-c:a", "libmp3lame", "-b:a",
                                       std::to_string(kBitRate), output.toStdString()});
    return arguments;
}

struct Run {
    double seconds = -1;
    long peakKb = 0;
    bool ok = false;
    qint64 bytes = 0;
};

Run Measure(const std::vector<std::string>& arguments, const QString& output) {
    QFile::remove(output);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKb = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.bytes = QFile(output).size();
    return run;
}

void Print(const char* who, int minutes, const Run& run) {
    std::printf("%-6s %3d min: %8.2f s  %8.1f MB peak  %s, %lld bytes\n", who, minutes, run.seconds,
                run.peakKb / 1024.0, run.ok ? "ok" : "FAILED", static_cast<long long>(run.bytes));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 7 && arguments[1] == "--engine") {
        return RunEngine(arguments[2], arguments.mid(3));
    }
    std::vector<int> lengths;
    for (int i = 1; i < argc; ++i) lengths.push_back(std::max(1, atoi(argv[i])));
    if (lengths.empty()) lengths = {10, 60};

    QTemporaryDir folder;
    Run ours;
    Run theirs;
    for (const int minutes : lengths) {
        QStringList paths;
        for (int i = 0; i < 4; ++i) {
            paths << folder.filePath(QString("track%1.wav").arg(i));
            if (!WriteTrack(paths.back(), kTracks[i].frequency, minutes)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(paths.back()));
                return 1;
            }
        }
        const QString mine = folder.filePath("ours.mp3");
        const QString other = folder.filePath("ffmpeg.mp3");
        ours = Measure({QCoreApplication::applicationFilePath().toStdString(), "--engine",
                        mine.toStdString(), paths[0].toStdString(), paths[1].toStdString(),
                        paths[2].toStdString(), paths[3].toStdString()},
                       mine);
        Print("ours", minutes, ours);
        theirs = Measure(FfmpegArguments(other, paths), other);
        Print("ffmpeg", minutes, theirs);
        if (!ours.ok || !theirs.ok) return 1;
    }
    std::printf("time ratio: %.3f\n", ours.seconds / theirs.seconds);
    std::printf("memory ratio: %.3f\n", double(ours.peakKb) / double(theirs.peakKb));
    return 0;
}
