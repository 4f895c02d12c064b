// The "Son" page of the options dialog: the silence-cut and normalisation settings kept in the
// computer settings file from one run to the next, their defaults, the stored values the controls
// refuse, the look for the "ffmpeg" converter on the PATH, and the output nature choice.
#include "options/sound_settings.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <functional>

#include "options/frm_setup.h"
#include "state/settings_state.h"
#include "state/sound_state.h"
#include "support/setup_fixture.h"
#include "support/site_run.h"
#include "support/stand_in.h"
#include "system/ini.h"

namespace {

// The getters return an int for boxes, options and sliders but a QString for text fields. Turning
// the ints into text lets one string comparison serve both kinds.
QString Number(int value) {
    return QString::number(value);
}

// A case goes through the whole round: load, change one control, save, look in the file, start
// again, read the control. For "cut at the end, grey" the box is set to 2, the file must hold
// Fin=2 under Effet_Cut, and the box of the second dialog must give "2".
TEST(SoundSettings, EveryEffectSettingSurvivesASaveAndANewStart) {
    struct Case {
        const char* name;
        std::function<void(SoundSettings&)> change;
        const char* section;
        const char* key;
        // Used twice, as the text expected in the file and as the text readBack must give after
        // the restart, so it has to be written exactly as the control's value prints.
        const char* stored;
        std::function<QString(const SoundSettings&)> readBack;
    };
    // Each value differs from the default the next test expects, for instance -42 against -50 or
    // 10 against 8. A setting that was not saved would come back as its default and fail; keep
    // that difference when adding a case.
    const Case cases[] = {
        {"silence cut", [](SoundSettings& s) { s.SetCheckEffectActif(0, 1); }, "Effet_Cut",
         "Active", "1", [](const SoundSettings& s) { return Number(s.CheckEffectActif(0)); }},
        {"cut at the start", [](SoundSettings& s) { s.SetCheckEffetCutDebut(1); }, "Effet_Cut",
         "Debut", "1", [](const SoundSettings& s) { return Number(s.CheckEffetCutDebut()); }},
        {"cut at the end, grey", [](SoundSettings& s) { s.SetCheckEffetCutFin(2); }, "Effet_Cut",
         "Fin", "2", [](const SoundSettings& s) { return Number(s.CheckEffetCutFin()); }},
        {"silence threshold",
         [](SoundSettings& s) { s.SetTexteEffetCutSeuil(0, QStringLiteral("-42")); }, "Effet_Cut",
         "SeuildB", "-42", [](const SoundSettings& s) { return s.TexteEffetCutSeuil(0); }},
        {"silence duration",
         [](SoundSettings& s) { s.SetTexteEffetCutSeuil(1, QStringLiteral("250")); }, "Effet_Cut",
         "SeuilDuree", "250", [](const SoundSettings& s) { return s.TexteEffetCutSeuil(1); }},
        {"any level below the threshold", [](SoundSettings& s) { s.SetOptionEffetTrim(1); },
         "Effet_Cut", "Silence", "1",
         [](const SoundSettings& s) { return Number(s.OptionEffetTrim()); }},
        {"normalisation", [](SoundSettings& s) { s.SetCheckEffectActif(1, 1); },
         "Effet_Normalisation", "Active", "1",
         [](const SoundSettings& s) { return Number(s.CheckEffectActif(1)); }},
        {"fixed gain mode", [](SoundSettings& s) { s.SetOptionEffetNormalise(3); },
         "Effet_Normalisation", "Nature", "3",
         [](const SoundSettings& s) { return Number(s.OptionEffetNormalise()); }},
        {"desired level", [](SoundSettings& s) { s.SetSliderEffetNormalisation(0, -12); },
         "Effet_Normalisation", "ValeurDesiree", "-12",
         [](const SoundSettings& s) { return Number(s.SliderEffetNormalisation(0)); }},
        {"fixed gain", [](SoundSettings& s) { s.SetSliderEffetNormalisation(1, 7); },
         "Effet_Normalisation", "ValeurFixe", "7",
         [](const SoundSettings& s) { return Number(s.SliderEffetNormalisation(1)); }},
        {"largest gain",
         [](SoundSettings& s) { s.SetTexteEffetNormalisationMax(QStringLiteral("10")); },
         "Effet_Normalisation", "ValeurMax", "10",
         [](const SoundSettings& s) { return s.TexteEffetNormalisationMax(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so a case starts from its own run and the run of the case before
        // it has already been destroyed.
        SetupRun setup;
        FrmSetup& dialog = setup.Load();
        // The flag must be down before the change, otherwise finding it up afterwards would prove
        // nothing about the setter. As an ASSERT, a failure here ends the whole test, later cases
        // included.
        ASSERT_FALSE(Settings.SettingsDirtyFlags.Effect);
        c.change(dialog.Son());
        ASSERT_TRUE(Settings.SettingsDirtyFlags.Effect);
        dialog.CommandSave_Click();
        EXPECT_FALSE(Settings.SettingsDirtyFlags.Effect);
        // The file is read directly and not through the dialog: a section or key misspelt in the
        // same way by both the save and the load would still pass the read-back below.
        EXPECT_EQ(
            IniValue(SetupRun::SettingsFile(), QLatin1String(c.section), QLatin1String(c.key)),
            QString::fromUtf8(c.stored));

        FrmSetup& again = setup.Restart();
        EXPECT_EQ(c.readBack(again.Son()), QString::fromUtf8(c.stored));
        EXPECT_FALSE(Settings.SettingsDirtyFlags.Effect) << "loading is no change of the user's";
    }
}

// The site has no effect settings stored, so what the controls show comes from the defaults alone.
TEST(SoundSettings, WithoutEffectSectionsTheControlsShowTheDefaults) {
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    const SoundSettings& sound = dialog.Son();

    EXPECT_EQ(sound.CheckEffectActif(0), 0);
    EXPECT_EQ(sound.CheckEffectActif(1), 0);
    EXPECT_EQ(sound.CheckEffetCutDebut(), 0);
    EXPECT_EQ(sound.CheckEffetCutFin(), 0);
    // Index 0 is the threshold kept under SeuildB and index 1 the duration kept under SeuilDuree.
    // Both are text fields, hence the comparison with strings.
    EXPECT_EQ(sound.TexteEffetCutSeuil(0), QStringLiteral("-50"));
    EXPECT_EQ(sound.TexteEffetCutSeuil(1), QStringLiteral("100"));
    EXPECT_EQ(sound.OptionEffetTrim(), 0);
    EXPECT_EQ(sound.OptionEffetNormalise(), 0);
    EXPECT_EQ(sound.SliderEffetNormalisation(0), 0);
    EXPECT_EQ(sound.SliderEffetNormalisation(1), 0);
    EXPECT_EQ(sound.TexteEffetNormalisationMax(), QStringLiteral("8"));
    EXPECT_EQ(sound.TexteTailleBuffer(), QStringLiteral("500"));
    EXPECT_EQ(sound.SliderAnalogLevelOut(), 0);
    EXPECT_EQ(sound.SliderDigitalLevelOut(), 0);
    // Filling the controls with defaults must not count as a change made by the user.
    EXPECT_FALSE(Settings.SettingsDirtyFlags.Effect);
}

// One stored line is tried per case, followed by a good ValeurMax. Three things are checked: what
// the control ends up showing, whether the refusal was logged, and that the load reached the last
// key.
TEST(SoundSettings, AStoredValueTheControlRefusesIsReportedAndTheNextKeysStillLoad) {
    struct Case {
        const char* name;
        const char* section;
        const char* line;
        std::function<int(const SoundSettings&)> read;
        // What the control shows after the load, which for a refused value is what it held before
        // and not the value stored.
        int expected;
        bool reported;
    };
    // Refused and reported are not the same as unreadable: Active=3 is a number outside the box's
    // states and is logged, while Fin=oui simply reads as 0 with no report. Fractions are rounded
    // with halves going to the even neighbour, so 3.5 gives 4 and 2.5 gives 2. Nature=-1 is
    // reported although the mode then reads -1.
    const Case cases[] = {
        {"second silence kind", "Effet_Cut", "Silence=1",
         [](const SoundSettings& s) { return s.OptionEffetTrim(); }, 1, false},
        {"silence kind that does not exist", "Effet_Cut", "Silence=7",
         [](const SoundSettings& s) { return s.OptionEffetTrim(); }, 0, true},
        {"desired level below its range", "Effet_Normalisation", "ValeurDesiree=-55",
         [](const SoundSettings& s) { return s.SliderEffetNormalisation(0); }, 0, true},
        {"fixed gain rounded up", "Effet_Normalisation", "ValeurFixe=3.5",
         [](const SoundSettings& s) { return s.SliderEffetNormalisation(1); }, 4, false},
        {"fixed gain, half to even", "Effet_Normalisation", "ValeurFixe=2.5",
         [](const SoundSettings& s) { return s.SliderEffetNormalisation(1); }, 2, false},
        {"box value beyond grey", "Effet_Cut", "Active=3",
         [](const SoundSettings& s) { return s.CheckEffectActif(0); }, 0, true},
        {"box value that is no number", "Effet_Cut", "Fin=oui",
         [](const SoundSettings& s) { return s.CheckEffetCutFin(); }, 0, false},
        {"normalisation mode that does not exist", "Effet_Normalisation", "Nature=-1",
         [](const SoundSettings& s) { return s.OptionEffetNormalise(); }, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun setup;
        // The largest gain is the last key loaded: it shows that the load went on.
        QString text =
            QStringLiteral("[%1]\n%2\n").arg(QLatin1String(c.section), QLatin1String(c.line));
        // ValeurMax belongs to Effet_Normalisation, so the header is added unless the case has
        // already opened that section. Silence=7 therefore gives two sections, while Nature=-1
        // gives one section holding both keys and no repeated header.
        if (!text.startsWith(QStringLiteral("[Effet_Normalisation]"))) {
            text += QStringLiteral("[Effet_Normalisation]\n");
        }
        text += QStringLiteral("ValeurMax=9\n");
        // The file has to be in place before Load, which is what reads it.
        WriteSiteIni(setup, SetupRun::SettingsFile(), text);
        FrmSetup& dialog = setup.Load();

        EXPECT_EQ(c.read(dialog.Son()), c.expected);
        EXPECT_EQ(dialog.Son().TexteEffetNormalisationMax(), QStringLiteral("9"));
        // The count is exact: a refused value leaves one error line, and an accepted or rounded
        // one leaves none.
        EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Source:FrmSetup:InitSettingsConvert")).size(),
                  c.reported ? 1 : 0);
        EXPECT_FALSE(Settings.SettingsDirtyFlags.Effect);
    }
}

// PATH pointed at one folder for the time of a test, then given back.
class PathFolder {
public:
    // The old value is saved in the initialiser list, before the body overwrites the variable.
    // encodeName turns the folder into the bytes the file system uses for names.
    explicit PathFolder(const QString& folder) : previous_(qgetenv("PATH")) {
        qputenv("PATH", QFile::encodeName(folder));
    }
    // Being in the destructor, the restore also happens when a failed ASSERT leaves the test
    // early, so later tests in the process find the former PATH.
    ~PathFolder() { qputenv("PATH", previous_); }
    // A copy would put PATH back a second time, at the end of its own life, so copying is ruled
    // out.
    PathFolder(const PathFolder&) = delete;
    PathFolder& operator=(const PathFolder&) = delete;

private:
    QByteArray previous_;
};

// The effects can be edited only where the converter that applies them is installed.
TEST(SoundSettings, TheConverterIsLookedForOnThePathAndOnlyItOpensTheEffectPanels) {
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "with ffmpeg" : "without ffmpeg");
        SetupRun setup;
        const QString bin = setup.run.site.Root() + QStringLiteral("/bin");
        // The folder is made in both rounds, so the only difference between them is whether the
        // program is in it.
        ASSERT_TRUE(QDir().mkpath(bin));
        const QString program = bin + QStringLiteral("/ffmpeg");
        if (installed) {
            // A script that does nothing and succeeds is enough here, as the test looks at the
            // search for the converter and not at a conversion.
            ASSERT_TRUE(WriteStandIn(program, "#!/bin/sh\nexit 0\n"));
        }
        // Must come before Load, during which the search is made. PATH then holds this one folder,
        // so an ffmpeg installed on the machine running the test cannot be found by mistake.
        PathFolder path(bin);
        FrmSetup& dialog = setup.Load();

        const QStringList found =
            setup.LogLinesWith(QStringLiteral("Convert: Converter found: ") + program);
        const QStringList missing = setup.LogLinesWith(QStringLiteral("Convert: No converter"));
        EXPECT_EQ(found.size(), installed ? 1 : 0);
        EXPECT_EQ(missing.size(), installed ? 0 : 1);
        // Nothing to ask at start-up, and the effect settings are left as loaded.
        EXPECT_TRUE(setup.boxes.isEmpty());
        EXPECT_EQ(dialog.Son().CheckEffectActif(0), 0);
        EXPECT_FALSE(Settings.SettingsDirtyFlags.Effect);
        for (const char* name : {"MyFrameSon_13", "MyFrameSon_14"}) {
            const auto* panel = dialog.findChild<QGroupBox*>(QLatin1String(name));
            ASSERT_NE(panel, nullptr) << name;
            EXPECT_EQ(panel->isEnabled(), installed) << name;
            // Children are checked one by one because enabling a Qt group box does not enable a
            // child that was disabled by itself. findChildren also goes down into nested widgets.
            for (const QWidget* control : panel->findChildren<QWidget*>()) {
                EXPECT_EQ(control->isEnabled(), installed) << control->objectName().toStdString();
            }
        }
    }
}

// The stored nature and the user's choice are the same in each case; what varies is the card. With
// the card off, neither may reach the settings or open the output.
TEST(SoundSettings, TheOutputNatureCountsOnlyWhileTheSoundCardIsActive) {
    struct Case {
        const char* name;
        int soundCard;
        int nature;
        int16_t expectedNature;
        bool directXLogged;
    };
    const Case cases[] = {
        {"DirectX with the card", 1, 1, 1, true},
        {"PCXTools with the card", 1, 2, 2, false},
        {"none with the card", 1, 0, 0, false},
        {"DirectX without the card", 0, 1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun setup;
        WriteSiteIni(setup, SetupRun::SettingsFile(),
                     QStringLiteral("[SoundCard]\nActive=%1\n[General_Out]\nPipe_00_Nature=%2\n")
                         .arg(c.soundCard)
                         .arg(c.nature));
        // Settings is global and keeps its value from the case before. -1 is none of the natures
        // written to the file, so finding it again at the end shows that nothing was assigned.
        Settings.OutputPipeNature = -1;
        FrmSetup& dialog = setup.Load();
        // Without the card the stored nature is not read: the user's choice does nothing either.
        dialog.SetComboNatureTrancheOut(c.nature);

        EXPECT_EQ(Settings.OutputPipeNature, c.expectedNature);
        // Load and the choice above both name the same nature, yet the line is expected once, not
        // twice.
        EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Pipe Nature: Set to DirectX")).size(),
                  c.directXLogged ? 1 : 0);
        // Choosing DirectX opens the output on the player's devices.
        EXPECT_EQ(dialog.ComboPeripheriqueOut()->count() > 0, c.directXLogged);
        EXPECT_EQ(Sound.OutputPipeTable[0].Initialised, c.directXLogged);
    }
}

TEST(SoundSettings, TheOutputOpensOnTheSavedDeviceAndTheDeviceChosenIsSaved) {
    SetupRun setup;
    WriteSiteIni(setup, SetupRun::SettingsFile(),
                 QStringLiteral("[SoundCard]\nActive=1\n[General_Out]\nPipe_00_Nature=1\n"
                                "[DirectX_Player_00]\nDevice=7\n"));
    FrmSetup& dialog = setup.Load();
    QComboBox* devices = dialog.ComboPeripheriqueOut();
    // With an empty list the next check would compare -1 with -1 and pass without showing
    // anything, so the test stops here instead.
    ASSERT_GT(devices->count(), 0);
    // Beyond the list: the last device.
    EXPECT_EQ(devices->currentIndex(), devices->count() - 1);
    EXPECT_EQ(Sound.OutputPipeTable[0].Device, devices->count() - 1);
    EXPECT_TRUE(Sound.OutputPipeTable[0].Initialised);
    EXPECT_EQ(devices->itemData(0).toInt(), 0);

    // Moving the analog level applies the pipe's level again.
    dialog.Son().SetSliderAnalogLevelOut(-20);
    // The count covers the whole run: one line from the opening of the output and one from the
    // move.
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Analog  Level set to 0")).size(), 2);

    // The change of device is made on the list itself, and the open pipe must follow it at once,
    // before anything is saved.
    devices->setCurrentIndex(0);
    EXPECT_EQ(Sound.OutputPipeTable[0].Device, 0);
    // No save button is pressed: the answer Yes on closing is what gets the choice written. The
    // file started with Device=7, so the 0 read below can only come from that save.
    setup.Unload(MsgBox::Answer::Yes);
    EXPECT_EQ(Lib_Systeme::LectureIni(SetupRun::SettingsFile(), QStringLiteral("DirectX_Player_00"),
                                      QStringLiteral("Device"), {}),
              QStringLiteral("0"));
}

}  // namespace
