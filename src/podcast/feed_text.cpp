// The feed texts of feed_text.h. The feeds are written in UTF-8, so accented letters reach them as
// themselves; only the characters XML reserves, and the few signs the RSS form has always turned
// into references or dropped, are replaced, each exactly once.
#include "podcast/feed_text.h"

#include "core/error_reporter.h"

namespace Lib_Podcast {
namespace {

const QString kRssLabel = QStringLiteral("Lib_Podcast:RemplaceLettreAccentuee");
const QString kItunesLabel = QStringLiteral("Lib_Podcast:RemoveAccentITunes");

// A character and what it becomes.
struct Replacement {
    char16_t from;
    const char* to;
};

// The RSS form's own replacements; every other character passes as it is. The straight
// apostrophe has always been shown as an acute accent, the typographic one as a plain apostrophe,
// and "!" has always been left out of the feed.
constexpr Replacement kRssForm[] = {
    {u'\u00A9', "&#xA9;"}, {u'\u2122', "&#x2122;"},
    {u'\'', "\u00B4"},     {u'&', "&amp;"},
    {u'\u2019', "&apos;"}, {u'<', "&lt;"},
    {u'>', "&gt;"},        {u'"', "&quot;"},
    {u'%', "&#37;"},       {u'!', ""},
};

// XML's reserved characters, for values written as they are.
constexpr Replacement kXmlReserved[] = {
    {u'&', "&amp;"}, {u'<', "&lt;"}, {u'>', "&gt;"}, {u'"', "&quot;"}, {u'\'', "&apos;"},
};

// Nothing to replace: only the control characters are looked at.
constexpr Replacement kNone[] = {{u'\0', ""}};

// The accented letters the iTunes form folds, and their plain letters.
constexpr Replacement kItunesFolds[] = {
    {u'à', "a"}, {u'á', "a"}, {u'â', "a"}, {u'ä', "a"}, {u'Ä', "A"}, {u'è', "e"},
    {u'é', "e"}, {u'ê', "e"}, {u'ë', "e"}, {u'î', "i"}, {u'ï', "i"}, {u'ô', "o"},
    {u'ö', "o"}, {u'ù', "u"}, {u'ú', "u"}, {u'û', "u"}, {u'ü', "u"}, {u'ç', "c"},
};

// What becomes of control characters: XML cannot hold most of them, and a line of the RSS feed
// must stay one line.
enum class Controls { Kept, Blanked, BlankedButLineBreaks };

bool IsLineBreak(QChar c) {
    return c == u'\t' || c == u'\n' || c == u'\r';
}

// text with each character of table replaced, and its control characters as controls says (one
// blank each when blanked).
template <size_t N>
QString Replaced(const QString& text, const Replacement (&table)[N], Controls controls) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && controls != Controls::Kept) {
            out += controls == Controls::BlankedButLineBreaks && IsLineBreak(c) ? c : QChar(u' ');
            continue;
        }
        const Replacement* found = nullptr;
        for (const Replacement& r : table) {
            if (r.from == c.unicode()) {
                found = &r;
                break;
            }
        }
        if (found != nullptr) {
            out += QString::fromUtf8(found->to);
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QString RemplaceLettreAccentuee(const QString& text, int16_t direction) {
    Lib_Public::EntryTraceScreen(kRssLabel);
    Q_UNUSED(direction);  // towards the feed: the only direction there is
    QString result = text;
    Lib_Public::TrapStep(kRssLabel, [&] { result = Replaced(text, kRssForm, Controls::Blanked); });
    return result;
}

QString RemoveAccentITunes(const QString& text) {
    Lib_Public::EntryTrace(kItunesLabel);
    QString result = text;
    Lib_Public::TrapStep(kItunesLabel,
                         [&] { result = Replaced(text, kItunesFolds, Controls::Kept); });
    return result;
}

QString FeedValue(const QString& text, bool keepLineBreaks) {
    return Replaced(text, kXmlReserved,
                    keepLineBreaks ? Controls::BlankedButLineBreaks : Controls::Blanked);
}

QString CData(const QString& text) {
    QString inside = Replaced(text, kNone, Controls::BlankedButLineBreaks);
    inside.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[") + inside + QStringLiteral("]]>");
}

}  // namespace Lib_Podcast
