// The feed file of feed_file.h.
#include "podcast/feed_file.h"

#include "system/whole_file.h"

namespace Podcast {

bool SaveFeedLines(const QString& nativePath, const QStringList& lines, QString& error) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return Lib_Systeme::SaveWholeFile(nativePath, bytes, &error);
}

}  // namespace Podcast
