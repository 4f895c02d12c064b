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
    Damaged,     // read, but not a whole feed (empty, cut, not XML, no channel): error says why
};

// The lines of the feed at path that begin with "<" (none when there is no file). A file with
// such lines must be whole XML whose root is an rss element holding a channel: an update of a
// cut feed would send it cut, without the article, and take the cut for the emission's feed. A
// file without them must be XML all the same: an empty file, or text that is not XML, would
// otherwise be taken for no feed, and a new feed of one item would replace the server's.
FeedRead ReadFeedLines(const QString& path, QStringList& lines, QString& error);

}  // namespace Podcast::Rss
