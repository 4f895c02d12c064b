// The iTunes feed file of itunes_feed.h: the whole feed is made in memory, written to a
// temporary file and renamed over the old one, so a feed that cannot be made leaves the last good
// one in place. The file is UTF-8, as it declares, with CR LF line ends.
#include "podcast/itunes_feed.h"

#include <QFileInfo>
#include <optional>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/message_tags.h"
#include "core/number_text.h"
#include "database/record_image.h"
#include "database/records_sound.h"
#include "platform/paths/path_mapper.h"
#include "podcast/feed_file.h"
#include "podcast/itunes_article_order.h"
#include "podcast/itunes_channel.h"
#include "podcast/itunes_item.h"
#include "podcast/itunes_records.h"
#include "state/program_state.h"
#include "system/files.h"

namespace Podcast {
namespace {

constexpr int kItunesPodcastType = 5;

// Replaces the feed at path (Windows form) with lines, or writes them beside it (staged); false
// when it could not. An old feed that cannot be replaced stays as it was and the user is told.
bool ReplaceFeedFile(const QString& path, const QStringList& lines, bool staged) {
    QString reason;
    const QFileInfo old(Paths::ToNative(path));
    if (staged && old.exists() && !old.isFile()) {
        // The staged feed could never be renamed over it.
        reason = QStringLiteral("not a file");
    } else if (SaveFeedLines(Paths::ToNative(staged ? StagedFeedPath(path) : path), lines,
                             reason)) {
        return true;
    }
    if (Lib_Systeme::File_Exist(path, kITunesFeedLabel, true)) {
        Lib_Public::TraceLog(QStringLiteral("Err: Podcast: iTunes feed not replaced: ") + path +
                             QStringLiteral(" (") + reason + u')');
        Lib_Public::ShowMessageBox(QStringLiteral("Impossible de remplacer le fichier:") +
                                       QStringLiteral("\r\n\r\n") + path,
                                   MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, Program.Caption);
        return false;
    }
    Lib_Public::ReportError(
        kITunesFeedLabel, ErrNo::PathAccess,
        QStringLiteral("Path/File access error: ") + path + QStringLiteral(" (") + reason + u')');
    return false;
}

// The feed of an iTunes emission: the header, the channel and one item per article; items gets
// the ids of the articles that have one.
QStringList FeedLines(int16_t base, int16_t station, const QByteArray& emission,
                      const QStringList& articleIds, const ItemPublication& publishing,
                      QStringList& items) {
    QStringList lines;
    Lib_Public::TrapStep(kITunesFeedLabel, [&] {
        lines << Lib_Public::EnteteFichierXML(2) << Lib_Public::EnteteFichierXML(3)
              << QStringLiteral("<channel>");
    });
    Lib_Public::TrapStep(kITunesFeedLabel,
                         [&] { lines << ItunesChannelLines(base, station, emission); });
    for (const QString& articleId : articleIds) {
        Lib_Public::TrapStep(kITunesFeedLabel, [&] {
            const QStringList item =
                ItunesItemLines(base, station, articleId,
                                articleId == publishing.articleId
                                    ? std::optional<PublicationStamp>(publishing.stamp)
                                    : std::nullopt);
            if (item.isEmpty()) return;
            lines << item;
            items << articleId;
        });
    }
    Lib_Public::TrapStep(kITunesFeedLabel, [&] {
        lines << QStringLiteral("</channel>") << QStringLiteral("</rss>");
    });
    return lines;
}

}  // namespace

QStringList UDPArrivalPodcasterITunesGenererXML(int16_t base, int16_t station,
                                                const QString& emissionId,
                                                const QString& localFeedPath,
                                                const QString& mainSongId,
                                                const ItemPublication& publishing, bool staged) {
    Lib_Public::EntryTrace(kITunesFeedLabel);
    if (Program.ProgramClosing) return {};
    // mainSongId names the article being published. Its GUID is kept as it is (see
    // itunes_item.cpp), so the song is not needed here.
    Q_UNUSED(mainSongId);
    QStringList items;
    Lib_Public::TrapStep(kITunesFeedLabel, [&] {
        std::optional<QByteArray> emission =
            ReadByKey0(base, station, PodcastEmissionRecord::Layout, emissionId);
        // Without its emission there is nothing to write, and the old feed is still the best one.
        if (!emission) {
            Lib_Public::TraceLog(
                QStringLiteral("Err: Podcast: iTunes feed not written, no emission: ") +
                emissionId);
            return;
        }
        const QStringList articleIds = ItunesArticleOrder(base, station, emissionId);
        const RecordImage record(PodcastEmissionRecord::Layout, *emission);
        const bool itunes =
            Lib_Public::Val(record.Text(PodcastEmissionRecord::EmissionType)) == kItunesPodcastType;
        // Another kind of emission gets an empty file: nothing of it belongs in an iTunes feed.
        QStringList written;
        const QStringList lines =
            itunes ? FeedLines(base, station, *emission, articleIds, publishing, written)
                   : QStringList();
        if (ReplaceFeedFile(localFeedPath, lines, staged)) items = written;
    });
    return items;
}

}  // namespace Podcast
