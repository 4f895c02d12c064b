// A settings file edited by hand while the program runs: a save of another setting of the same
// group ("Enregistrer", or the quit's question answered Yes) leaves the hand edit as it was typed,
// and the log and a box say which settings were kept and that they take effect at the next start;
// a setting the user changed in the program too takes the program's value, and that is said as
// well. Each change is told once.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>

#include "options/frm_setup.h"
#include "options/podcast_settings.h"
#include "options/sound_settings.h"
#include "options/udp_pages.h"
#include "platform/paths/path_mapper.h"
#include "state/settings_state.h"
#include "support/setup_fixture.h"
#include "support/site_run.h"

namespace {

QString SettingsFile() {
    return SetupRun::SettingsFile();
}

QString ProgramFile() {
    return SetupRun::ProgramFile();
}

// What the files hold before the program reads them.
const QByteArray kSettingsBytes =
    "[UDP_IN]\r\nIP_7=127.0.0.1\r\nPort_7=9607\r\nActif_7=0\r\n[UDP_OUT]\r\nIP_3=\r\n"
    "[Podcast]\r\nDossier=C:\\Podcast\\\r\n[Historique]\r\nNbJours=30\r\n"
    "[Effet_Cut]\r\nSeuildB=-50\r\n[Effet_Normalisation]\r\nActive=0\r\n";
const QByteArray kProgramBytes = "[Radio]\r\nNom=Radio Nord\r\nProprietaire=Nord SA\r\n";

// A hand edit as an editor makes it: the file written again with one line changed (or gone).
void EditLine(const QString& windowsFile, const QByteArray& line, const QByteArray& edited) {
    const QString native = Paths::ToNative(windowsFile);
    QByteArray bytes = ReadBytes(native);
    ASSERT_TRUE(bytes.contains(line + "\r\n")) << bytes.toStdString();
    bytes.replace(line + "\r\n", edited.isEmpty() ? QByteArray() : edited + "\r\n");
    WriteBytes(native, bytes);
}

struct Case {
    const char* name;
    std::function<QString()> file;
    const char* section;
    const char* key;
    QByteArray line;    // as the file holds it at the load
    QByteArray edited;  // as the hand edit leaves it; empty: the line is taken out
    // Another setting of the same group changed in the program, so that the group is saved, and
    // where it goes.
    std::function<void(FrmSetup&)> change;
    const char* changedSection;
    const char* changedKey;
    const char* changedValue;
    // The hand-edited setting as the program shows it.
    std::function<QString(const FrmSetup&)> shown;
};

const Case kCases[] = {
    {"a receive row's port, beside a send row's address", &SettingsFile, "UDP_IN", "Port_7",
     "Port_7=9607", "Port_7=9617",
     [](FrmSetup& d) { d.Reseau().TexteUDPIPCible(3)->setText(QStringLiteral("127.0.0.1")); },
     "UDP_OUT", "IP_3", "127.0.0.1",
     [](const FrmSetup& d) { return d.Reseau().TexteUDPPortSource(7)->text(); }},
    {"the podcast work folder, beside the history days", &SettingsFile, "Podcast", "Dossier",
     "Dossier=C:\\Podcast\\", "Dossier=D:\\Edited\\",
     [](FrmSetup& d) { d.SetTexteNbJoursHistorique(QStringLiteral("45")); }, "Historique",
     "NbJours", "45", [](const FrmSetup& d) { return d.TexteDossier(2); }},
    {"a silence threshold, beside the normalisation", &SettingsFile, "Effet_Cut", "SeuildB",
     "SeuildB=-50", "SeuildB=-60", [](FrmSetup& d) { d.Son().SetCheckEffectActif(1, 1); },
     "Effet_Normalisation", "Active", "1",
     [](const FrmSetup& d) { return d.Son().TexteEffetCutSeuil(0); }},
    {"the radio's name in the base's file, beside its owner", &ProgramFile, "Radio", "Nom",
     "Nom=Radio Nord", "Nom=Radio Sud",
     [](FrmSetup& d) { d.Podcast().SetTexteProprietaireRadio(QStringLiteral("Sud SA")); }, "Radio",
     "Proprietaire", "Sud SA", [](const FrmSetup& d) { return d.Podcast().TexteNomRadio(); }},
    {"a receive row's port taken out of the file", &SettingsFile, "UDP_IN", "Port_7", "Port_7=9607",
     "", [](FrmSetup& d) { d.Reseau().TexteUDPIPCible(3)->setText(QStringLiteral("127.0.0.1")); },
     "UDP_OUT", "IP_3", "127.0.0.1",
     [](const FrmSetup& d) { return d.Reseau().TexteUDPPortSource(7)->text(); }},
};

QString Name(const Case& c) {
    return u'[' + QLatin1String(c.section) + QStringLiteral("] ") + QLatin1String(c.key);
}

QString KeptLine(const QString& file) {
    return QStringLiteral("Options: Save: ") + file +
           QStringLiteral(
               ": changed in the file since the program read it, and not in the program: kept as "
               "the file has them, they take effect at the next start: ");
}

TEST(HandEdits, AHandEditMadeWhileTheProgramRunsIsKeptAndTold) {
    for (const Case& c : kCases) {
        for (const bool atQuit : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (atQuit ? ", saved at the quit" : ", saved"));
            SetupRun setup;
            WriteBytes(setup.run.site.Native(SettingsFile()), kSettingsBytes);
            WriteBytes(setup.run.site.Native(ProgramFile()), kProgramBytes);
            FrmSetup& dialog = setup.Load();
            const QString file = c.file();
            const QString loaded = c.shown(dialog);

            EditLine(file, c.line, c.edited);
            c.change(dialog);
            if (atQuit) {
                setup.Unload(MsgBox::Answer::Yes);
            } else {
                dialog.CommandSave_Click();
            }

            const QByteArray after = ReadBytes(Paths::ToNative(file));
            if (c.edited.isEmpty()) {
                EXPECT_FALSE(after.contains(c.line)) << after.toStdString();
            } else {
                EXPECT_TRUE(after.contains("\r\n" + c.edited + "\r\n")) << after.toStdString();
            }
            EXPECT_EQ(IniValue(file, QLatin1String(c.changedSection), QLatin1String(c.changedKey)),
                      QLatin1String(c.changedValue));
            const QString named =
                file + QStringLiteral(" : ") + Name(c) +
                (c.edited.isEmpty() ? QStringLiteral(" (ôté du fichier)") : QString());
            const qsizetype told = atQuit ? 1 : 0;
            ASSERT_EQ(setup.boxes.size(), told + 1);
            if (atQuit) {
                EXPECT_EQ(setup.boxes[0].text,
                          QStringLiteral("Voulez-vous enregistrer les options ?"));
            }
            const QString text = setup.boxes[told].text;
            EXPECT_TRUE(text.startsWith(QStringLiteral(
                "Ces réglages ont été changés dans leur fichier depuis que le programme l'a lu : "
                "ils gardent la valeur du fichier, qui prendra effet au prochain démarrage du "
                "programme")))
                << text.toStdString();
            EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n") + named)) << text.toStdString();
            const QStringList logged = setup.LogLinesWith(KeptLine(file));
            ASSERT_EQ(logged.size(), 1);
            EXPECT_TRUE(logged[0].endsWith(
                KeptLine(file) + Name(c) +
                (c.edited.isEmpty() ? QStringLiteral(" (removed from the file)") : QString())))
                << logged[0].toStdString();
            if (atQuit) continue;

            // Until the next start the program goes on with what it read; a new save of the
            // group says nothing more of it.
            EXPECT_EQ(c.shown(dialog), loaded);
            c.change(dialog);
            Settings.SettingsDirtyFlags = {true, true, true, true, true};
            dialog.CommandSave_Click();
            EXPECT_EQ(setup.boxes.size(), 1);
            const QByteArray again = ReadBytes(Paths::ToNative(file));
            EXPECT_EQ(again.contains("\r\n" + (c.edited.isEmpty() ? c.line : c.edited) + "\r\n"),
                      !c.edited.isEmpty())
                << again.toStdString();
            // The next start takes the hand edit.
            const FrmSetup& restarted = setup.Restart();
            if (!c.edited.isEmpty()) {
                EXPECT_EQ(c.shown(restarted),
                          QString::fromLatin1(c.edited.mid(c.edited.indexOf('=') + 1)));
            }
        }
    }
}

