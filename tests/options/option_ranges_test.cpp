// Values the options dialog cannot use: refused where they are typed with a French message, the
// box taking back the value it held, and never stored; a value put into a box another way is put
// back at the save, or before the sound output takes it. A number of days that is not a number
// never reaches the purge, whether it comes from the box or from the settings file.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <functional>

#include "options/frm_setup.h"
#include "options/sound_settings.h"
#include "options/udp_pages.h"
#include "options/work_folders.h"
#include "platform/paths/path_mapper.h"
#include "support/setup_fixture.h"
#include "support/site_run.h"

namespace {

struct BoxCase {
    const char* name;
    std::function<QLineEdit*(FrmSetup&)> box;
    const char* section;  // null: the box is not stored
    const char* key;
    const char* refused;   // typed, then refused
    const char* accepted;  // typed, then kept and stored
    const char* asked;     // what the message asks for
};

QLineEdit* Named(FrmSetup& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

const BoxCase kBoxes[] = {
    {"start delay below its range",
     [](FrmSetup& d) { return Named(d, "TexteRebootTemporisation"); }, "Windows", "RebootTempo",
     "-5", "20000", "un nombre entier de millisecondes de 1000 à 120000"},
    {"days that are no number", [](FrmSetup& d) { return Named(d, "TexteNbJoursHistorique"); },
     "Historique", "NbJours", "abc", "45", "un nombre entier de jours de 10 à 9999"},
    {"a receive port beyond any port", [](FrmSetup& d) { return d.Reseau().TexteUDPPortSource(8); },
     "UDP_IN", "Port_8", "99999", "9618", "un numéro de port de 1 à 65535"},
    {"a send port of 0", [](FrmSetup& d) { return d.Reseau().TexteUDPPortCible(2); }, "UDP_OUT",
     "Port_2", "0", "9700", "un numéro de port de 1 à 65535"},
    {"a second send port below 0", [](FrmSetup& d) { return d.Reseau().TexteUDPPortBCible(2); },
     "UDP_OUT", "PortB_2", "-7", "0", "ou 0 s'il n'y a pas de second port"},
    {"a buffer length that is no number", [](FrmSetup& d) { return Named(d, "TexteTailleBuffer"); },
     nullptr, nullptr, "abc", "1000", "un nombre entier de millisecondes de 100 à 5000"},
    {"no buffered log line", [](FrmSetup& d) { return Named(d, "TexteLogNbMaxlignes"); }, nullptr,
     nullptr, "0", "200", "un nombre entier de lignes de 1 à 10000"},
    {"a silence threshold that takes in every sound",
     [](FrmSetup& d) { return Named(d, "TexteEffetCutSeuil_0"); }, "Effet_Cut", "SeuildB", "0",
     "-60", "un nombre entier de dB de -120 à -1"},
    // The converter would read it as -42.
    {"a silence threshold with a decimal comma",
     [](FrmSetup& d) { return Named(d, "TexteEffetCutSeuil_0"); }, "Effet_Cut", "SeuildB", "-42,5",
     "-42", "un nombre entier de dB de -120 à -1"},
    {"a silence duration that is no number",
     [](FrmSetup& d) { return Named(d, "TexteEffetCutSeuil_1"); }, "Effet_Cut", "SeuilDuree", "abc",
     "250", "un nombre entier de millisecondes de 1 à 60000"},
    {"a largest gain beyond any use",
     [](FrmSetup& d) { return Named(d, "TexteEffetNormalisationMax"); }, "Effet_Normalisation",
     "ValeurMax", "999", "12", "un nombre entier de dB de 0 à 40"},
};

// Types text into the box and leaves it, as the user does.
void Type(QLineEdit* box, const QString& text) {
    box->setText(text);
    emit box->editingFinished();
}

TEST(OptionRanges, AValueOutOfItsRangeIsRefusedWhereItIsTypedAndNeverStored) {
    for (const BoxCase& c : kBoxes) {
        SCOPED_TRACE(c.name);
        SetupRun setup;
        FrmSetup& dialog = setup.Load();
        QLineEdit* box = c.box(dialog);
        ASSERT_NE(box, nullptr);
        const QString loaded = box->text();
        const QString refused = QString::fromLatin1(c.refused);

        Type(box, refused);
        EXPECT_EQ(box->text(), loaded) << "the box takes back what it held";
        ASSERT_EQ(setup.boxes.size(), 1);
        const QString text = setup.boxes[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral(" : la valeur « ") + refused +
                                  QStringLiteral(" » est refusée.")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.asked))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("La valeur précédente, « ") + loaded +
                                  QStringLiteral(" », est gardée.")));

