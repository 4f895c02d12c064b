// The RSS 2.0 feed file on disk: the lines of an existing feed read back, and a feed's lines
// written in UTF-8 with CR LF line ends through a temporary file that replaces the old feed only
// once it is complete. Paths are native.
#pragma once

#include <QString>
#include <QStringList>

namespace Podcast::Rss {

// The lines of the feed at path that begin with "<" (none when there is no file). False, with
// error set, when the file is there but cannot be read.
bool ReadFeedLines(const QString& path, QStringList& lines, QString& error);

// False, with error set, when the feed could not be written; the old feed is then untouched.
bool SaveFeedLines(const QString& path, const QStringList& lines, QString& error);

}  // namespace Podcast::Rss
