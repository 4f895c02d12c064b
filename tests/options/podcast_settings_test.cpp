// The "Podcast" page of the options dialog: the defaults of a first start, each setting kept in the
// base's program settings file from one run to the next (lists by their index), the stored
// indexes the lists refuse, and the feed languages and encodings the lists hold.
#include "options/podcast_settings.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <functional>
#include <stdexcept>
#include <utility>

#include "core/message_tags.h"
#include "options/frm_setup.h"
#include "state/settings_state.h"
#include "support/setup_fixture.h"
#include "support/site_run.h"

namespace {

// Decodes as UTF-8, so that accented table entries such as "Radio Zénith" compare letter for
// letter with what the settings file and the boxes give back.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Decimal text of an index, so that a list position can be compared with the strings the tables
// hold; no selection gives "-1".
QString Number(int value) {
    return QString::number(value);
}

// Finds a list by its object name among the dialog's children. A name that matches nothing throws,
// which fails the test with that name as the message instead of going on with a null pointer. The
// dialog keeps ownership of the list.
const QComboBox& List(const FrmSetup& dialog, const char* name) {
    const auto* list = dialog.findChild<QComboBox*>(QLatin1String(name));
    if (list == nullptr) throw std::runtime_error(name);
    return *list;
}

// The thirteen keys, in the order of the page, with what a first start stores.
struct Key {
    const char* section;
    const char* key;
    // Null when the first value is not fixed here: the save test then expects the text the dialog
    // showed before the change.
    const char* fallback;
};
// No key name occurs twice, even across sections. The save test relies on this, since it
// recognises the changed row by its key alone; a name repeated in another section would make both
// rows expect the new value.
constexpr Key kKeys[] = {
    {"Radio", "Nom", ""},
    {"Radio", "Proprietaire", ""},
    {"Radio", "WebSite", ""},
    {"Radio", "Langue", "33"},
    {"Radio", "Encodage", "108"},
    {"Emission", "WebMaster", ""},
    {"Emission", "CopyRight", ""},
    {"Emission", "Editeur", ""},
    {"Emission", "Email", ""},
    {"Emission", "Generateur", ""},
    {"Podcast_GIE", "Id", ""},
    {"Podcast_GIE", "URL", nullptr},  // the GIE server's address, checked on its own
    {"Podcast_GIE", "SoundFormat", "0"},
};

TEST(PodcastSettings, AFirstStartShowsTheDefaultsAndMarksNothingChanged) {
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    const PodcastSettings& p = dialog.Podcast();

    for (const QString& text :
         {p.TexteNomRadio(), p.TexteProprietaireRadio(), p.TexteDefaultWebSite(),
          p.TexteEmissionWebMaster(), p.TexteEmissionCopyRight(), p.TexteEmissionEditeur(),
          p.TexteEmissionEmail(), p.TexteEmissionGenerateur(), p.TextePodcastGIE(0)}) {
        EXPECT_EQ(text, QString());
    }
    // Only the two ends of the address are checked, so the host between them can differ without
    // failing the test.
    EXPECT_TRUE(p.TextePodcastGIE(1).startsWith(QStringLiteral("http")));
    EXPECT_TRUE(p.TextePodcastGIE(1).endsWith(QStringLiteral("/cgi-bin/gen_audio.pl")));
    EXPECT_EQ(p.ComboEmissionLangue(), 33);
    // The text is checked beside the index, so that an entry inserted earlier in the list, which
    // would shift the stored numbers, is noticed.
    EXPECT_EQ(p.ComboEmissionLangueText(), QStringLiteral("French (France): fr-fr"));
    EXPECT_EQ(p.ComboEmissionEncodage(), 108);
    EXPECT_EQ(List(dialog, "ComboEmissionEncodage").currentText(),
              QStringLiteral("Unicode (UTF-8)"));
    const QComboBox& formats = List(dialog, "ComboPodcastGIE_0");
    // With a single entry, 0 is the only index that selects a format.
    EXPECT_EQ(formats.count(), 1);
    EXPECT_EQ(formats.currentText(), QStringLiteral("mp3 44100 Hz 128 Kbits/s"));
    EXPECT_EQ(p.ComboPodcastGIE(0), 0);
    // Filling the boxes during the load must not count as a change made by the user.
    EXPECT_FALSE(Settings.SettingsDirtyFlags.Podcast);
}

// Each case has a run of its own: one setter is called, the page is saved, all the keys are read
// from the file, then a new start shows the value again. Checking the untouched keys too proves
// that saving one setting neither drops nor alters the others.
TEST(PodcastSettings, AChangeIsSavedWithAllThirteenKeysAndLoadsAgain) {
    struct Case {
        const char* name;
        std::function<void(PodcastSettings&)> change;
        const char* key;
        const char* stored;
        std::function<QString(const PodcastSettings&)> readBack;
        const char* shown = nullptr;  // what the new start shows, when not the stored text
    };
    // The second of two equal encodings is read back by its index, because its text could not tell
    // it from its twin. The language is read back as text, which shows that the stored 25 selects
    // the intended entry.
    const Case cases[] = {
        {"station name", [](PodcastSettings& p) { p.SetTexteNomRadio(U("Radio Zénith")); }, "Nom",
         "Radio Zénith", [](const PodcastSettings& p) { return p.TexteNomRadio(); }},
        {"owner", [](PodcastSettings& p) { p.SetTexteProprietaireRadio(U("Assoc")); },
         "Proprietaire", "Assoc",
         [](const PodcastSettings& p) { return p.TexteProprietaireRadio(); }},
        {"web site", [](PodcastSettings& p) { p.SetTexteDefaultWebSite(U("http://127.0.0.1/")); },
         "WebSite", "http://127.0.0.1/",
         [](const PodcastSettings& p) { return p.TexteDefaultWebSite(); }},
        {"language", [](PodcastSettings& p) { p.SetComboEmissionLangue(25); }, "Langue", "25",
         [](const PodcastSettings& p) { return p.ComboEmissionLangueText(); },
         "English (United States): en-us"},
        {"second of two equal encodings",
         [](PodcastSettings& p) { p.SetComboEmissionEncodage(44); }, "Encodage", "44",
         [](const PodcastSettings& p) { return Number(p.ComboEmissionEncodage()); }},
        {"webmaster", [](PodcastSettings& p) { p.SetTexteEmissionWebMaster(U("web@radio")); },
         "WebMaster", "web@radio",
         [](const PodcastSettings& p) { return p.TexteEmissionWebMaster(); }},
        {"copyright", [](PodcastSettings& p) { p.SetTexteEmissionCopyRight(U("(c) 2024")); },
         "CopyRight", "(c) 2024",
         [](const PodcastSettings& p) { return p.TexteEmissionCopyRight(); }},
        {"publisher", [](PodcastSettings& p) { p.SetTexteEmissionEditeur(U("Ed")); }, "Editeur",
         "Ed", [](const PodcastSettings& p) { return p.TexteEmissionEditeur(); }},
        {"e-mail", [](PodcastSettings& p) { p.SetTexteEmissionEmail(U("a@b.fr")); }, "Email",
         "a@b.fr", [](const PodcastSettings& p) { return p.TexteEmissionEmail(); }},
        {"generator", [](PodcastSettings& p) { p.SetTexteEmissionGenerateur(U("KX7")); },
         "Generateur", "KX7", [](const PodcastSettings& p) { return p.TexteEmissionGenerateur(); }},
        {"GIE station id", [](PodcastSettings& p) { p.SetTextePodcastGIE(0, U("R42")); }, "Id",
         "R42", [](const PodcastSettings& p) { return p.TextePodcastGIE(0); }},
        {"GIE address",
         [](PodcastSettings& p) { p.SetTextePodcastGIE(1, U("http://127.0.0.1:8080/x")); }, "URL",
         "http://127.0.0.1:8080/x", [](const PodcastSettings& p) { return p.TextePodcastGIE(1); }},
        {"no audio format", [](PodcastSettings& p) { p.SetComboPodcastGIE(0, -1); }, "SoundFormat",
         "-1", [](const PodcastSettings& p) { return Number(p.ComboPodcastGIE(0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun setup;
        FrmSetup& dialog = setup.Load();
        // Taken before the change, as the expected address in the cases that change another key.
        const QString url = dialog.Podcast().TextePodcastGIE(1);
        c.change(dialog.Podcast());
        // The setter alone has to raise the flag. A failure here ends the whole test, later cases
        // included.
        ASSERT_TRUE(Settings.SettingsDirtyFlags.Podcast);
        dialog.CommandSave_Click();
        EXPECT_FALSE(Settings.SettingsDirtyFlags.Podcast);

        for (const Key& key : kKeys) {
            const bool changed = qstrcmp(key.key, c.key) == 0;
            // In the language case, for example, Langue expects "25", URL the address read above
            // and Encodage its first value "108".
            const QString expected = changed                   ? U(c.stored)
                                     : key.fallback == nullptr ? url
                                                               : U(key.fallback);
            EXPECT_EQ(IniValue(SetupRun::ProgramFile(), QLatin1String(key.section),
                               QLatin1String(key.key)),
                      expected)
                << key.key;
        }

        FrmSetup& again = setup.Restart();
        EXPECT_EQ(c.readBack(again.Podcast()), U(c.shown != nullptr ? c.shown : c.stored));
        EXPECT_FALSE(Settings.SettingsDirtyFlags.Podcast) << "loading is no change of the user's";
    }
}

// Writes one raw index into the file, loads it, then checks the selection, the log and what the
// next save stores.
TEST(PodcastSettings, AStoredIndexIsTakenAsANumberAndOneTheListLacksIsRefused) {
    struct Case {
        const char* name;
        const char* key;
        const char* stored;
        std::function<int(const PodcastSettings&)> read;
        int expected;
        // True when the load must log the refusal; a value that is merely converted is not
        // reported.
        bool reported;
    };
    const auto langue = [](const PodcastSettings& p) { return p.ComboEmissionLangue(); };
    const auto encodage = [](const PodcastSettings& p) { return p.ComboEmissionEncodage(); };
    const auto format = [](const PodcastSettings& p) { return p.ComboPodcastGIE(0); };
    // Valid indexes run from -1, no selection, to the count less one. Text that is no number reads
    // as 0 and "24.6" rounds to 25, both accepted without a word. With 116 encodings, 116 is the
    // first index too high. A refused index gives the list's default: 33, 108 or 0.
    const Case cases[] = {
        {"no language", "Langue", "-1", langue, -1, false},
        {"language that is no number", "Langue", "abc", langue, 0, false},
        {"language rounded", "Langue", "24.6", langue, 25, false},
        {"language beyond the list", "Langue", "200", langue, 33, true},
        {"language below -1", "Langue", "-2", langue, 33, true},
        {"second of two equal encodings", "Encodage", "44", encodage, 44, false},
        {"encoding beyond the list", "Encodage", "116", encodage, 108, true},
        {"encoding beyond 16 bits", "Encodage", "70000", encodage, 108, true},
        {"no audio format", "SoundFormat", "-1", format, -1, false},
        {"audio format beyond the list", "SoundFormat", "1", format, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun setup;
        const QString section =
            qstrcmp(c.key, "SoundFormat") == 0 ? QStringLiteral("Podcast_GIE") : U("Radio");
        // The generator comes after the two lists: it shows that the load went on.
        WriteSiteIni(setup, SetupRun::ProgramFile(),
                     QStringLiteral("[%1]\n%2=%3\n[Emission]\nGenerateur=G\n")
                         .arg(section, U(c.key), U(c.stored)));
        FrmSetup& dialog = setup.Load();

        EXPECT_EQ(c.read(dialog.Podcast()), c.expected);
        EXPECT_EQ(dialog.Podcast().TexteEmissionGenerateur(), QStringLiteral("G"));
        EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Source:FrmSetup:InitSettingsPodcast")).size(),
                  c.reported ? 1 : 0);
        // Even an index replaced by the default leaves the page unmarked.
        EXPECT_FALSE(Settings.SettingsDirtyFlags.Podcast);

        // Saved again as the index the list shows.
        dialog.Podcast().SetTexteEmissionGenerateur(QStringLiteral("H"));
        dialog.CommandSave_Click();
        // The file now holds the index in use: "200" has become "33" and "24.6" has become "25".
        EXPECT_EQ(IniValue(SetupRun::ProgramFile(), section, U(c.key)), Number(c.expected));
    }
}

TEST(PodcastSettings, TheListsHoldEveryEntryOnceHoweverOftenTheyAreFilled) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because both fill functions are static, so a bare
        // list can be filled without a dialog.
        void (*fill)(QComboBox&);
        int count;
        int chosen;
    };
    const Case cases[] = {
        {"languages", &PodcastSettings::InitGeneralComboLangue, 96, 33},
        {"encodings", &PodcastSettings::InitGeneralComboEncodage, 116, 108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox list;
        // The second round catches a fill that appends: the languages would then count 192 instead
        // of 96.
        for (int round = 0; round < 2; ++round) {
            c.fill(list);
            EXPECT_EQ(list.count(), c.count);
            EXPECT_EQ(list.currentIndex(), c.chosen);
        }
    }
}

TEST(PodcastSettings, TheFeedGetsTheCodeOfTheChosenLanguage) {
    QComboBox list;
    PodcastSettings::InitGeneralComboLangue(list);
    // Entries 0 and 95 are the two ends of the list. The codes keep the case they have in it,
    // hence "El".
    const std::pair<int, const char*> cases[] = {
        {90, "es-ve"}, {45, "El"}, {46, "haw"}, {14, "en"}, {33, "fr-fr"}, {0, "af"}, {95, "uk"},
    };
    for (const auto& [entry, code] : cases) {
        // The code is cut out of the entry's text: "French (France): fr-fr" gives "fr-fr".
        EXPECT_EQ(Lib_Public::ExtraireLanguage(list.itemText(entry)), QLatin1String(code)) << entry;
    }
}

}  // namespace