        Type(box, QString::fromLatin1(c.accepted));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.accepted));
        EXPECT_EQ(setup.boxes.size(), 1) << "a value in range says nothing";
        if (c.section == nullptr) continue;
        dialog.CommandSave_Click();
        EXPECT_EQ(IniValue(SetupRun::SettingsFile(), QString::fromLatin1(c.section),
                           QString::fromLatin1(c.key)),
                  QString::fromLatin1(c.accepted));

        // Put in without being typed: the save puts the last accepted value back.
        box->setText(refused);
        dialog.CommandSave_Click();
        EXPECT_EQ(box->text(), QString::fromLatin1(c.accepted));
        EXPECT_EQ(setup.boxes.size(), 2);
        EXPECT_EQ(IniValue(SetupRun::SettingsFile(), QString::fromLatin1(c.section),
                           QString::fromLatin1(c.key)),
                  QString::fromLatin1(c.accepted));
    }
}

// The buffer length reaches the player when the output opens: one put into the box without being
// typed is put back first, and the player gets the last length accepted.
TEST(OptionRanges, ABufferLengthOutOfRangeNeverReachesThePlayer) {
    SetupRun setup;
    WriteSiteIni(setup, SetupRun::SettingsFile(),
                 QStringLiteral("[SoundCard]\nActive=1\n[General_Out]\nPipe_00_Nature=1\n"));
    FrmSetup& dialog = setup.Load();
    const QString set = QStringLiteral("Buffer Length set to ");
    ASSERT_EQ(setup.LogLinesWith(set + QStringLiteral("500 ms")).size(), 1);
    dialog.Son().SetTexteTailleBuffer(QStringLiteral("abc"));
    dialog.SetComboNatureTrancheOut(0);
    dialog.SetComboNatureTrancheOut(1);
    EXPECT_EQ(setup.LogLinesWith(set + QStringLiteral("500 ms")).size(), 2);
    EXPECT_TRUE(setup.LogLinesWith(set + QStringLiteral("abc")).isEmpty());
    ASSERT_EQ(setup.boxes.size(), 1);
    EXPECT_TRUE(setup.boxes[0].text.startsWith(
        QStringLiteral("Taille du buffer : la valeur « abc » est refusée.")));
    EXPECT_EQ(dialog.Son().TexteTailleBuffer(), u"500");
}

// What the file already holds stands until another value is typed: a refusal never changes it.
TEST(OptionRanges, AStoredValueOutOfRangeIsWhatARefusalGoesBackTo) {
    SetupRun setup;
    WriteSiteIni(setup, SetupRun::SettingsFile(), QStringLiteral("[Windows]\nRebootTempo=500\n"));
    FrmSetup& dialog = setup.Load();
    QLineEdit* box = Named(dialog, "TexteRebootTemporisation");
    EXPECT_EQ(box->text(), u"500");
    Type(box, QStringLiteral("-5"));
    EXPECT_EQ(box->text(), u"500");
    EXPECT_EQ(setup.boxes.size(), 1);
    Type(box, QStringLiteral("500"));
    EXPECT_EQ(setup.boxes.size(), 1);
}

// Days that are not a number: from the file, the box shows the default; in the box, the purge
// deletes nothing and says why.
TEST(OptionRanges, DaysThatAreNotANumberNeverReachThePurge) {
    SetupRun setup;
    WriteSiteIni(setup, SetupRun::SettingsFile(), QStringLiteral("[Historique]\nNbJours=abc\n"));
    FrmSetup& dialog = setup.Load();
    EXPECT_EQ(dialog.TexteNbJoursHistorique(), u"30");
    EXPECT_EQ(
        setup
            .LogLinesWith(QStringLiteral("Settings: [Historique] NbJours=\"abc\" is not a number: "
                                         "the default 30 is used"))
            .size(),
        1);

    const QString old = Paths::ToNative(dialog.TexteDossier(0) + QStringLiteral("old.xml"));
    WriteBytes(old, "<old/>");
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-20),
                                 QFileDevice::FileModificationTime));
    file.close();
    dialog.SetTexteNbJoursHistorique(QStringLiteral("abc"));
    dialog.Dossiers().Timer60s_Timer();
    EXPECT_TRUE(QFile::exists(old)) << "nothing purged";
    EXPECT_EQ(setup
                  .LogLinesWith(QStringLiteral("Purge: the number of days \"abc\" is not a number: "
                                               "nothing purged today"))
                  .size(),
              1);
}

}  // namespace
