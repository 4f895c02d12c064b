// The cost of one log line through Lib_Public::TraceLog while a station's secrets are held (the
// Bya key and account, the two Music Story pairs, the tokens, an FTP password), beside the same
// lines with no secret held as the reference, and the masking alone. The lines are those of a
// UDP flood and of a Bya answer's headers; they stay in the start-up list, so no file is written
// and only the line's own work is timed. Median of the rounds, in nanoseconds per line.
// Usage: log_line_bench [rounds]   (default 9; run by hand, never by the tests)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/log_secrets.h"
#include "core/log_writer.h"
#include "state/log_state.h"
#include "state/settings_state.h"

namespace {

constexpr int kLinesPerRound = 200000;
constexpr int kListBound = 1000;

const QStringList& Lines() {
    static const QStringList lines{
        QStringLiteral("UDP: Received: <Do:Podcast><SongId:00012345><NoStation:3> |From: "
                       "127.0.0.1:52011 |Len: 42"),
        QStringLiteral("UDP: Queued: <Do:Podcast><EmissionId:POD00042><GIEOnly:N> |Queue: 417"),
        QStringLiteral("Err: UDP: Queue full, dropped: <Do:Podcast><ArticleId:ART0001234>"),
        QStringLiteral("X-Echo: key=1-7f3a9c0e5b2d4f6a8c1e3b5d7f9a2c4e6b8d0f1a3c5e7b9d2f4a6c8e0b1d3"
                       "f5a7c9e&userid=0042"),
        QStringLiteral("Content-Type: text/xml; charset=utf-8"),
        QStringLiteral("Processing: <Do:Podcast><SongId:00012345> : Start"),
    };
    return lines;
}

void HoldStationSecrets() {
    const std::pair<const char*, const char*> secrets[] = {
        {"TexteBya_1", "1-7f3a9c0e5b2d4f6a8c1e3b5d7f9a2c4e6b8d0f1a3c5e7b9d2f4a6c8e0b1d3f5a7c9e"},
        {"TexteBya_2", "0042"},
        {"TexteMS_0", "3c5e7b9d2f4a6c8e0b1d3f5a7c9e1f3a9c0e5b2d"},
        {"TexteMS_1", "a6c8e0b1d3f5a7c9e3c5e7b9d2f41f3a9c0e5b2d"},
        {"TexteMSRelais_2", "9d2f4a6c8e0b1d3f5a7c9e3c5e7b1f3a9c0e5b2d"},
        {"TexteMSRelais_3", "e0b1d3f5a7c9e3c5e7b9d2f4a6c81f3a9c0e5b2d"},
        {"MsToken", "5b2d4f6a8c1e3b5d7f9a2c4e6b8d0f1a"},
        {"MsTokenSecret", "c1e3b5d7f9a2c4e6b8d0f1a5b2d4f6a8"},
        {"FTP slot 0", "podcast-Pass!7"},
    };
    for (const auto& [holder, value] : secrets) {
        Lib_Public::SetLogSecret(QString::fromLatin1(holder), QString::fromLatin1(value));
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Nanoseconds per line of work(line), median of the rounds.
double PerLine(int rounds, const std::function<void(const QString&)>& work) {
    const QStringList& lines = Lines();
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kLinesPerRound; ++i) {
            work(lines[i % lines.size()]);
            if (LogState.ListeLogTemp.size() >= kListBound) LogState.ListeLogTemp.clear();
        }
        times.push_back(double(clock.nsecsElapsed()) / kLinesPerRound);
        LogState.ListeLogTemp.clear();
    }
    return Median(times);
}

void TraceOne(const QString& line) {
    Lib_Public::TraceLog(-1, -1, -1, line);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    // The lines stay in the start-up list: nothing is written to a file.
    Settings.FrmSetupLoaded = false;

    const double reference = PerLine(rounds, TraceOne);
    std::printf("TraceLog, no secret held (reference): %8.1f ns/line\n", reference);
    HoldStationSecrets();
    const double held = PerLine(rounds, TraceOne);
    std::printf("TraceLog, 9 secrets held:             %8.1f ns/line (%+.1f ns)\n", held,
                held - reference);
    qsizetype sink = 0;
    const double masking =
        PerLine(rounds, [&](const QString& line) { sink += Lib_Public::MaskSecrets(line).size(); });
    std::printf("MaskSecrets alone, 9 secrets held:    %8.1f ns/line\n", masking);
    if (sink == 0) std::printf("(nothing masked)\n");
    return 0;
}
