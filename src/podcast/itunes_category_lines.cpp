// The category lines of itunes_category_lines.h. Users type the field by hand, so a group whose
// closing brackets are missing is closed rather than dropped, and a sub name may follow its main
// name without the main name's ">" ("<<Arts<Design>>").
#include "podcast/itunes_category_lines.h"

#include "core/blank_text.h"
#include "podcast/feed_text.h"
#include "podcast/itunes_categories.h"

namespace Podcast {
namespace {

QString CategoryLine(const QString& name, bool opensGroup) {
    // A name is escaped before the lookup: the table's French names hold no character XML
    // escapes, and its English texts come escaped already.
    const QString text = CategorieItunes2En(Lib_Podcast::FeedValue(name));
    return QStringLiteral("<itunes:category text=\"") + text +
           (opensGroup ? QStringLiteral("\">") : QStringLiteral("\"/>"));
}

// The names of a group whose double brackets are already single: each name runs from a "<" to
// its ">", or to the next "<" or the end when its ">" is missing.
QStringList GroupNames(const QString& group) {
    QStringList names;
    qsizetype start = group.indexOf(u'<');
    while (start >= 0) {
        const qsizetype next = group.indexOf(u'<', start + 1);
        const QString segment = group.mid(start + 1, next < 0 ? -1 : next - start - 1);
        const qsizetype close = segment.indexOf(u'>');
        names << (close < 0 ? segment : segment.left(close));
        start = next;
    }
    return names;
}

}  // namespace

QStringList ItunesCategoryLines(const QString& categoryField) {
    QString field = BlankText::Trim(categoryField);
    if (field.isEmpty()) return {QStringLiteral("<itunes:category text=\"None\"/>")};

    QStringList lines;
    const QString open = QStringLiteral("<<");
    const QString close = QStringLiteral(">>");
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = field.indexOf(open, from);
        if (start < 0) break;
        qsizetype end = field.indexOf(close, start);
        // At most two brackets are missing.
        while (end < 0) {
            field += u'>';
            end = field.indexOf(close, start);
        }
        QString group = field.mid(start, end + close.size() - start);
        group.replace(open, QStringLiteral("<")).replace(close, QStringLiteral(">"));
        from = end + close.size();

        const bool hasSubNames = group.lastIndexOf(u'<') != 0;
        const QStringList names = GroupNames(group);
        for (qsizetype i = 0; i < names.size(); ++i) {
            lines << CategoryLine(names[i], hasSubNames && i == 0);
        }
        if (hasSubNames) lines << QStringLiteral("</itunes:category>");
    }
    return lines;
}

}  // namespace Podcast
