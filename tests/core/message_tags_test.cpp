// The tagged UDP messages' value parser and the small text helpers of the podcast feeds: GUIDs,
// the folding of accented letters, list-text extractions and the feed file's first lines.
#include "core/message_tags.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QRegularExpression>
#include <functional>

#include "shell/frm_debugecran.h"
#include "state/settings_state.h"
#include "support/entry_traces.h"
#include "support/temp_site.h"

namespace {

// No text in these cases contains this value, so getting it back means the fallback was used. That
// keeps a key with an empty value, such as "<ArticleId:>", distinct from a key that is missing.
const QString kDefault = QStringLiteral("<default>");

// The value runs from the end of the key's first match to the next ">". For "<emissionid:" in the
// podcast text the match ends just before "12", and the bracket after it closes the value. An
// absent key and a value that is never closed both give the fallback, while an empty value is
// returned as empty text.
TEST(MessageTags, ExtraireBaliseFindsTheFirstValueOfAKey) {
    struct Case {
        QString text;
        QString key;
        QString expected;
    };
    const QString podcast = QStringLiteral("<Do:Podcast><EmissionId:12><ArticleId:>");
    const Case cases[] = {
        {podcast, "<Do:", "Podcast"},
        {podcast, "<emissionid:", "12"},  // keys are compared without case
        {podcast, "<ArticleId:", ""},
        {podcast, "<Port:", kDefault},
        {"<Port:96", "<Port:", kDefault},  // no closing ">"
        {"   ", "<Port:", kDefault},
        {"", "<Port:", kDefault},
        // A key without its bracket matches inside longer keys too.
        {"<Do:Check><Address:10.0.0.5>", "Id:", kDefault},
        {"<Do:Check><EmissionId:7>", "Id:", "7"},
        {"<SoundFile: a b >", "<SoundFile:", " a b "},  // spaces are kept
        {"<A:1><A:2>", "<A:", "1"},                     // a later token is never read
        {"<A:x:y><B:2>", "<A:", "x:y"},
        {"<A:é ü€>", "<a:", "é ü€"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lib_Public::ExtraireBalise(c.text, c.key, kDefault), c.expected)
            << c.text.toStdString() << " " << c.key.toStdString();
    }
}

// Positions count from 1 and may not pass 32767. In the first case the key stands at 32768, in the
// second the closing bracket lies beyond 40000. Both give the fallback and one log line, so a
// caller can't tell them from a missing key without the log. In the last check the closing bracket
// stands at 32766 and the value is read.
TEST(MessageTags, ExtraireBaliseReportsPositionsBeyondTheMessageLimit) {
    struct Case {
        QString text;
        QString key;
    };
    const Case cases[] = {
        {QString(32767, u'x') + "<Id:5>", "<Id:"},
        {"<Id:" + QString(40000, u'x') + ">", "<Id:"},
        {"<A:1><B:2>", "<A:1>"},  // the key holds the ">" that would end its value
    };
    for (const Case& c : cases) {
        // A new site for each case, so the count of one log line below belongs to this call alone.
        TempSite site;
        EXPECT_EQ(Lib_Public::ExtraireBalise(c.text, c.key, kDefault), kDefault);
        EXPECT_EQ(site.LogLinesWith("Source:Lib_Public:ExtraireBalise:").size(), 1);
    }
    // Just inside the limit.
    EXPECT_EQ(Lib_Public::ExtraireBalise(QString(32760, u'x') + "<Id:5>", "<Id:", kDefault), "5");
}

TEST(MessageTags, GetGUIDGivesANewUpperCaseGuidWithoutBraces) {
    // Anchored at both ends, so braces, lower-case letters or extra characters fail: 32
    // hexadecimal digits and 4 hyphens, 36 characters in all.
    const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QString first = Lib_Public::GetGUID();
    const QString second = Lib_Public::GetGUID();
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(form.match(second).hasMatch()) << second.toStdString();
    // The form alone would also accept a constant; two calls in a row must differ.
    EXPECT_NE(first, second);
}

TEST(MessageTags, RemoveAccentFoldsLettersAndReplacesPunctuation) {
    struct Case {
        QString text;
        // Turns punctuation marks into blanks. When it is off, "a+b:c@d" comes back whole although
        // both keep flags are off too.
        bool punctuation;
        // Exempts "@" from the punctuation step: "a+b:c@d" becomes "a b c@d". It has no effect on
        // the other marks.
        bool keepAt;
        // Does the same for ":", giving "a b:c d".
        bool keepColon;
        QString expected;
    };
    // Pairs of blanks are merged in a single pass, so four blanks become two, and three also
    // become two (one from the pair, one left over). " & " turns into three blanks and ends as
    // two. A text of blanks alone gives empty text, yet the blank that replaces the last quote of
    // "Live" stays, so the end isn't trimmed.
    const Case cases[] = {
        {"Été très réussi", false, false, false, "Ete tres reussi"},
        {"Ça où ÿ ñ Å ë", false, false, false, "Ca ou y n A e"},
        {"æßØ½", false, false, false, "æßØ½"},  // no decomposition: unchanged
        {"  ", false, false, false, ""},
        {"", false, false, false, ""},
        // A character above U+00FF stands for its low byte, read in the code page: "Œ" (U+0152)
        // is read as "R", "€" (U+20AC) as "¬", and U+008A as "Š", folded to "S".
        {"Œ €", false, false, false, "R ¬"},
        {QString(QChar(0x8A)) + "a", false, false, false, "Sa"},
        {"a+b:c@d", true, false, false, "a b c d"},
        {"a+b:c@d", true, false, true, "a b:c d"},
        {"a+b:c@d", true, true, false, "a b c@d"},
        {"a+b:c@d", false, false, false, "a+b:c@d"},
        {"a - b", true, true, true, "a  b"},  // one pass leaves two of the three blanks
        {"a-+-b", true, true, true, "a  b"},
        {"a    b", true, false, false, "a  b"},
        {"1+2-3&4;5,6!7/8\\9'0#a?b%c°d\"e", true, false, false, "1 2 3 4 5 6 7 8 9 0 a b c d e"},
        {"Éric & Léa: \"Live\"", true, false, false, "Eric  Lea  Live "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lib_Public::RemoveAccent(c.text, c.punctuation, c.keepAt, c.keepColon),
                  c.expected)
            << c.text.toStdString();
    }
}

// When the fold would turn a visible text into blanks, the text is returned as it came and logged.
// U+2020 is cut to 0x20, a blank, so the dagger survives. An input that is blank from the start
// takes another way out and gives empty text.
TEST(MessageTags, RemoveAccentLogsAFoldThatLeavesOnlyBlanks) {
    TempSite site;
    // U+2020 has the low byte of a blank.
    const QString dagger = QStringLiteral("\u2020");
    EXPECT_EQ(Lib_Public::RemoveAccent(dagger, false, false, false), dagger);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Err: RemoveAccent: ") + dagger).size(), 1);
}

// Takes what stands between the first "(" and the ")" after it. The fallback "UTF-8" applies when
// the pair is missing or not closed; an empty pair counts as found and gives empty text, which a
// caller must be ready for.
TEST(MessageTags, ExtraireEncodageTakesTheNameInBrackets) {
    const std::pair<QString, QString> cases[] = {
        {"Western European (ISO)", "ISO"},
        {"Unicode (UTF-8)", "UTF-8"},
        {"Central European", "UTF-8"},
        {"Name ()", ""},
        {"Name (abc", "UTF-8"},
        {"A (x) (y)", "x"},
        {"", "UTF-8"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Lib_Public::ExtraireEncodage(text), expected) << text.toStdString();
    }
}

// Cuts after the first colon and trims the rest, so "a: b :c " gives "b :c" with the second colon
// kept. Without a colon the whole text is the answer; with nothing behind the colon the answer is
// empty.
TEST(MessageTags, ExtraireLanguageTakesTheCodeAfterTheColon) {
    const std::pair<QString, QString> cases[] = {
        {"French (Canada): fr-ca", "fr-ca"},
        {"English", "English"},
        {"a: b :c ", "b :c"},
        {"x:", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Lib_Public::ExtraireLanguage(text), expected) << text.toStdString();
    }
}

TEST(MessageTags, EnteteFichierXMLGivesTheFeedsFirstLines) {
    const std::pair<int16_t, QString> cases[] = {
        {0, R"(<?xml version="1.0" encoding="ISO-8859-1"?>)"},
        {1, R"(<?xml version="1.0" encoding="ISO-8859-1" ?>)"},
        {2, R"(<?xml version="1.0" encoding="UTF-8"?>)"},
        {3, R"(<rss version="2.0" xmlns:atom="http://www.w3.org/2005/Atom" )"
            R"(xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd">)"},
        {4, ""},
        {5, ""},
        {-1, ""},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(Lib_Public::EnteteFichierXML(line), expected) << line;
    }
}

TEST(MessageTags, ParserGuidAndFoldTraceBothWaysTheListHelpersOnlyOnTheScreen) {
    // The last element is the expected log trace. The screen trace has no column, since each of
    // these calls must give one.
    const std::tuple<QString, std::function<void()>, bool> cases[] = {
        {"Lib_Public:ExtraireBalise", [] { Lib_Public::ExtraireBalise("<A:1>", "<A:"); }, true},
        {"Lib_Public:GetGUID", [] { Lib_Public::GetGUID(); }, true},
        {"Lib_Public:RemoveAccent", [] { Lib_Public::RemoveAccent("é", false, false, false); },
         true},
        {"Lib_Public:ExtraireEncodage", [] { Lib_Public::ExtraireEncodage("A (B)"); }, false},
        {"Lib_Public:ExtraireLanguage", [] { Lib_Public::ExtraireLanguage("A: b"); }, false},
        {"Lib_Public:EnteteFichierXML", [] { Lib_Public::EnteteFichierXML(2); }, false},
    };
    for (const auto& [label, call, log] : cases) {
        const Traces traces = TracesOf(label, call);
        EXPECT_EQ(traces.log, log) << label.toStdString();
        EXPECT_TRUE(traces.screen) << label.toStdString();
    }
}

}  // namespace
