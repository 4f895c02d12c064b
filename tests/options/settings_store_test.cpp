// The general settings of the options dialog: each one kept in its file from one run to the
// next, the defaults of a first run, the change marks, the keys that are read or written only
// under conditions, the start-up entry applied at once and the trace switches, never stored.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <functional>

#include "core/settings_files.h"
#include "options/frm_setup.h"
#include "sound/output_pipes.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/sound_state.h"
#include "support/setup_fixture.h"
#include "support/site_run.h"

namespace {

// The table rows name a file by this value, and PathOf turns it into a path when a row is checked.
enum class File { Settings, Program, System };

// The switch has no default branch, so a compiler that checks enumerations can warn when a new
// enumerator is not handled here.
QString PathOf(File file) {
    switch (file) {
        case File::Settings: return SetupRun::SettingsFile();
        case File::Program: return SetupRun::ProgramFile();
        case File::System: return SetupRun::SystemFile();
    }
    // Reached only for a value outside the three enumerators; the null path is there so that the
    // function returns on all paths.
    return {};
}

struct KeyCase {
    const char* name;
    File file;
    const char* section;
    const char* key;
    // Must leave the general change mark set, because the loop asserts it before saving. The
    // dialog's setters do that; a row that writes the state directly has to set the mark itself.
    std::function<void(FrmSetup&)> change;
    const char* stored;
    // The setting after a new start; empty for a key that only the sound output reads back.
    std::function<QString(const FrmSetup&)> readBack;
    // Not looked at when readBack is empty, as in the pipe device row.
    const char* expected;
};

// Lets the numeric getters share the text column of the table: a box state of 1 is compared as
// "1".
QString Number(int value) {
    return QString::number(value);
}

// Runs the whole way for one key at a time: change, mark, save, file, restart, dialog. A row has a
// SetupRun of its own, so what one row saves cannot make another one pass.
TEST(SettingsStore, EverySettingSurvivesASaveAndANewStart) {
    const KeyCase cases[] = {
        {"sound card", File::Settings, "SoundCard", "Active",
         [](FrmSetup& d) { d.SetCheckSoundCard(0); }, "0",
         [](const FrmSetup& d) { return Number(d.CheckSoundCard()); }, "0"},
        {"pipe nature", File::Settings, "General_Out", "Pipe_00_Nature",
         [](FrmSetup& d) { d.SetComboNatureTrancheOut(2); }, "2",
         [](const FrmSetup& d) { return Number(d.ComboNatureTrancheOut()); }, "2"},
        {"pipe device", File::Settings, "DirectX_Player_00", "Device",
         [](FrmSetup&) {
             // The device is set in the shared sound state, not through a dialog setter, so the
             // next line has to mark the group by hand; otherwise the assertion before the save
             // would fail.
             Sound.OutputPipeTable[0].Device = 3;
             Settings.SettingsDirtyFlags.General = true;
         },
         "3", nullptr, ""},
        {"start with the session", File::Settings, "Windows", "Reboot",
         [](FrmSetup& d) { d.SetCheckReboot(0, 1); }, "1",
         [](const FrmSetup& d) { return Number(d.CheckReboot(0)); }, "1"},
        {"start delay", File::Settings, "Windows", "RebootTempo",
         [](FrmSetup& d) { d.SetTexteRebootTemporisation(QStringLiteral("25000")); }, "25000",
         [](const FrmSetup& d) { return d.TexteRebootTemporisation(); }, "25000"},
        {"stand-by", File::Settings, "Windows", "RebootVeille",
         [](FrmSetup& d) { d.SetCheckReboot(1, 1); }, "1",
         [](const FrmSetup& d) { return Number(d.CheckReboot(1)); }, "1"},
        {"history days", File::Settings, "Historique", "NbJours",
         [](FrmSetup& d) { d.SetTexteNbJoursHistorique(QStringLiteral("45")); }, "45",
         [](const FrmSetup& d) { return d.TexteNbJoursHistorique(); }, "45"},
        {"Bya work folder, typed without its backslash", File::Settings, "Bya", "Dossier",
         [](FrmSetup& d) { d.SetTexteDossier(0, QStringLiteral("D:\\Work\\Bya")); },
         "D:\\Work\\Bya", [](const FrmSetup& d) { return d.TexteDossier(0); }, "D:\\Work\\Bya\\"},
        {"Music Story work folder", File::Settings, "MusicStory", "Dossier",
         [](FrmSetup& d) { d.SetTexteDossier(1, QStringLiteral("D:\\Work\\MS\\")); },
         "D:\\Work\\MS\\", [](const FrmSetup& d) { return d.TexteDossier(1); }, "D:\\Work\\MS\\"},
        {"podcast work folder", File::Settings, "Podcast", "Dossier",
         [](FrmSetup& d) { d.SetTexteDossier(2, QStringLiteral("D:\\Work\\Pod\\")); },
         "D:\\Work\\Pod\\", [](const FrmSetup& d) { return d.TexteDossier(2); }, "D:\\Work\\Pod\\"},
        {"Music Story public key", File::Program, "MS", "PbKey",
         [](FrmSetup& d) { d.SetTexteMS(0, QStringLiteral("pub-4711")); }, "pub-4711",
         [](const FrmSetup& d) { return d.TexteMS(0); }, "pub-4711"},
        {"Music Story private key", File::Program, "MS", "PvKey",
         [](FrmSetup& d) { d.SetTexteMS(1, QStringLiteral("priv-0815")); }, "priv-0815",
         [](const FrmSetup& d) { return d.TexteMS(1); }, "priv-0815"},
        {"Music Story relay", File::Settings, "MusicStory", "Relais",
         [](FrmSetup& d) { d.SetTexteMSRelais(0, QStringLiteral("http://r.test/QKV/MusicStory")); },
         "http://r.test/QKV/MusicStory", [](const FrmSetup& d) { return d.TexteMSRelais(0); },
         "http://r.test/QKV/MusicStory"},
        {"Music Story built-in secret", File::Settings, "MusicStory", "ConsumerSecret",
         [](FrmSetup& d) { d.SetTexteMSRelais(3, QStringLiteral("ab12")); }, "ab12",
         [](const FrmSetup& d) { return d.TexteMSRelais(3); }, "ab12"},
        {"Music Story video host", File::Settings, "MusicStory", "Video",
         [](FrmSetup& d) { d.SetTexteMSRelais(4, QStringLiteral("video.test")); }, "video.test",
         [](const FrmSetup& d) { return d.TexteMSRelais(4); }, "video.test"},
        {"shared folder", File::System, "MusicStory", "DossierPartage",
         [](FrmSetup& d) { d.SetTexteMSDossier(QStringLiteral("\\\\SERVEUR\\Partage")); },
         "\\\\SERVEUR\\Partage", [](const FrmSetup& d) { return d.TexteMSDossier(); },
         "\\\\SERVEUR\\Partage\\"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun setup;
        FrmSetup& dialog = setup.Load();
        c.change(dialog);
        // An assertion and not an expectation: a save without the mark would write nothing and the
        // checks below would fail for a misleading reason. A failure here ends the test, so the
        // rows after it are not run.
        ASSERT_TRUE(Settings.SettingsDirtyFlags.General);
        dialog.CommandSave_Click();
        EXPECT_FALSE(Settings.SettingsDirtyFlags.General);
        // The file itself is read, since a dialog asked again in the same run could answer from
        // memory without anything having been written.
        EXPECT_EQ(IniValue(PathOf(c.file), QLatin1String(c.section), QLatin1String(c.key)),
                  QString::fromUtf8(c.stored));

        // From here on the checks use the reference that Restart returns, not the dialog of the
        // first run.
        FrmSetup& again = setup.Restart();
        // An empty std::function tests as false; calling it would throw.
        if (c.readBack) {
            EXPECT_EQ(c.readBack(again), QString::fromUtf8(c.expected));
        }
        // A mark left set after the save would have brought up the question about saving when the
        // restart unloaded the first dialog.
        EXPECT_TRUE(setup.boxes.isEmpty()) << "nothing was left to ask at the unload";
    }
}

// No settings file is written before the load, so the values below come from the program's
// defaults and not from a file.
TEST(SettingsStore, AFirstRunWithoutSettingsFileShowsTheDefaults) {
    SetupRun setup;
    FrmSetup& dialog = setup.Load();

    EXPECT_EQ(dialog.CheckSoundCard(), 1);
    EXPECT_EQ(dialog.ComboNatureTrancheOut(), 0);
    EXPECT_EQ(dialog.CheckReboot(0), 0);
    EXPECT_EQ(dialog.TexteRebootTemporisation(), QStringLiteral("10000"));
    EXPECT_EQ(dialog.CheckReboot(1), 0);
    EXPECT_EQ(dialog.TexteNbJoursHistorique(), QStringLiteral("30"));
    // A null QString equals an empty one in Qt, so this accepts a box that holds an empty text.
    EXPECT_EQ(dialog.TexteMS(0), QString());
    EXPECT_EQ(dialog.TexteMS(1), QString());
    EXPECT_EQ(dialog.TexteMSDossier(), QString());
    EXPECT_EQ(dialog.WebSearchPage(), QStringLiteral("https://www.google.fr"));
    EXPECT_EQ(dialog.UpdateServer(), QString());
    EXPECT_EQ(dialog.CheckLogDebug(), 0);
    EXPECT_EQ(dialog.CheckDebugEcran(), 0);

    // The order is that of the TexteDossier indexes: 0 for Bya, 1 for MusicStory, 2 for Podcast.
    const char* names[] = {"Bya", "MusicStory", "Podcast"};
    for (int i = 0; i < 3; ++i) {
        // For index 0 this gives C:\Prog\Local\KX7_Zunder\Bya\, with the closing backslash that
        // the dialog also shows.
        const QString folder =
            QStringLiteral("C:\\Prog\\Local\\KX7_Zunder\\") + QLatin1String(names[i]) + u'\\';
        EXPECT_EQ(dialog.TexteDossier(i), folder);
        // The load has to create the default folder as well as name it; Native turns the Windows
        // path into the one on the test machine.
        EXPECT_TRUE(QFileInfo(setup.run.site.Native(folder)).isDir()) << folder.toStdString();
        // Exactly one line per folder: a missing line and a repeated one both fail.
        EXPECT_EQ(setup.run.site
                      .LogLinesWith(QStringLiteral("Local_Web_Folder_") + QLatin1String(names[i]) +
                                    QStringLiteral(": ") + folder)
                      .size(),
                  1);
    }
    // Filling in defaults does not count as a change, or a first run would ask about saving at its
    // end.
    EXPECT_FALSE(Settings.SettingsDirtyFlags.General);
    // Loading reads; only a save writes the settings file.
    EXPECT_FALSE(QFileInfo::exists(setup.run.site.Native(SetupRun::SettingsFile())));
}

// The load puts file values into the same boxes a user types in, so the mark must stay clear after
// it and be set by the first real change.
TEST(SettingsStore, OnlyAUserChangeMarksTheGeneralSettingsChanged) {
    SetupRun setup;
    WriteSiteIni(setup, SetupRun::SettingsFile(),
                 QStringLiteral("[Podcast]\nDossier=D:\\Pod\\\n"
                                "[MusicStory]\nPageRecherche=http://127.0.0.1:8080\n"
                                "[MiseAJour]\nURL= http://127.0.0.1:8081/kx7 \n"));
    FrmSetup& dialog = setup.Load();
    EXPECT_EQ(dialog.TexteDossier(2), QStringLiteral("D:\\Pod\\"));
    EXPECT_EQ(dialog.WebSearchPage(), QStringLiteral("http://127.0.0.1:8080"));
    // The value in the file has a space before and after the address; the dialog gives it back
    // without them.
    EXPECT_EQ(dialog.UpdateServer(), QStringLiteral("http://127.0.0.1:8081/kx7"));
    EXPECT_FALSE(Settings.SettingsDirtyFlags.General);

    dialog.SetTexteDossier(2, QStringLiteral("D:\\Other\\"));
    EXPECT_TRUE(Settings.SettingsDirtyFlags.General);
}

// The file holds 2 and 5 for the two pipe keys. The load must not show the 2, and a later save
// must leave both as they are.
TEST(SettingsStore, WithTheSoundCardClearThePipeKeysAreNeitherReadNorWritten) {
    SetupRun setup;
    WriteSiteIni(setup, SetupRun::SettingsFile(),
                 QStringLiteral("[SoundCard]\nActive=0\n[General_Out]\nPipe_00_Nature=2\n"
                                "[DirectX_Player_00]\nDevice=5\n"));
    FrmSetup& dialog = setup.Load();
    EXPECT_EQ(dialog.CheckSoundCard(), 0);
    EXPECT_EQ(dialog.ComboNatureTrancheOut(), -1);

    // A device that differs from the 5 in the file, so that a wrong write would be seen below.
    Sound.OutputPipeTable[0].Device = 1;
    // Any general setting would do here: it marks the group, so the save really writes. Without it
    // the pipe keys would stay untouched for lack of a save, and the test would prove nothing.
    dialog.SetTexteNbJoursHistorique(QStringLiteral("40"));
    dialog.CommandSave_Click();
    EXPECT_EQ(IniValue(SetupRun::SettingsFile(), QStringLiteral("General_Out"),
                       QStringLiteral("Pipe_00_Nature")),
              QStringLiteral("2"));
    EXPECT_EQ(IniValue(SetupRun::SettingsFile(), QStringLiteral("DirectX_Player_00"),
                       QStringLiteral("Device")),
              QStringLiteral("5"));
}

// Three spaces count as no folder: the save passes over the key, so the old share stays in the
// file and blanking the box does not erase it.
TEST(SettingsStore, ABlankSharedFolderIsNotWritten) {
    SetupRun setup;
    WriteSiteIni(setup, SetupRun::SystemFile(),
                 QStringLiteral("[MusicStory]\nDossierPartage=\\\\SRV\\Part\\\n"));
    FrmSetup& dialog = setup.Load();
    EXPECT_EQ(dialog.TexteMSDossier(), QStringLiteral("\\\\SRV\\Part\\"));

    dialog.SetTexteMSDossier(QStringLiteral("   "));
    dialog.CommandSave_Click();
    EXPECT_EQ(IniValue(SetupRun::SystemFile(), QStringLiteral("MusicStory"),
                       QStringLiteral("DossierPartage")),
              QStringLiteral("\\\\SRV\\Part\\"));
}

// The two keys take different ways: the private one comes from the file at the load, the public
// one is typed and then saved. Neither text may turn up in the log on its way.
TEST(SettingsStore, TheMusicStoryKeysAreNeitherLoggedNorShownInFull) {
    SetupRun setup;
    const QString secret = QStringLiteral("s3cr3t-private-key");
    WriteSiteIni(setup, SetupRun::ProgramFile(), QStringLiteral("[MS]\nPvKey=") + secret + u'\n');
    // Switched on before the load, so that the detailed trace covers the reading of the keys as
    // well as the save.
    Settings.TraceLogActive = true;
    FrmSetup& dialog = setup.Load();
    // Shows that the key was really read; without this, its absence from the log would mean
    // little.
    EXPECT_EQ(dialog.TexteMS(1), secret);
    dialog.SetTexteMS(0, QStringLiteral("public-key-typed"));
    dialog.CommandSave_Click();
    Settings.TraceLogActive = false;

    EXPECT_TRUE(setup.LogLinesWith(secret).isEmpty());
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("public-key-typed")).isEmpty());
    for (int i = 0; i < 2; ++i) {
        // The box is looked up by its object name, TexteMS_0 or TexteMS_1, so renaming the widget
        // breaks this test. The null check comes first because echoMode is then called on the
        // result.
        const auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("TexteMS_%1").arg(i));
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box->echoMode(), QLineEdit::Normal);
    }
    // TexteMSRelais_3 holds the ConsumerSecret setting of the table above; both boxes must hide
    // what is typed, like the key boxes.
    for (const char* name : {"TexteMSRelais_2", "TexteMSRelais_3"}) {
        const auto* box = dialog.findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box->echoMode(), QLineEdit::Normal);
    }
}

