// The feed writer of rss_feed.h: the feed's place and name, then a new feed or the update of the
// existing one. The old feed is replaced only by a complete new file, and left alone when it
// cannot be read or is not a whole feed, so a failure never costs the emission the items it
// already published; such a feed does not hold the article, so it is not handed over for upload.
#include "podcast/rss_feed.h"

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "database/record_image.h"
#include "database/records_sound.h"
#include "platform/paths/path_mapper.h"
#include "podcast/feed_file.h"
#include "podcast/rss_feed_file.h"
#include "podcast/rss_feed_lines.h"

namespace Podcast {
namespace {

const QString kLabel = QStringLiteral("FrmSetup:UDPArrivalPodcaster");

// The lines of the feed at its native path, or false once the reason it cannot be updated is
// reported (an incident naming the file).
bool ReadOldFeed(const QString& feed, const QString& path, QStringList& lines) {
    QString error;
    switch (Rss::ReadFeedLines(path, lines, error)) {
        case Rss::FeedRead::Read: return true;
        case Rss::FeedRead::Unreadable:
            Lib_Public::ReportError(kLabel, ErrNo::PathAccess,
                                    QStringLiteral("Feed not read, left as it is: ") + feed +
                                        QStringLiteral(": ") + error);
            return false;
        case Rss::FeedRead::Damaged:
            Lib_Public::ReportError(
                kLabel, ErrNo::PathAccess,
                QStringLiteral("Feed damaged, left as it is and nothing published: ") + feed +
                    QStringLiteral(" is not a whole RSS feed: ") + error +
                    QStringLiteral(". Restore the feed from a copy, or remove it so that the next "
                                   "publication makes a new one"));
            return false;
    }
    return false;
}

// The feed written, or nothing when it could not be (the reason is reported).
QString WriteFeed(const RssPublication& publication) {
    QByteArray emission = publication.emission;
    const QString feed = LocalFeedPath(publication.base,
                                       RecordImage(PodcastEmissionRecord::Layout, emission)
                                           .Text(PodcastEmissionRecord::EmissionCode),
                                       kLabel);
    if (feed.isEmpty()) return {};
    Lib_Public::TraceLog(QStringLiteral("Podcast: XML: DossierFichierExtLocal:A: ") + feed);

    const QString path = Paths::ToNative(feed);
    QStringList oldLines;
    if (!ReadOldFeed(feed, path, oldLines)) return {};
    const Rss::Texts texts = Rss::TextsOf(publication);
    const QStringList lines = oldLines.isEmpty()
                                  ? Rss::NewFeed(texts, Rss::ReadItemPicture(publication))
                                  : Rss::UpdatedFeed(oldLines, texts);
    QString error;
    const QString written = publication.staged ? StagedFeedPath(feed) : feed;
    if (!SaveFeedLines(Paths::ToNative(written), lines, error)) {
        Lib_Public::ReportError(kLabel, ErrNo::PathAccess,
                                QStringLiteral("Feed not written, the old one kept: ") + feed +
                                    QStringLiteral(": ") + error);
        return {};
    }
    return written;
}

}  // namespace

bool RssFeedUpdatable(const QString& feed) {
    bool updatable = false;
    Lib_Public::TrapStep(kLabel, [&] {
        QStringList lines;
        updatable = ReadOldFeed(feed, Paths::ToNative(feed), lines);
    });
    return updatable;
}

QString WriteRssFeed(const RssPublication& publication) {
    QString feed;
    Lib_Public::TrapStep(kLabel, [&] { feed = WriteFeed(publication); });
    return feed;
}

}  // namespace Podcast
