// The RSS 2.0 feed file on disk: the lines of an existing feed read back, whatever encoding an
// older version wrote it in, and whether the file is a whole feed at all. Paths are native.
#pragma once

#include <QString>
#include <QStringList>

namespace Podcast::Rss {

// What an existing feed file was found to be.
enum class FeedRead {
    Read,        // absent, or read: lines holds its lines that begin with "<"
    Unreadable,  // there, but it cannot be read: error says why
    Damaged,     // read, but not a whole feed (cut, or not XML with its channel): error says why
};

// The lines of the feed at path that begin with "<" (none when there is no file). A file with
// such lines must be whole XML whose root is an rss element holding a channel: an update of a
// cut feed would send it cut, without the article, and take the cut for the emission's feed.
FeedRead ReadFeedLines(const QString& path, QStringList& lines, QString& error);

}  // namespace Podcast::Rss
