// A feed file written whole: its lines in UTF-8, the encoding every feed declares, each ended by
// CR LF, through a temporary file that replaces the old feed only once it is complete.
#pragma once

#include <QString>
#include <QStringList>

namespace Podcast {

// False, with error set, when the feed at the native path could not be written; the old feed is
// then untouched.
bool SaveFeedLines(const QString& nativePath, const QStringList& lines, QString& error);

}  // namespace Podcast
