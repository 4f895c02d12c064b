// The article order of itunes_article_order.h: a walk of the article file by its key 1 (emission
// id, sequence, song id) over the emission's range, then a sort of the entries gathered.
#include "podcast/itunes_article_order.h"

#include <algorithm>

#include "core/number_text.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_sound.h"
#include "podcast/itunes_feed.h"
#include "state/db_state.h"

namespace Podcast {
namespace {

namespace Article = PodcastArticleRecord;

constexpr int16_t kEmissionKey = 1;
// Sequence and song id, after the emission id in key 1.
constexpr qsizetype kKeyTailLength = 13;
// The two blank bytes of an order never written.
constexpr int16_t kOrderNeverWritten = 8224;
constexpr int16_t kLastOrder = 999;

}  // namespace

QString ItunesSortEntry(int16_t order, const QString& articleId) {
    int16_t sortOrder = order == kOrderNeverWritten ? int16_t(0) : order;
    if (sortOrder == 0) sortOrder = kLastOrder;
    return Lib_Public::N2S(sortOrder, 3, 0, QStringLiteral("0")) + articleId;
}

QStringList ItunesArticleOrder(int16_t base, int16_t station, const QString& emissionId) {
    const QString highKey = emissionId + QString(kKeyTailLength, QChar(0xFF));
    QStringList entries;
    Lib_Data_BTrieve::WalkKeyRange(
        {base, station, DbFile::PodcastArticles, kEmissionKey,
         emissionId + QString(kKeyTailLength, QChar(0)), highKey, kITunesFeedLabel},
        [&](const QString&) {
            QByteArray& buffer = Db.DbRecordBuffer[size_t(DbFile::PodcastArticles)];
            const RecordImage article(Article::Layout, buffer);
            entries << ItunesSortEntry(article.Int16(Article::ItemOrder),
                                       article.Text(Article::ArticleCode));
            return true;
        });
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    for (QString& entry : entries) entry.remove(0, 3);
    return entries;
}

}  // namespace Podcast
