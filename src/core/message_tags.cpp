// The tagged text messages of the suite and the small text helpers of the podcast feeds. A token
// is "<Key:value>"; nothing escapes ">", so the first ">" after a key always ends its value.
#include "core/message_tags.h"

#include <QUuid>
#include <array>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "platform/text/cp1252.h"

namespace Lib_Public {
namespace {

// Positions in a message are 16-bit numbers among the suite's programs.
constexpr qsizetype kLastPosition = 32767;

// Replaced by a blank when punctuation is not wanted, in this order; ":" and "@" come after,
// unless kept.
constexpr char16_t kPunctuation[] = u"+-&;,!/\\'#?%°";

// The first lines of a feed file, by line number.
constexpr std::array<const char16_t*, 4> kFeedHeaderLines = {
    u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
    u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>",
    u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    u"<rss version=\"2.0\" xmlns:atom=\"http://www.w3.org/2005/Atom\" "
    u"xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\">",
};

// One character folded to its base letter: the low byte of its code read as a Windows-1252
// character, stripped of its diacritics, given back as that byte.
QChar FoldCharacter(QChar c) {
    const auto low = static_cast<unsigned char>(c.unicode() & 0xFF);
    const QString decomposed =
        QString(Cp1252::CharOf(low)).normalized(QString::NormalizationForm_D);
    int byte = decomposed.isEmpty() ? -1 : Cp1252::ByteOf(decomposed.at(0));
    if (byte < 0) byte = low;
    return QChar(char16_t(byte));
}

}  // namespace

QString ExtraireBalise(const QString& text, const QString& key, const QString& defaultValue) {
    const QString label = QStringLiteral("Lib_Public:ExtraireBalise");
    EntryTrace(label);
    if (BlankText::IsBlank(text)) return defaultValue;

    const qsizetype keyAt = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (keyAt < 0) return defaultValue;
    if (keyAt + 1 > kLastPosition) {
        ReportError(label, ErrNo::Overflow,
                    QStringLiteral("Key %1 found beyond position %2").arg(key).arg(kLastPosition));
        return defaultValue;
    }
    const qsizetype closeAt = text.indexOf(u'>', keyAt + 1);
    if (closeAt < 0) return defaultValue;
    if (closeAt + 1 > kLastPosition) {
        ReportError(
            label, ErrNo::Overflow,
            QStringLiteral("Value of %1 ends beyond position %2").arg(key).arg(kLastPosition));
        return defaultValue;
    }
    const qsizetype valueAt = keyAt + key.size();
    if (closeAt < valueAt) {
        ReportError(label, ErrNo::InvalidCall,
                    QStringLiteral("Key %1 holds the \">\" that ends its value").arg(key));
        return defaultValue;
    }
    return text.mid(valueAt, closeAt - valueAt);
}

QString GetGUID() {
    EntryTrace(QStringLiteral("Lib_Public:GetGUID"));
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString RemoveAccent(const QString& text, bool replacePunctuation, bool keepAt, bool keepColon) {
    EntryTrace(QStringLiteral("Lib_Public:RemoveAccent"));
    if (BlankText::IsBlank(text)) return {};

    QString result = text;
    for (QChar& c : result) c = FoldCharacter(c);
    if (BlankText::IsBlank(result)) {
        TraceLog(QStringLiteral("Err: RemoveAccent: ") + text);
        result = text;
    }

    if (replacePunctuation) {
        for (const char16_t* p = kPunctuation; *p != 0; ++p) result.replace(QChar(*p), u' ');
        if (!keepColon) result.replace(u':', u' ');
        if (!keepAt) result.replace(u'@', u' ');
        result.replace(u'"', u' ');
        // One pass only: a run of three or four blanks is left as two.
        result.replace(QStringLiteral("  "), QStringLiteral(" "));
    }
    return result;
}

QString ExtraireEncodage(const QString& text) {
    EntryTraceScreen(QStringLiteral("Lib_Public:ExtraireEncodage"));
    const qsizetype open = text.indexOf(u'(');
    if (open < 0) return QStringLiteral("UTF-8");
    const QString rest = text.mid(open + 1);
    const qsizetype close = rest.indexOf(u')');
    if (close < 0) return QStringLiteral("UTF-8");
    return rest.left(close);
}

QString ExtraireLanguage(const QString& text) {
    EntryTraceScreen(QStringLiteral("Lib_Public:ExtraireLanguage"));
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) return text;
    return BlankText::Trim(text.mid(colon + 1));
}

QString EnteteFichierXML(int16_t line) {
    EntryTraceScreen(QStringLiteral("Lib_Public:EnteteFichierXML"));
    if (line < 0 || size_t(line) >= kFeedHeaderLines.size()) return {};
    return QString::fromUtf16(kFeedHeaderLines[size_t(line)]);
}

}  // namespace Lib_Public
