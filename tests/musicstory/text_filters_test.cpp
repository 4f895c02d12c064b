// The Music Story text filters, as tables of texts and what each filter makes of them.
#include <gtest/gtest.h>

#include <functional>

#include "musicstory/ms_text_filters.h"

namespace {

using namespace Lib_MusicStory;

// Checks four text filters against tables that pin their exact results, odd ones included. Three
// filters turn one text into another and share CheckTable, which decodes both sides from UTF-8 and
// names the failing input in the trace. The word splitter returns a list, so it has a table and a
// loop of its own.
struct Case {
    const char* text;  // UTF-8
    const char* expected;
};

void CheckTable(const std::function<QString(const QString&)>& filter,
                std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(filter(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

// Only a leading "00:" goes, and only once: "00:00:45" gives "00:45", while "00" has no colon and
// "0:03:25" has one zero, so both stay.
TEST(MsTextFiltersTest, DurationLosesOneLeadingEmptyHourOnly) {
    CheckTable(AffichageDuree, {{"00:03:25", "03:25"},
                                {"00:00:45", "00:45"},
                                {"01:03:25", "01:03:25"},
                                {"0:03:25", "0:03:25"},
                                {"00", "00"},
                                {"00:", ""},
                                {"", ""}});
}

// The order shows in the results: "&amp;eacute;" stops at "&eacute;", but "&amp;#160;" goes on to
// a space. Pairs of spaces are halved in a single pass, so five spaces become three and four
// become two. A reference in capitals still gives the small letter.
TEST(MsTextFiltersTest, HtmlReferencesAreReplacedInOrderWithoutLetterCase) {
    CheckTable(FiltreTexteHTML2ASCII, {{"Caf&eacute;  &amp;  Th&eacute;", "Café & Thé"},
                                       {"&Eacute;t&Eacute;", "été"},
                                       {"&amp;eacute;", "&eacute;"},
                                       {"&amp;#160;", " "},
                                       {"a&nbsp; b", "a b"},
                                       {"&laquo;x&raquo; l&rsquo;&ccedil;a", "\"x\" l'ça"},
                                       {"a     b", "a   b"},
                                       {"a    b", "a  b"},
                                       {"&lt;p&gt; &quot;", "&lt;p&gt; &quot;"},
                                       {"", ""}});
}

// An unclosed "<" takes the rest of the text, and a stray ">" is dropped alone. In "<a<b>c>" the
// first "<" runs to the first ">", which leaves "c>" and then "c".
TEST(MsTextFiltersTest, BracketsRemoveEverythingFromALessThanToTheNextGreaterThan) {
    CheckTable(RemoveBrackets, {{"<p>Hello <b>world</b></p>", "Hello world"},
                                {"a < b", "a "},
                                {"x > y", "x  y"},
                                {"<a<b>c>", "c"},
                                {"", ""}});
}

// A space or a digit equals its own upper case, so it counts as a capital. No cut falls before the
// last character: "ABC" gives "A" and "BC", and "By2" stays whole. A single character gives an
// empty list.
TEST(MsTextFiltersTest, RoleWordsAreCutBeforeEachCharacterEqualToItsUpperCase) {
    struct WordsCase {
        const char* text;
        QStringList words;
    };
    const WordsCase cases[] = {
        {"MainArtist", {"Main", "Artist"}},
        {"Composer", {"Composer"}},
        {"Main Artist", {"Main", " ", "Artist"}},
        {"AB", {"AB"}},
        {"ABC", {"A", "BC"}},
        {"OneTwoThreeFourFive", {"One", "Two", "Three", "Four", "Five"}},
        {"lyricsBy2", {"lyrics", "By2"}},
        {"A", {}},
        {"", {}},
    };
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitCapitalWords(QString::fromUtf8(c.text)), c.words);
    }
}

}  // namespace
