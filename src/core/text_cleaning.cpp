// Text, name and path cleaning of Lib_Public. Paths stay in Windows form here: only "\" separates
// folders, and "/" or ":" are ordinary characters of a name.
#include "core/text_cleaning.h"

#include <algorithm>
#include <limits>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "platform/text/cp1252.h"
#include "state/program_state.h"

namespace Lib_Public {
namespace {

// Characters a folder name cannot hold; each becomes a blank.
constexpr char16_t kFolderNameBlanked[] = u"/*?\"<>|,";

// Characters a file name cannot hold, among those a whole path can: "<", ">", "/" and ":" are
// left out on purpose, since callers pass paths with a drive and folders.
bool ForbiddenInFileName(char16_t c) {
    switch (c) {
        case u'*':
        case u'?':
        case u'"':
        case u'|': return true;
        default: return false;
    }
}

// Accented letters of French texts that stay in a cleaned text, although some of them lie above
// the code-page limit.
constexpr char16_t kClearChaineKept[] = u"éèàçûôâëù";

bool OneOf(QChar c, const char16_t* set) {
    for (const char16_t* p = set; *p != 0; ++p) {
        if (c == QChar(*p)) return true;
    }
    return false;
}

// Line and paragraph separators print, yet a log viewer may break the line at them.
bool Prints(char32_t code) {
    const QChar::Category category = QChar::category(code);
    return QChar::isPrint(code) && category != QChar::Separator_Line &&
           category != QChar::Separator_Paragraph;
}

// The escape of one character that does not print.
QString EscapeOf(char32_t code) {
    switch (code) {
        case u'\r': return QStringLiteral("\\r");
        case u'\n': return QStringLiteral("\\n");
        case u'\t': return QStringLiteral("\\t");
        default: break;
    }
    const bool byte = code <= 0xFF;
    const QString digits = QString::number(uint(code), 16).toUpper();
    return (byte ? QStringLiteral("\\x") : QStringLiteral("\\u")) +
           digits.rightJustified(byte ? 2 : 4, u'0');
}

// Whether every character of text prints, so that text is its own escape.
bool AllPrints(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c < 0x7F) continue;  // most of every log line, without the tables
        const bool pair =
            QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (!Prints(pair ? QChar::surrogateToUcs4(c, text[i + 1].unicode()) : char32_t(c)))
            return false;
        if (pair) ++i;
    }
    return true;
}

}  // namespace

QString CheckRep(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'\\')) return folder;
    return folder + u'\\';
}

void EclateRepFicExt(const QString& path) {
    const QString p = BlankText::Trim(path);
    Program.PathParts.Rep = p;
    Program.PathParts.Fic.clear();
    Program.PathParts.Ext.clear();
    if (p.isEmpty()) return;

    // Scanned from the end: the first dot met is the extension's, the first backslash ends the
    // folder. A path starting with a dot and holding no backslash keeps itself as its folder.
    qsizetype dot = -1;
    for (qsizetype i = p.size() - 1; i >= 0; --i) {
        const QChar c = p[i];
        if (c == u'.') {
            if (Program.PathParts.Ext.isEmpty()) {
                dot = i;
                Program.PathParts.Ext = p.mid(i);
            }
            continue;
        }
        if (c == u'\\' || i == 0) {
            const qsizetype nameStart = c == u'\\' ? i + 1 : 0;
            Program.PathParts.Rep = p.left(nameStart);
            Program.PathParts.Fic = dot >= 0 ? p.mid(nameStart, dot - nameStart) : p.mid(nameStart);
            return;
        }
    }
}

QString NettoieNomDeDossier(const QString& name) {
    EntryTraceScreen(QStringLiteral("Lib_Public:NettoieNomDeDossier"));
    QString t = name;
    for (QChar& c : t) {
        if (OneOf(c, kFolderNameBlanked)) c = u' ';
    }
    t.remove(QStringLiteral("..."));
    t.remove(QStringLiteral(".."));
    t.remove(u'%');

    // The first two characters may be a drive ("C:"), whose colon stays.
    if (t.size() > 2) {
        QString rest = t.mid(2);
        rest.replace(u':', u' ');
        rest.replace(QStringLiteral("   "), QStringLiteral(" "));
        t = t.left(2) + rest;
    }
    while (t.contains(QStringLiteral(" \\")))
        t.replace(QStringLiteral(" \\"), QStringLiteral("\\"));
    return BlankText::Trim(t);
}

bool NomFichierCorrect(const QString& name) {
    EntryTraceScreen(QStringLiteral("Lib_Public:NomFichierCorrect"));
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return ForbiddenInFileName(c.unicode()); });
}

QString ClearChaine(QString& text) {
    EntryTraceScreen(QStringLiteral("Lib_Public:ClearChaine"));
    for (QChar& c : text) {
        if (OneOf(c, kClearChaineKept)) continue;
        // A character the code page cannot hold would be read as "?", which is kept.
        const int code = Cp1252::ByteOf(c);
        if (code >= 0 && (code < 32 || code > 250)) c = u' ';
    }
    return text;
}

QString OutsideText(const QString& text, qsizetype maxChars) {
    // The usual case, a text that needs neither escape nor cut, passes as it is, without a copy.
    if (text.size() <= maxChars && AllPrints(text)) return text;
    QString result;
    result.reserve(qBound(qsizetype(0), maxChars, text.size()) + 24);
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is one character, kept or cut whole; a lone surrogate is escaped.
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t code =
            pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
        const qsizetype width = pair ? 2 : 1;
        if (Prints(code)) {
            if (result.size() + width > maxChars) break;
            result.append(text.constData() + i, width);
        } else {
            const QString escape = EscapeOf(code);
            if (result.size() + escape.size() > maxChars) break;
            result += escape;
        }
        i += width;
    }
    if (i < text.size()) result += QStringLiteral("… (%1 characters)").arg(text.size());
    return result;
}

QString LogLineText(const QString& text) {
    return OutsideText(text, std::numeric_limits<qsizetype>::max());
}

QString TitreDuMorceau(const QString& title, const QString& version, bool withVersion,
                       bool titleOnly) {
    EntryTraceScreen(QStringLiteral("Lib_Public:TitreDuMorceau"));
    QString result = title;
    if (!titleOnly && withVersion) {
        // The version comes from a fixed-length record field that may hold characters of code 0.
        QString v = version;
        v.replace(QChar(0), u' ');
        if (!BlankText::IsBlank(v)) {
            result = BlankText::Trim(title) + QStringLiteral(" [") + BlankText::Trim(v) + u']';
        }
    }
    result.replace(u'\\', u'/');
    return result;
}

}  // namespace Lib_Public

namespace OutsideLine {

QString Logged(const QString& text) {
    return Lib_Public::OutsideText(text, kLoggedChars);
}

QString Named(const QString& text) {
    return Lib_Public::OutsideText(text, kNamedChars);
}

}  // namespace OutsideLine
