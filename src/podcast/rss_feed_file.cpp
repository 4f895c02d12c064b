// The feed file of rss_feed_file.h. Feeds written by older versions hold Windows-1252 bytes
// (accented letters sometimes as their UTF-8 bytes, which makes such a file valid UTF-8):
// a file that is not valid UTF-8 is read as Windows-1252, so that no letter is lost.
#include "podcast/rss_feed_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <pugixml.hpp>

#include "platform/text/cp1252.h"

namespace Podcast::Rss {
namespace {

QString Decoded(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? Cp1252::Decode(bytes) : text;
}

bool NamedWithoutCase(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element &&
           QString::fromUtf8(node.name()).compare(QLatin1StringView(name), Qt::CaseInsensitive) ==
               0;
}

// Empty when text is whole XML; else what is wrong, doc holding what could be read. The entities
// of the RSS form ("&eacute;") are not XML's, so they are not expanded.
QString XmlFault(const QString& text, pugi::xml_document& doc) {
    // Nothing but blanks: what a write that the disk stopped leaves, not a feed that never was.
    if (text.trimmed().isEmpty()) return QStringLiteral("the file is empty");
    const QByteArray utf8 = text.toUtf8();
    const pugi::xml_parse_result parsed =
        doc.load_buffer(utf8.constData(), size_t(utf8.size()),
                        pugi::parse_default & ~pugi::parse_escapes, pugi::encoding_utf8);
    if (parsed) return {};
    return QStringLiteral("not whole XML (") + QString::fromUtf8(parsed.description()) +
           QStringLiteral(" at byte ") + QString::number(parsed.offset) + u')';
}

// Empty when text is whole XML with an rss root that holds a channel; else what is wrong.
QString WholeFeedFault(const QString& text) {
    pugi::xml_document doc;
    if (QString fault = XmlFault(text, doc); !fault.isEmpty()) return fault;
    const pugi::xml_node root = doc.document_element();
    if (!NamedWithoutCase(root, "rss")) return QStringLiteral("its root element is not rss");
    for (const pugi::xml_node& child : root.children()) {
        if (NamedWithoutCase(child, "channel")) return {};
    }
    return QStringLiteral("its rss element holds no channel");
}

}  // namespace

FeedRead ReadFeedLines(const QString& path, QStringList& lines, QString& error) {
    lines.clear();
    QFile file(path);
    if (!file.exists()) return FeedRead::Read;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return FeedRead::Unreadable;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return FeedRead::Unreadable;
    }
    const QString text = Decoded(bytes);
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : text.split(lineEnd)) {
        if (line.startsWith(u'<')) lines << line;
    }
    if (lines.isEmpty()) {
        // XML whose lines are all indented holds nothing this writer can update: a new feed
        // takes its place. An empty file, or one that is not XML, is a feed that lost its bytes,
        // whose items the emission's server still announces.
        pugi::xml_document doc;
        error = XmlFault(text, doc);
        return error.isEmpty() ? FeedRead::Read : FeedRead::Damaged;
    }
    error = WholeFeedFault(text);
    if (error.isEmpty()) return FeedRead::Read;
    lines.clear();
    return FeedRead::Damaged;
}

}  // namespace Podcast::Rss
