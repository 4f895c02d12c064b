// The placeholders of podcast file names on a fixed date with French month and day names: every
// token, the groups that stay as written, ids and labels that cannot climb out of a folder or
// bring in tokens of their own, and the zone's two digits. The names are the computer's regional
// settings', whatever the program's own default locale.
#include "podcast/placeholders.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "core/now.h"
#include "state/program_state.h"
#include "support/entry_traces.h"
#include "support/hook_scope.h"

namespace {

// Month and minutes have a single digit here, so the expected "03" and "07" also check the zero
// padding.
const QDateTime kFriday(QDate(2024, 3, 15), QTime(14, 7, 30));
// Day, month, hour and minutes all need a leading zero, giving "01020905" for <DD><MM><HH><NN>.
// February also abbreviates to "févr.", whereas mars reads the same short or long.
const QDateTime kThursday(QDate(2024, 2, 1), QTime(9, 5));

// Record values handed to the expansion. A row overrides just the member it tests by designated
// initializer, and the others keep these defaults.
struct Ids {
    const char* emissionId = "POD00001";
    const char* emissionLabel = "Jazz";
    const char* articleId = "ART042";
    const char* articleLabel = "Concert";
    // Counted from zero while the name counts from one: 0 gives "01", 9 gives "10", and 99 gives
    // "00" because only the last two digits of 100 are kept.
    int16_t zone = 0;
};

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Besides returning the name, the call leaves the split of the text in Program.PathParts, which
// one test reads afterwards.
QString Expand(const QString& text, const Ids& ids = {}) {
    return Podcast::ReplaceBalisePodcast(text, U(ids.emissionId), U(ids.emissionLabel),
                                         U(ids.articleId), U(ids.articleLabel), ids.zone);
}

// Each test starts with French regional settings and the clock stopped at kFriday; a test that
// needs another date or language replaces them in its body.
class Placeholders : public ::testing::Test {
protected:
    void SetUp() override {
        regional_.Set(QLocale(QLocale::French, QLocale::France));
        At(kFriday);
    }
    // The default locale belongs to the whole process, so a test that changes it would otherwise
    // affect those run after it.
    void TearDown() override { QLocale::setDefault(previous_); }
    void At(const QDateTime& when) {
        // The date is captured by value because the clock keeps the lambda after At has returned.
        clock_.Set([when] { return when; });
    }

