// The Music Story text filters (ms_text_filters.h). The character references are one table, run
// in order: "&amp;" comes late, so "&amp;eacute;" stays "&eacute;".
#include "musicstory/ms_text_filters.h"

#include "core/error_reporter.h"

namespace Lib_MusicStory {

namespace {

// Both members point at string literals, which live as long as the program, so the table can be
// constexpr and needs no setup or release.
struct Replacement {
    // Read as Latin-1, so a pattern stays plain ASCII. The search ignores letter case, so one row
    // serves each spelling of a reference.
    const char* pattern;
    const char* text;  // UTF-8
};

// A row works on what the rows above it left. The rows after "&amp;" therefore see its output:
// "&amp;laquo;" becomes "&laquo;" and then a quote in the same call. The pair of blanks stands
// last so that it also meets the blanks made from "&nbsp;" and "&#160;": "a&nbsp; b" gives "a b".
// Its single pass halves a run rather than closing it up: four blanks become two.
constexpr Replacement kHtmlReferences[] = {
    {"&egrave;", "è"}, {"&eacute;", "é"}, {"&ecirc;", "ê"},  {"&euml;", "ë"},   {"&agrave;", "à"},
    {"&acirc;", "â"},  {"&auml;", "ä"},   {"&ograve;", "ò"}, {"&ocirc;", "ô"},  {"&ouml;", "ö"},
    {"&igrave;", "ì"}, {"&icirc;", "î"},  {"&iuml;", "ï"},   {"&ugrave;", "ù"}, {"&uuml;", "ü"},
    {"&ucirc;", "û"},  {"&nbsp;", " "},   {"&amp;", "&"},    {"&laquo;", "\""}, {"&raquo;", "\""},
    {"&ccedil;", "ç"}, {"&rsquo;", "'"},  {"&#160;", " "},   {"  ", " "},
};

}  // namespace

// Only the start of the text is looked at, and only once: "00:00:42" gives "00:42", "00:42" gives
// "42", and "01:02:03" comes back as it is.
QString AffichageDuree(const QString& text) {
    const QString label = QStringLiteral("Lib_MusicStory:AffichageDuree");
    Lib_Public::EntryTrace(label);
    // Starts as the whole text, so a length without the prefix, an empty one included, is returned
    // unchanged.
    QString result = text;
    Lib_Public::TrapStep(label, [&] {
        if (text.startsWith(QStringLiteral("00:"))) result = text.mid(3);
    });
    return result;
}

// Works on a copy that goes through the whole table, each row taking the result of the row before.
// A reference that is not in the table stays in the text as written.
QString FiltreTexteHTML2ASCII(const QString& text) {
    const QString label = QStringLiteral("Lib_MusicStory:FiltreTexteHTML2ASCII");
    Lib_Public::EntryTrace(label);
    QString result = text;
    for (const Replacement& r : kHtmlReferences) {
        // One pass each, left to right, never rescanning what it inserted.
        Lib_Public::TrapStep(label, [&] {
            // The two sides are decoded differently: the accented replacements are UTF-8, and
            // reading them as Latin-1 would turn each accent into two characters.
            result.replace(QLatin1String(r.pattern), QString::fromUtf8(r.text),
                           Qt::CaseInsensitive);
        });
    }
    return result;
}

// One flag carries the state, so nesting is not counted: "a<b<c>d>e" gives "ade". A "<" with no
// ">" after it drops the rest of the text. Nothing takes the place of a tag: "one<br>two" gives
// "onetwo".
QString RemoveBrackets(const QString& text) {
    const QString label = QStringLiteral("Lib_MusicStory:RemoveBrackets");
    Lib_Public::EntryTrace(label);
    QString result;
    Lib_Public::TrapStep(label, [&] {
        // True at the start, so the text before the first tag is kept.
        bool copying = true;
        for (const QChar c : text) {
            // Both brackets are tested before the flag, so neither reaches the result, not even a
            // lone ">" outside a tag.
            if (c == u'<') {
                copying = false;
            } else if (c == u'>') {
                copying = true;
            } else if (copying) {
                result += c;
            }
        }
    });
    return result;
}

// start marks the first character of the word not yet given out. For "MainArtist" the capital at
// index 4 gives "Main" and moves start to 4; index 9, the last, then gives "Artist".
QStringList SplitCapitalWords(const QString& text) {
    QStringList words;
    qsizetype start = 0;
    const qsizetype length = text.size();
    // Begins at 1, since a cut before the first character would only give an empty word.
    for (qsizetype i = 1; i < length; ++i) {
        QString word;
        // Tested before the capital, so a capital in the last place does not begin a word of its
        // own: "TypeB" stays whole.
        if (i == length - 1) {
            word = text.mid(start);
        } else if (text[i] == text[i].toUpper()) {
            word = text.mid(start, i - start);
            start = i;
        }
        // word is empty at each index where nothing was cut, and those add nothing to the list.
        if (!word.isEmpty()) words += word;
    }
    return words;
}

}  // namespace Lib_MusicStory
