// The lines of an emission's RSS 2.0 feed: a new feed holding the article as its only item, or
// the lines of an existing feed updated for the article (its own item rewritten, or a new item
// added before the end of the channel). Lines carry no line ends.
#pragma once

#include <QStringList>

#include "podcast/rss_feed_picture.h"
#include "podcast/rss_feed_texts.h"

namespace Podcast::Rss {

QStringList NewFeed(const Texts& texts, const ItemPicture& picture);

// oldLines: the existing feed's lines that begin with "<"; at least one.
QStringList UpdatedFeed(const QStringList& oldLines, const Texts& texts);

}  // namespace Podcast::Rss
