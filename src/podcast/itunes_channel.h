// The channel of an iTunes feed: the emission's own texts, the station's defaults from the
// podcast settings where the emission has none, its picture, categories, keywords and rating.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <cstdint>

namespace Podcast {

// The channel's lines from its title to its rating, for the emission record given (file 43).
QStringList ItunesChannelLines(int16_t base, int16_t station, const QByteArray& emission);

}  // namespace Podcast