// The user changed the setting that was edited by hand: the program's value is saved, and said.
TEST(HandEdits, ASettingChangedInTheFileAndInTheProgramTakesTheProgramsValueAndSaysSo) {
    SetupRun setup;
    WriteBytes(setup.run.site.Native(SettingsFile()), kSettingsBytes);
    FrmSetup& dialog = setup.Load();
    EditLine(SettingsFile(), "Port_7=9607", "Port_7=9617");
    dialog.Reseau().TexteUDPPortSource(7)->setText(QStringLiteral("9627"));
    dialog.CommandSave_Click();

    EXPECT_EQ(IniValue(SettingsFile(), QStringLiteral("UDP_IN"), QStringLiteral("Port_7")),
              QStringLiteral("9627"));
    ASSERT_EQ(setup.boxes.size(), 1);
    EXPECT_EQ(setup.boxes[0].text,
              QStringLiteral("Ces réglages, changés dans leur fichier depuis que le programme l'a "
                             "lu, l'ont été aussi dans les options : c'est la valeur des options "
                             "qui a été enregistrée.\r\n") +
                  SettingsFile() + QStringLiteral(" : [UDP_IN] Port_7"));
    EXPECT_EQ(setup
                  .LogLinesWith(QStringLiteral("Options: Save: ") + SettingsFile() +
                                QStringLiteral(": changed in the file since the program read it, "
                                               "and in the program too: the program's value was "
                                               "written: [UDP_IN] Port_7"))
                  .size(),
              1);
    // Saved once, the setting is the program's again: a later save has nothing to say of it.
    dialog.Reseau().TexteUDPIPCible(3)->setText(QStringLiteral("127.0.0.1"));
    dialog.CommandSave_Click();
    EXPECT_EQ(setup.boxes.size(), 1);
}

// A group saved with nothing edited by hand writes as it always did and says nothing.
TEST(HandEdits, ASaveWithoutHandEditsSaysNothing) {
    SetupRun setup;
    WriteBytes(setup.run.site.Native(SettingsFile()), kSettingsBytes);
    FrmSetup& dialog = setup.Load();
    dialog.Reseau().TexteUDPPortSource(7)->setText(QStringLiteral("9627"));
    dialog.CommandSave_Click();
    EXPECT_EQ(IniValue(SettingsFile(), QStringLiteral("UDP_IN"), QStringLiteral("Port_7")),
              QStringLiteral("9627"));
    EXPECT_TRUE(setup.boxes.isEmpty());
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("Options: Save: ")).isEmpty());
}

}  // namespace
