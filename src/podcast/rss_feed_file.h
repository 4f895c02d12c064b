// The RSS 2.0 feed file on disk: the lines of an existing feed read back, whatever encoding an
// older version wrote it in. Paths are native.
#pragma once

#include <QString>
#include <QStringList>

namespace Podcast::Rss {

// The lines of the feed at path that begin with "<" (none when there is no file). False, with
// error set, when the file is there but cannot be read.
bool ReadFeedLines(const QString& path, QStringList& lines, QString& error);

}  // namespace Podcast::Rss
