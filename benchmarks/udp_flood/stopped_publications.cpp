// Commands for the first article whose publication stops at once, its song's sound taken off the
// site for the phase (the conversion finds no source), each its own work by its zone, at 200 a
// second with checks between, and the second emission's real command once 1,000 of them have
// left: when it starts, none of them pausing before it. --stopped=seconds, 10 by default; 0 leaves
// it out.
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <string>

#include "phases.h"

namespace UdpFlood {

namespace {

constexpr int kStoppedRate = 200;
constexpr double kBeforeTheReal = 1000;

// The first sample track's sound, which the demo site keeps in the program's folder.
QString FirstSound(const QString& root) {
    return root + QStringLiteral("/c/Brevanta/Ondivox/00000001.s48");
}

std::string StoppedPublication(long n) {
    return "<Do:Podcast><ArticleId:ART00001><NoZone:" + std::to_string(1 + n % 30000) + ">";
}

}  // namespace

void AddStoppedPublications(const Arguments& arguments, Plans& plans) {
    const int seconds = arguments.Named("stopped", 10);
    if (seconds <= 0) return;
    QueuePhase phase{"stopped + real",
                     seconds,
                     kStoppedRate,
                     100,
                     StoppedPublication,
                     kSecondEmission,
                     std::min(double(seconds), kBeforeTheReal / kStoppedRate)};
    phase.before = [](const QString& root) {
        if (QFile::rename(FirstSound(root), FirstSound(root) + QStringLiteral(".away")))
            return true;
        std::fprintf(stderr, "udp_flood_bench: %s cannot be set aside: phase left out\n",
                     qPrintable(FirstSound(root)));
        return false;
    };
    phase.after = [](const QString& root) {
        if (!QFile::rename(FirstSound(root) + QStringLiteral(".away"), FirstSound(root)))
            std::fprintf(stderr, "udp_flood_bench: %s cannot be put back\n",
                         qPrintable(FirstSound(root)));
    };
    plans.oneRow.queues.push_back(phase);
}

}  // namespace UdpFlood
