// Text, name and path cleaning: trailing backslashes, the split of Windows paths, usable folder
// and file names, texts safe for the log, and the display title of a track.
#include "core/text_cleaning.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <functional>

#include "shell/frm_debugecran.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/entry_traces.h"
#include "support/temp_site.h"

namespace {

TEST(TextCleaning, CheckRepEndsAFolderWithOneBackslash) {
    // The test is for a final backslash and nothing else: a path ending with "/" still gets one
    // added. An empty text stays empty, so that no folder turns into the root.
    const std::pair<QString, QString> cases[] = {
        {"C:\\Data", "C:\\Data\\"}, {"C:\\Data\\", "C:\\Data\\"}, {"", ""},
        {"   ", "   \\"},  // never trimmed
        {"C:/Data/", "C:/Data/\\"},
    };
    for (const auto& [folder, expected] : cases) {
        EXPECT_EQ(Lib_Public::CheckRep(folder), expected) << folder.toStdString();
    }
}

TEST(TextCleaning, EclateRepFicExtSplitsFolderNameAndExtension) {
    struct Case {
        QString path;
        QString rep;
        QString fic;
        QString ext;
    };
    // The folder ends at the last backslash and the extension starts at the last dot after it, so
    // "archive.tar.gz" gives ".gz" and the dot in "Dossier.Ancien" is left alone. Outer blanks are
    // dropped first. A slash does not separate folders, which leaves "C:/Sons/" in the name.
    const Case cases[] = {
        {"C:\\Sons\\Titre.mp3", "C:\\Sons\\", "Titre", ".mp3"},
        {"  C:\\Sons\\archive.tar.gz  ", "C:\\Sons\\", "archive.tar", ".gz"},
        {"C:\\Dossier.Ancien\\Titre", "C:\\Dossier.Ancien\\", "Titre", ""},
        {"C:\\Sons\\", "C:\\Sons\\", "", ""},
        {"Titre.mp3", "", "Titre", ".mp3"},
        {"Titre", "", "Titre", ""},
        {"T", "", "T", ""},
        {"C:\\Sons\\Titre.", "C:\\Sons\\", "Titre", "."},
        {"C:\\Sons\\.mp3", "C:\\Sons\\", "", ".mp3"},
        {".mp3", ".mp3", "", ".mp3"},  // a leading dot keeps the whole path as its folder
        {"C:/Sons/Titre.mp3", "", "C:/Sons/Titre", ".mp3"},
        {"\\Titre.mp3", "\\", "Titre", ".mp3"},
        {"\\\\SERVER\\Sons\\Jingle 1.wav", "\\\\SERVER\\Sons\\", "Jingle 1", ".wav"},
        {"", "", "", ""},
        {"   ", "", "", ""},
    };
    for (const Case& c : cases) {
        // The result comes back through Program.PathParts, which is shared. Filling it beforehand
        // reveals a part that the split leaves untouched, which matters most for the empty paths.
        Program.PathParts = {"stale", "stale", "stale"};
        Lib_Public::EclateRepFicExt(c.path);
        EXPECT_EQ(Program.PathParts.Rep, c.rep) << c.path.toStdString();
        EXPECT_EQ(Program.PathParts.Fic, c.fic) << c.path.toStdString();
        EXPECT_EQ(Program.PathParts.Ext, c.ext) << c.path.toStdString();
    }
}

TEST(TextCleaning, NettoieNomDeDossierMakesAUsableName) {
    // Most refused characters become blanks, but "%" simply goes. Dots shrink in steps: of four,
    // three go and one stays; of five, the two left after that go as well. The blank counts fit
    // three blanks becoming one in a single pass: four give 1 + 1, six give 1 + 1, and the three
    // in "AC/DC : Live" give one.
    const std::pair<QString, QString> cases[] = {
        {"C:\\Mes Sons\\Rock/Pop*", "C:\\Mes Sons\\Rock Pop"},
        {"AC/DC : Live", "AC DC Live"},
        {"Best...Of", "BestOf"},
        {"A....B", "A.B"},  // four dots leave one
        {"A.....B", "AB"},  // five leave none
        {"50% Hits", "50 Hits"},
        {"Titre \\Face A", "Titre\\Face A"},
        {"Titre   \\Face A", "Titre\\Face A"},
        {"C:", "C:"},
        {"A:B", "A:B"},  // the colon is among the first two characters
        {"C:\\Radio:Live", "C:\\Radio Live"},
        {"AB    CD", "AB  CD"},    // one pass: four blanks give two
        {"AB      CD", "AB  CD"},  // six give two
        {"a<b>c|d,e?f\"g", "a b c d e f g"},
        {"  Nom  ", "Nom"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(Lib_Public::NettoieNomDeDossier(name), expected) << name.toStdString();
    }
}

TEST(TextCleaning, NomFichierCorrectRejectsFourCharacters) {
    // An empty name counts as correct, so callers that need a name have to test for that
    // themselves.
    const std::pair<QString, bool> cases[] = {
        {"C:\\Data\\Zones.ini", true}, {"", true},
        {"Zones?.ini", false},         {"Zo\"nes.ini", false},
        {"Zones*.ini", false},         {"Zones|.ini", false},
        {"C:/Data/<Zones>.ini", true},  // not tested: callers pass whole paths
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(Lib_Public::NomFichierCorrect(name), expected) << name.toStdString();
    }
    // Wherever one stands in a path longer than the few characters looked at together.
    const QString path = QStringLiteral("C:\\Data\\Zones_2024.ini");
    for (const char16_t refused : {u'*', u'?', u'"', u'|'}) {
        for (qsizetype at = 0; at < path.size(); ++at) {
            // A fresh copy for each position leaves exactly one refused character in the path. A
            // character left over from an earlier position would hide one that is missed.
            QString name = path;
            name[at] = refused;
            EXPECT_FALSE(Lib_Public::NomFichierCorrect(name)) << name.toStdString();
        }
    }
}

TEST(TextCleaning, ClearChaineBlanksControlAndHighCharactersInPlace) {
    // Control characters and the top codes become blanks one for one, so the length does not
    // change. The limit lies between "û" (251), which is kept, and "ü" (252), which is not. That
    // also blanks "ý", "þ" and "ÿ".
    const std::pair<QString, QString> cases[] = {
        {"a\tb\nc", "a b c"},
        {"éèàçûôâëù", "éèàçûôâëù"},
        {"ÿ", " "},
        {"üýþ", "   "},
        {QString(QChar(0)) + "x" + QChar(31), " x "},
        {"Café ½ €", "Café ½ €"},
        {"Ω", "Ω"},  // outside the code page: read as "?", which is kept
        {"  ", "  "},
    };
    for (const auto& [text, expected] : cases) {
        QString variable = text;
        EXPECT_EQ(Lib_Public::ClearChaine(variable), expected) << text.toStdString();
        // The variable passed in is changed as well as returned. A caller that needs the original
        // text has to keep a copy.
        EXPECT_EQ(variable, expected);
    }
}

TEST(TextCleaning, OutsideTextEscapesWhatDoesNotPrintAndCutsLongTexts) {
    // maxChars limits the escaped text and not the note that follows it: "abcdef" cut at 4 gives
    // "abcd" plus a note with the full length of 6.
    struct Case {
        const char* name;
        QString text;
        qsizetype maxChars;
        QString expected;
    };
    const QString x65000(65000, u'x');
    // The cut falls before an escape or a surrogate pair that does not fit whole. "abc" and a line
    // break need 3 + 2 characters, so at 4 just "abc" stays. The note counts the characters of the
    // source text, here 4, and an emoji counts as two.
    const Case cases[] = {
        {"plain text stays", "<Do:Podcast><EmissionId:POD1>", 1000,
         "<Do:Podcast><EmissionId:POD1>"},
        {"line breaks cannot forge a line", "a\r\n12:00:00:000 : : : :x", 1000,
         "a\\r\\n12:00:00:000 : : : :x"},
        {"tab", "a\tb", 1000, "a\\tb"},
        {"other controls, NUL and DEL", QString(QChar(0)) + QChar(1) + QChar(0x1F) + QChar(0x7F),
         1000, "\\x00\\x01\\x1F\\x7F"},
        {"the code page's holes", QString(QChar(0x81)) + QChar(0x9D), 1000, "\\x81\\x9D"},
        {"the code page's letters and signs print", "é€…½ÿ", 1000, "é€…½ÿ"},
        {"backslashes of a path stay", "C:\\Sons\\x.mp3", 1000, "C:\\Sons\\x.mp3"},
        {"direction override and line separator", QString(QChar(0x202E)) + QChar(0x2028), 1000,
         "\\u202E\\u2028"},
        {"a lone surrogate", QString(QChar(0xD800)) + u'a', 1000, "\\uD800a"},
        {"empty", "", 1000, ""},
        {"exactly the cut", "abcd", 4, "abcd"},
        {"past the cut", "abcdef", 4, "abcd… (6 characters)"},
        {"an escape is never split", "abc\n", 4, "abc… (4 characters)"},
        {"nor a surrogate pair", QStringLiteral("ab\U0001F600"), 3, "ab… (4 characters)"},
        {"a datagram of the largest kind", x65000, 1000,
         QString(1000, u'x') + QStringLiteral("… (65000 characters)")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lib_Public::OutsideText(c.text, c.maxChars), c.expected) << c.name;
    }
}

TEST(TextCleaning, TitreDuMorceauAddsTheVersionInBrackets) {
    struct Case {
        QString title;
        QString version;
        bool withVersion;
        bool titleOnly;
        QString expected;
    };
    // Titles and versions arrive padded to a fixed length, so the padding is part of what is
    // tested.
    const QString title = QStringLiteral("Hello").leftJustified(40);
    // The brackets appear when the version is wanted, the caller does not ask for the title alone,
    // and the version holds more than blanks and zero bytes. Only then are both parts trimmed;
    // otherwise the title keeps its padding. Backslashes become slashes in either case.
    const Case cases[] = {
        {title, QStringLiteral("Live").leftJustified(20), true, false, "Hello [Live]"},
        {title, QString(20, u' '), true, false, title},
        {title, QString(20, QChar(0)), true, false, title},
        {title, "Live" + QString(16, QChar(0)), true, false, "Hello [Live]"},
        {title, "Live", false, false, title},
        {title, "Live", true, true, title},
        {"AC\\DC", "", true, false, "AC/DC"},
        {"AC\\DC   ", "", true, false, "AC/DC   "},
        {"AC\\DC", "Live\\1", true, true, "AC/DC"},
        {" AC\\DC ", " Live\\1 ", true, false, "AC/DC [Live/1]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lib_Public::TitreDuMorceau(c.title, c.version, c.withVersion, c.titleOnly),
                  c.expected)
            << c.title.toStdString() << " / " << c.version.toStdString();
    }
}

TEST(TextCleaning, NameAndTextProceduresTraceOnTheScreenOnly) {
    QString text = QStringLiteral("x");
    // The label is what the trace is searched by, so it must match the procedure called beside it.
    // ClearChaine needs a variable it can change, which is why its lambda captures the text by
    // reference. CheckRep and EclateRepFicExt leave no trace at all.
    const std::tuple<QString, std::function<void()>, bool> cases[] = {
        {"Lib_Public:NettoieNomDeDossier", [] { Lib_Public::NettoieNomDeDossier("a"); }, true},
        {"Lib_Public:NomFichierCorrect", [] { Lib_Public::NomFichierCorrect("a"); }, true},
        {"Lib_Public:ClearChaine", [&] { Lib_Public::ClearChaine(text); }, true},
        {"Lib_Public:TitreDuMorceau", [] { Lib_Public::TitreDuMorceau("a", "b", true, false); },
         true},
        {"Lib_Public:CheckRep", [] { Lib_Public::CheckRep("a"); }, false},
        {"Lib_Public:EclateRepFicExt", [] { Lib_Public::EclateRepFicExt("a.b"); }, false},
    };
    for (const auto& [label, call, screen] : cases) {
        const Traces traces = TracesOf(label, call);
        EXPECT_FALSE(traces.log) << label.toStdString();
        EXPECT_EQ(traces.screen, screen) << label.toStdString();
    }
}

}  // namespace
