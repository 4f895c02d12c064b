// The picture of a new feed's item: the article's picture record (file 45) and the texts of the
// item's picture block. An update never adds a picture block, so only a new feed reads it.
#pragma once

#include <QString>

#include "podcast/rss_feed.h"

namespace Podcast::Rss {

struct ItemPicture {
    enum class Record { Found, Missing, Unread };
    Record record = Record::Unread;
    // The article's short text, converted, and the picture's remote link, escaped.
    QString description;
    QString link;
};

// Reads the article's picture record; a failed read is reported.
ItemPicture ReadItemPicture(const RssPublication& publication);

}  // namespace Podcast::Rss
