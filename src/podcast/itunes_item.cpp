// The item lines of itunes_item.h. The GUID is written as the article holds it: a directory knows
// an episode by its GUID, so publishing an article again must not make it a new episode.
#include "podcast/itunes_item.h"

#include <cmath>
#include <optional>

#include "core/file_properties.h"
#include "core/number_text.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_sound.h"
#include "podcast/itunes_enclosure.h"
#include "podcast/itunes_feed.h"
#include "podcast/itunes_feed_text.h"
#include "podcast/itunes_records.h"
#include "system/feed_time.h"

namespace Podcast {
namespace {

using namespace ItunesText;
namespace Article = PodcastArticleRecord;

constexpr int16_t kOrderNeverWritten = 8224;
constexpr int64_t kSecondsPerDay = 86400;

// Rounds to the nearest whole number rather than cutting; under the default rounding mode a half
// goes to the even side, so 2.5 gives 2 and 3.5 gives 4.
int64_t Whole(const QString& text) {
    return int64_t(std::nearbyint(Lib_Public::Val(text)));
}

// The song's duration in seconds: six digits kept as two texts. 0 without a song.
int32_t SongDuration(int16_t base, int16_t station, const QString& songId) {
    // Trimming serves the blank test only; the lookup below uses the id as stored.
    if (Trimmed(songId).isEmpty()) return 0;
    std::optional<QByteArray> track = ReadByKey0(base, station, TrackRecord::Layout, songId);
    if (!track) return 0;
    const RecordImage record(TrackRecord::Layout, *track);
    // The two texts are joined before they are read as a number: "001" and "200" give 1200
    // seconds, where adding their values would give 201.
    return int32_t(Whole(record.Text(TrackRecord::PlayDurationHigh) +
                         record.Text(TrackRecord::PlayDurationLow)));
}

// The enclosure length of a media file: its size, when its details can be read. Each item reads
// into a record of its own, so a file that cannot be read never gets an earlier item's size.
std::optional<int64_t> MediaFileLength(const QString& mediaFile) {
    FileShellDetails details;
    Lib_Public::InformationsFichier(mediaFile, details, false, true);
    // A size of 0 counts as unknown, so the enclosure goes out without a length rather than
    // announcing an empty file.
    if (details.Size <= 0) return std::nullopt;
    return details.Size;
}

// Gives nothing for a media type outside the table; the item is then still written, without an
// enclosure.
std::optional<QString> EnclosureLineOf(const RecordImage& article) {
    const EnclosureKind* kind = EnclosureKindOf(int(Whole(article.Text(Article::MediaType))));
    if (kind == nullptr) return std::nullopt;
    std::optional<int64_t> length;
    if (kind->lengthFrom == EnclosureLengthFrom::ArticleField) {
        // A recorded 0 means no length is known, and the attribute is left out. The media file is
        // not consulted instead for this kind.
        const int32_t recorded = article.Int32(Article::EnclosureLength);
        if (recorded != 0) length = recorded;
    } else {
        length = MediaFileLength(Trimmed(article.Text(Article::MediaFile)));
    }
    return EnclosureLine(Trimmed(article.Text(Article::ArticleLink)), length, *kind);
}

}  // namespace

// Works in two steps: the time text becomes a number of seconds, which is then split into whole
// days and a time within the day. "013000" gives 5400 seconds, so 01:30 on the same day; "250000"
// gives 90000, so one day more and 01:00.
QString ItunesItemDate(const QString& publicationDate, const QString& publicationTime) {
    const QDateTime day = Lib_Public::S2D(publicationDate);
    // Calendar arithmetic, as the time of day is written: a day of a clock change has its hours
    // all the same.
    const int64_t seconds = Whole(publicationTime.mid(0, 2)) * 3600 +
                            Whole(publicationTime.mid(2, 2)) * 60 +
                            Whole(publicationTime.mid(4, 2));
    // Rounding down, not towards zero, keeps the remainder between 0 and 86399 even for a negative
    // total, so the QTime made from it is valid.
    const int64_t days = int64_t(std::floor(double(seconds) / double(kSecondsPerDay)));
    // QTime counts in milliseconds; the largest remainder gives 86399000, which fits an int.
    const QTime time =
        QTime::fromMSecsSinceStartOfDay(int((seconds - days * kSecondsPerDay) * 1000));
    // A QDateTime made without a time zone is in local time, which is what the stored date and
    // time are.
    return Lib_Systeme::GetGlobalTimeString(QDateTime(day.date().addDays(days), time), 0, true);
}

// An empty list tells FeedLines to leave the article's id out of the ids it reports, and the
// publication checks those before sending the feed.
QStringList ItunesItemLines(int16_t base, int16_t station, const QString& articleId,
                            const std::optional<PublicationStamp>& published) {
    std::optional<QByteArray> bytes = ReadByKey0(base, station, Article::Layout, articleId);
    if (!bytes) return {};
    const RecordImage article(Article::Layout, *bytes);
    const auto field = [&article](const FieldDef& def) { return Trimmed(article.Text(def)); };

    QStringList lines;
    lines << QStringLiteral("<item>")
          << Element(QStringLiteral("title"), Free(field(Article::ArticleLabel)))
          << Element(QStringLiteral("itunes:subtitle"), Free(field(Article::Subtitle)))
          << Element(QStringLiteral("itunes:summary"), Summary(field(Article::Summary)))
          << Element(QStringLiteral("description"), FreeLines(field(Article::Description)));
    const QString author = field(Article::Author);
    if (!author.isEmpty()) lines << Element(QStringLiteral("itunes:author"), Free(author));
    if (std::optional<QString> enclosure = EnclosureLineOf(article)) lines << *enclosure;

    // The article's code is the key here, so an item shows its own picture and has no image line
    // without one; the channel's picture is not repeated.
    const QString picture = PictureAddress(base, station, article.Text(Article::ArticleCode));
    if (!picture.isEmpty()) {
        lines << QStringLiteral("<itunes:image href=\"") + Lib_Podcast::FeedValue(picture) +
                     QStringLiteral("\" />");
    }
    // RSS takes a GUID for a web address unless isPermaLink is "false", and this one is an
    // identifier as stored. An article without a GUID gets no line rather than an empty one, which
    // items would share.
    const QString guid = field(Article::Guid);
    if (!guid.isEmpty()) {
        lines << QStringLiteral("<guid isPermaLink=\"false\">") + Lib_Podcast::FeedValue(guid) +
                     QStringLiteral("</guid>");
    }
    // Date and time come from the same source as a pair: both from the publication under way or
    // both from the record, never one of each.
    const PublicationStamp stamp = published.value_or(PublicationStamp{
        article.Text(Article::LastPublicationDate), article.Text(Article::LastPublicationTime)});
    // The duration line is written even without a song, from a duration of 0.
    lines << Element(QStringLiteral("pubDate"), ItunesItemDate(stamp.date, stamp.time))
          << Element(
                 QStringLiteral("itunes:duration"),
                 Lib_Public::Tps2MinSec(SongDuration(base, station, article.Text(Article::SongId)),
                                        2, QStringLiteral("0"), kITunesFeedLabel, true));
    // Blank keywords leave the line out here, whereas the channel writes an empty element.
    const QString keywords = field(Article::Keywords);
    if (!keywords.isEmpty()) lines << Element(QStringLiteral("itunes:keywords"), Free(keywords));
    // Both flags are on for exactly "1"; a blank or other text gives "clean" and "no", so an
    // article is not blocked unless its record says so.
    lines << Element(QStringLiteral("itunes:explicit"),
                     article.Text(Article::ExplicitContent) == u"1" ? QStringLiteral("yes")
                                                                    : QStringLiteral("clean"))
          << Element(QStringLiteral("itunes:block"), article.Text(Article::Block) == u"1"
                                                         ? QStringLiteral("yes")
                                                         : QStringLiteral("no"));
    // The never-written value is itself positive, so the test above zero would let it through and
    // the item would announce 8224 as its place.
    const int16_t order = article.Int16(Article::ItemOrder);
    if (order > 0 && order != kOrderNeverWritten) {
        lines << Element(QStringLiteral("itunes:order"), QString::number(order));
    }
    lines << QStringLiteral("</item>");
    return lines;
}

}  // namespace Podcast
