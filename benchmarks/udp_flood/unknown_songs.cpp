// Commands for songs that no article holds, each a different song, on a base of 20,002 articles
// (the demo's two and 20,000 more of emissions of their own, added to the running program's base
// as another program of the suite adds articles), at 100 a second with checks between them, and
// the first emission's real command sent behind the first --songs of them: when it starts, and
// what one song command costs. --songs=count, 1,000 by default, 0 leaving the phase out;
// --addedarticles=count, 20,000 by default (0: on the demo's base, the reference).
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <string>

#include "database/record_image.h"
#include "database/records_sound.h"
#include "phases.h"
#include "platform/recordmanager/btrcall.h"

namespace UdpFlood {

namespace {

namespace A = PodcastArticleRecord;
namespace Op = RecordManager::Op;

constexpr int kSongRate = 100;
constexpr int kAddedArticles = 20000;
// The added articles' emissions, each with this many of them.
constexpr long kArticlesAnEmission = 100;
const QByteArray kArticleFile = "C:\\BTRieve\\Data\\FQDBA44.bt6";

std::string UnknownSong(long n) {
    char id[16];
    std::snprintf(id, sizeof id, "N%07ld", n % 10000000);
    return std::string("<Do:Podcast><SongId:") + id + ">";
}

// Adds count articles to the demo's article file of station 1, in one transaction.
bool AddArticles(const QString& root, long count) {
    qputenv("KX7_ROOT", root.toLocal8Bit());
    char position[RecordManager::kPositionBlockSize] = {};
    QByteArray key = kArticleFile;
    key.append(QByteArray(RecordManager::kMaxKeyLength - key.size(), '\0'));
    uint32_t length = 0;
    QByteArray record(A::Layout.imageLength, '\0');
    int16_t status = RecordManager::BTRCALL(Op::Open, position, record.data(), &length, key.data(),
                                            uint8_t(key.size()), 0);
    if (status == RecordManager::Status::Ok) {
        status =
            RecordManager::BTRCALL(Op::BeginTransaction, position, nullptr, nullptr, nullptr, 0, 0);
    }
    for (long n = 0; n < count && status == RecordManager::Status::Ok; ++n) {
        RecordImage article(A::Layout, record);
        article.Clear();
        article.SetText(A::ArticleCode, QStringLiteral("ARX%1").arg(n, 5, 10, QChar(u'0')));
        article.SetText(A::EmissionCode,
                        QStringLiteral("PODX%1").arg(n / kArticlesAnEmission, 4, 10, QChar(u'0')));
        article.SetText(A::ArticleSequence,
                        QStringLiteral("%1").arg(n % kArticlesAnEmission, 5, 10, QChar(u'0')));
        article.SetText(A::SongId, QStringLiteral("S%1").arg(n, 7, 10, QChar(u'0')));
        article.SetText(A::ArticleLabel, QStringLiteral("Article %1").arg(n));
        length = A::Layout.recordLength;
        status = RecordManager::BTRCALL(Op::Insert, position, record.data(), &length, key.data(),
                                        uint8_t(key.size()), 0);
    }
    if (status == RecordManager::Status::Ok) {
        status =
            RecordManager::BTRCALL(Op::EndTransaction, position, nullptr, nullptr, nullptr, 0, 0);
    } else {
        RecordManager::BTRCALL(Op::AbortTransaction, position, nullptr, nullptr, nullptr, 0, 0);
    }
    RecordManager::BTRCALL(Op::Close, position, nullptr, nullptr, nullptr, 0, 0);
    if (status != RecordManager::Status::Ok) {
        std::fprintf(stderr, "udp_flood_bench: the articles could not be added: status %d\n",
                     status);
        return false;
    }
    return true;
}

}  // namespace

void AddUnknownSongs(const Arguments& arguments, Plans& plans) {
    const int songs = arguments.Named("songs", 1000);
    if (songs <= 0) return;
    // As many after the real command as before it: it is sent in the middle.
    const int seconds = std::max(1, 2 * songs / kSongRate);
    const int added = std::max(0, arguments.Named("addedarticles", kAddedArticles));
    // The phase's name lives as long as the program.
    static const std::string name = "songs, " + std::to_string(added + 2) + " articles";
    QueuePhase phase{name.c_str(),
                     seconds,
                     kSongRate,
                     100,
                     UnknownSong,
                     kFirstEmission,
                     double(songs) / kSongRate};
    phase.before = [added](const QString& root) { return added == 0 || AddArticles(root, added); };
    plans.oneRow.queues.push_back(phase);
}

}  // namespace UdpFlood
