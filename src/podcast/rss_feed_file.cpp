// The feed file of rss_feed_file.h. Feeds written by older versions hold Windows-1252 bytes
// (accented letters sometimes as their UTF-8 bytes, which makes such a file valid UTF-8):
// a file that is not valid UTF-8 is read as Windows-1252, so that no letter is lost.
#include "podcast/rss_feed_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include "platform/text/cp1252.h"

namespace Podcast::Rss {
namespace {

QString Decoded(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? Cp1252::Decode(bytes) : text;
}

}  // namespace

bool ReadFeedLines(const QString& path, QStringList& lines, QString& error) {
    lines.clear();
    QFile file(path);
    if (!file.exists()) return true;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : Decoded(bytes).split(lineEnd)) {
        if (line.startsWith(u'<')) lines << line;
    }
    return true;
}

}  // namespace Podcast::Rss