// The entry follows the box without a save, while the setting itself still waits for one. The
// steps build on each other: load without an entry, create it, then remove it.
TEST(SettingsStore, TheStartWithTheSessionBoxMakesOrRemovesTheStartUpEntryAtOnce) {
    SetupRun setup;
    WriteSiteIni(setup, SetupRun::SettingsFile(),
                 QStringLiteral("[Windows]\nReboot=1\nRebootTempo=20000\n"));
    FrmSetup& dialog = setup.Load();
    const QString entry = setup.run.site.AutostartEntry();
    // Loading the ticked box does not touch the entry; it only says the program starts with
    // the session.
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_TRUE(Settings.StartWithSession);
    EXPECT_EQ(Settings.StartDelayText, QStringLiteral("20000"));

    // The stand-by box re-applies the start-with-session box.
    dialog.SetCheckReboot(1, 1);
    EXPECT_TRUE(QFileInfo::exists(entry));
    // The delay in the entry comes from RebootTempo in the file, here 20000.
    EXPECT_TRUE(ReadBytes(entry).contains("/Wait=20000"));
    // Applying the entry does not replace the save: the box values are still to be written to the
    // settings file.
    EXPECT_TRUE(Settings.SettingsDirtyFlags.General);

    dialog.SetCheckReboot(0, 0);
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_FALSE(Settings.StartWithSession);
}

// Both switches change the running state directly and leave the general mark clear, which is why
// the save at the end has nothing to write.
TEST(SettingsStore, TheTraceSwitchesActAtOnceAndAreNeitherMarkedNorStored) {
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    dialog.SetCheckLogDebug(1);
    dialog.SetCheckDebugEcran(1);
    EXPECT_TRUE(Settings.TraceLogActive);
    EXPECT_TRUE(Settings.DebugScreenActive);
    EXPECT_FALSE(Settings.SettingsDirtyFlags.General);

    dialog.SetCheckLogDebug(0);
    EXPECT_FALSE(Settings.TraceLogActive);
    dialog.CommandSave_Click();
    // The file did not exist before, so its absence shows that the save wrote neither the switches
    // nor anything else.
    EXPECT_FALSE(QFileInfo::exists(setup.run.site.Native(SetupRun::SettingsFile())));
}

}  // namespace
