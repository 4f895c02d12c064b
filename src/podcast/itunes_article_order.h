// The articles of an iTunes feed in the order of its items: by the article's order number (an
// article without one comes after those numbered 1 to 998), then by article id.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace Podcast {

// The ids (8 characters, as stored) of emissionId's articles in item order. The walk of the
// articles ends at the first read that fails, after its report.
QStringList ItunesArticleOrder(int16_t base, int16_t station, const QString& emissionId);

// What an article sorts by: its order in three digits (only the last three of a larger number;
// 0 and the never-written order sort as 999), then its id. Entries sort as text, without case.
QString ItunesSortEntry(int16_t order, const QString& articleId);

}  // namespace Podcast