    RegionalSettingsScope regional_;

private:
    // A default-constructed QLocale takes the default locale of that moment, here before SetUp and
    // the test body run.
    QLocale previous_;
    NowSourceScope clock_;
};

TEST_F(Placeholders, ExpandTheGroupsOfTheFileNameOnly) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
        Ids ids = {};
        // Comes after ids, so a row that changes only the date must write {} for the ids first.
        const QDateTime* when = &kFriday;
    };
    // The text is cut at the last backslash and at the last dot after it, and only groups whole
    // within the middle part expand. In "Pod_<DD.MM>" the dot inside the group starts the
    // extension, so nothing changes; with ".xml" added the cut moves and the group gives "15.03".
    // Tokens match anywhere in a group, ignoring case: the "dd" of <Addition> becomes 15. In ids,
    // separators go before "..": "a./.b" becomes "a..b", then "ab".
    const Case cases[] = {
        // Every token.
        {"year", "<YYYY>", "2024"},
        {"month name", "<MMMM>", "mars"},
        {"short month name", "<MMM>", "mars"},
        {"month", "<MM>", "03"},
        {"day name", "<DDDD>", "vendredi"},
        {"short day name without its dot", "<DDD>", "ven"},
        {"day", "<DD>", "15"},
        {"hour", "<HH>", "14"},
        {"minutes", "<NN>", "07"},
        {"emission id, three ways", "<POD_ID>-<Emission_Id>-<Id_Emission>",
         "POD00001-POD00001-POD00001"},
        {"emission label, three ways", "<POD_LIB>-<Emission_Lib>-<Lib_Emission>", "Jazz-Jazz-Jazz"},
        {"article id, three ways", "<ART_ID>-<Article_Id>-<Id_Article>", "ART042-ART042-ART042"},
        {"article label, three ways", "<ART_LIB>-<Article_Lib>-<Lib_Article>",
         "Concert-Concert-Concert"},
        {"zone 0", "<ZZ>", "01"},
        {"zone 9", "<ZZ>", "10", {.zone = 9}},
        {"zone 99 keeps two digits", "<ZZ>", "00", {.zone = 99}},
        {"short month name keeps its dot", "<MMM>", "févr.", {}, &kThursday},
        {"short day name on another day", "<DDD>", "jeu", {}, &kThursday},
        {"names on another day", "<DDDD> <MMMM>", "jeudi février", {}, &kThursday},
        {"leading zeros", "<DD><MM><HH><NN>", "01020905", {}, &kThursday},
        // Several tokens in one group, in any letter case.
        {"emission and day", "C:\\Pod\\Emission_<POD_ID>_<YYYYMMDD>.mp3",
         "C:\\Pod\\Emission_POD00001_20240315.mp3"},
        {"date with dashes", "<DD-MM-YYYY>", "15-03-2024"},
        {"letter case ignored", "<yyyy>_<YyYy>_<Hh>_<pod_id>_<zz>", "2024_2024_14_POD00001_01"},
        {"letters that form a token", "<Addition>", "A15ition"},
        {"a group met again in another case", "<Addition>_<ADDITION>", "A15ition_A15ition"},
        {"text outside groups", "YYYY_<YYYY>_DD", "YYYY_2024_DD"},
        {"second < inside a group", "<x<DD>", "x15"},
        // What stays as written.
        {"no group, outer blanks", "  C:\\Pod\\Emission.mp3  ", "C:\\Pod\\Emission.mp3"},
        {"groups in the folder and the extension", "C:\\<YYYY>\\Pod_<DD>.<MM>",
         "C:\\<YYYY>\\Pod_15.<MM>"},
        {"group cut by the last backslash", "C:\\Pod<A\\B>x.mp3", "C:\\Pod<A\\B>x.mp3"},
        {"group cut by the extension's dot", "Pod_<DD.MM>", "Pod_<DD.MM>"},
        {"day and month before an extension", "Pod_<DD.MM>.xml", "Pod_15.03.xml"},
        {"unclosed < stops the expansion", "<DD>_<MM_<YYYY.mp3", "15_<MM_<YYYY.mp3"},
        {"< without any >", "<DD_<MM.mp3", "<DD_<MM.mp3"},
        {"> before the only <", "a>b<c.mp3", "a>b<c.mp3"},
        {"all extension", ".xml", ".xml"},
        // Inserted text is never expanded again.
        {"label with a token", "<POD_LIB>", "Jazz"},
        {"label holding a later token",
         "<Lib_Emission>",
         "Le Article_Id",
         {.emissionLabel = "Le Article_Id"}},
        {"label reproducing its own group",
         "<POD_LIB>_<DD>",
         "<POD_LIB>_15",
         {.emissionLabel = "<POD_LIB>"}},
        {"article label holding a group",
         "<ART_LIB>.mp3",
         "a<DD>b.mp3",
         {.articleLabel = "a<DD>b"}},
        // Ids and labels cannot name another folder.
        {"separators and .. in an id",
         "<POD_ID>",
         "etcpasswd",
         {.emissionId = "..\\..\\etc/passwd"}},
        {"dots joined by a removed separator", "<ART_ID>", "ab", {.articleId = "a./.b"}},
        {"a single dot stays", "<ART_LIB>", "v1.2", {.articleLabel = "v1.2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every row, so a Thursday row does not leave its date to the next one.
        At(*c.when);
        EXPECT_EQ(Expand(U(c.text), c.ids), U(c.expected));
    }
}

// The two locales differ on purpose: French names in the result would show that the default locale
// had been used.
TEST_F(Placeholders, NamesFollowTheComputerNotTheProgramsDefaultLocale) {
    regional_.Set(QLocale(QLocale::English, QLocale::UnitedStates));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(Expand(QStringLiteral("<DDDD>_<MMMM>_<DDD>")), QStringLiteral("Friday_March_Fri"));
}

// The outer blanks are gone, the folder keeps its final backslash, the extension keeps its dot,
// and the middle part still holds its groups unexpanded.
TEST_F(Placeholders, TheSplitOfTheTextIsLeftInPathParts) {
    Expand(QStringLiteral(" C:\\Pod\\<POD_ID>_<DD>.mp3 "));
    EXPECT_EQ(Program.PathParts.Rep, QStringLiteral("C:\\Pod\\"));
    EXPECT_EQ(Program.PathParts.Fic, QStringLiteral("<POD_ID>_<DD>"));
    EXPECT_EQ(Program.PathParts.Ext, QStringLiteral(".mp3"));
}

TEST_F(Placeholders, TheDateAndTimeOfOneNameComeFromOneReadingOfTheClock) {
    // A clock that passes midnight between two readings.
    int readings = 0;
    // Takes over from the fixture's clock. The counter is captured by reference and declared
    // before the scope, so it outlives the lambda.
    NowSourceScope clock([&readings] {
        return readings++ == 0 ? QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))
                               : QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    });
    // Any part taken from a second reading would show 2025, 01, 0000 or mercredi; year and month
    // from different readings would give 202401.
    EXPECT_EQ(Expand(QStringLiteral("<YYYY><MM><DD>_<HH><NN>_<DDDD>")),
              QStringLiteral("20241231_2359_mardi"));
}

TEST_F(Placeholders, TheEntryIsTracedToTheLogAndTheScreen) {
    const Traces traces = TracesOf(QStringLiteral("FrmSetup:ReplaceBalisePodcast"),
                                   [] { Expand(QStringLiteral("<DD>")); });
    EXPECT_TRUE(traces.log);
    EXPECT_TRUE(traces.screen);
}

}  // namespace
