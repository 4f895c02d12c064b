// The base's music labels: the computer's copy refreshed from the base's "QZ_MUS.ini" at every
// start, the names read into the hidden boxes with their two numberings, and the defaults when
// no file exists.
#include "options/music_labels.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "options/frm_setup.h"
#include "state/settings_state.h"
#include "support/setup_fixture.h"

namespace {

// Loads the options dialog with the label file present in the base's folder, in the computer's
// folder, or in neither, and checks the names and switches that result. Each test writes its files
// before Load, because the load does both the copying and the reading. The expected values also
// pin how the number in a key maps to a box index, which differs between the sub-categories and
// the other groups.
const QString kBaseCopy = SetupRun::kConfigFolder + QStringLiteral("QZ_MUS.ini");
const QString kLocalCopy = SetupRun::kLocalIniFolder + QStringLiteral("QZ_MUS.ini");

TEST(MusicLabels, WithoutAnyFileEveryBoxHasItsDefault) {
    SetupRun setup;
    const MusicLabels& labels = setup.Load().MusLabels();
    EXPECT_EQ(labels.TexteMusFCN(0), QStringLiteral("Fréquence"));
    EXPECT_EQ(labels.TexteMusFCN(1), QStringLiteral("Climat"));
    EXPECT_EQ(labels.TexteMusFCN(2), QStringLiteral("Nature"));
    for (const MusicLabels::Group group :
         {MusicLabels::Colour, MusicLabels::Power, MusicLabels::Style, MusicLabels::Type,
          MusicLabels::Tempo}) {
        ASSERT_EQ(labels.Count(group), 5);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(labels.Name(group, i), QString()) << group;
    }
    ASSERT_EQ(labels.Count(MusicLabels::SubCategory), 9);
    for (int i = 0; i < 9; ++i) {
        // The default text counts from one, so box 0 reads "Sous Catégorie 1", although the keys
        // in the file count these boxes from zero.
        EXPECT_EQ(labels.TexteMusSSCat(i), QStringLiteral("Sous Catégorie %1").arg(i + 1));
    }
    EXPECT_EQ(labels.CheckMusDivers(0), 1);
    EXPECT_EQ(labels.CheckMusTabVisible(21), 1);
    // With no base file to copy, the load must not create a local one.
    EXPECT_FALSE(QFileInfo::exists(setup.run.site.Native(kLocalCopy)));
}

TEST(MusicLabels, TheBasesCopyReplacesTheComputersAndGivesTheNames) {
    SetupRun setup;
    // "Old" must not survive: if the local file were read before being refreshed, box 0 would show
    // it instead of "Rouge".
    WriteSiteIni(setup, kLocalCopy, QStringLiteral("[Mus_Couleur]\nCouleur_01=Old\n"));
    WriteSiteIni(setup, kBaseCopy,
                 QStringLiteral("[Mus_Lib_Divers]\nLib_01=Rythme\nLib_03=\n"
                                "[Mus_Couleur]\nCouleur_00=Ignored\nCouleur_01=Rouge\n"
                                "Couleur_05=Noir\n"
                                "[Mus_Tempo]\nTempo_03=Moyen\n"
                                "[Mus_SSCategorie]\nSSCategorie_01=Un\nSSCategorie_08=Huit\n"
                                "SSCategorie_09=Ignored\n"
                                "[Mus_Divers]\nValeur_00=0\n"));
    const MusicLabels& labels = setup.Load().MusLabels();
    // The local file is replaced whole, byte for byte, not merged key by key.
    EXPECT_EQ(ReadBytes(setup.run.site.Native(kLocalCopy)),
              ReadBytes(setup.run.site.Native(kBaseCopy)));
    EXPECT_EQ(labels.TexteMusFCN(0), QStringLiteral("Rythme"));
    // A missing key and an empty one differ: Lib_02 is absent and keeps its default, while Lib_03
    // is present without a value and blanks the name.
    EXPECT_EQ(labels.TexteMusFCN(1), QStringLiteral("Climat"));
    EXPECT_EQ(labels.TexteMusFCN(2), QString());
    // Colour keys count from one: Couleur_01 fills box 0, Couleur_05 fills box 4, and Couleur_00
    // has no box.
    EXPECT_EQ(labels.TexteMusCouleur(0), QStringLiteral("Rouge"));
    EXPECT_EQ(labels.TexteMusCouleur(4), QStringLiteral("Noir"));
    EXPECT_EQ(labels.TexteMusTempo(2), QStringLiteral("Moyen"));
    // The copy that layers below the options dialog read.
    EXPECT_EQ(Settings.MusicValueNames[0][4], QStringLiteral("Noir"));
    // The first index is the group, 0 for colours and 4 for tempos; the second is the box, so
    // Tempo_03 is at [4][2].
    EXPECT_EQ(Settings.MusicValueNames[4][2], QStringLiteral("Moyen"));
    // Sub-category keys equal the box index. SSCategorie_00 is absent, so box 0 keeps its default,
    // and SSCategorie_09 falls past the last box, 8.
    EXPECT_EQ(labels.TexteMusSSCat(0), QStringLiteral("Sous Catégorie 1"));
    EXPECT_EQ(labels.TexteMusSSCat(1), QStringLiteral("Un"));
    EXPECT_EQ(labels.TexteMusSSCat(8), QStringLiteral("Huit"));
    // The default is 1, so a 0 here can only come from the file.
    EXPECT_EQ(labels.CheckMusDivers(0), 0);
}

TEST(MusicLabels, WithoutTheBasesCopyTheComputersCopyIsUsed) {
    SetupRun setup;
    WriteSiteIni(setup, kLocalCopy, QStringLiteral("[Mus_Style]\nStyle_02=Rock\n"));
    EXPECT_EQ(setup.Load().MusLabels().TexteMusStyle(1), QStringLiteral("Rock"));
}

TEST(MusicLabels, ASwitchValueTheBoxRefusesIsReportedAndTheRestIsStillRead) {
    SetupRun setup;
    WriteSiteIni(
        setup, kBaseCopy,
        QStringLiteral("[Mus_Divers]\nValeur_00=7\n[Mus_SSCategorie]\nSSCategorie_00=Z\n"));
    const MusicLabels& labels = setup.Load().MusLabels();
    // The refused 7 leaves the switch at its default.
    EXPECT_EQ(labels.CheckMusDivers(0), 1);
    // This name is read from the same file as the refused switch, which shows that the error does
    // not end the load.
    EXPECT_EQ(labels.TexteMusSSCat(0), QStringLiteral("Z"));
    const QStringList reports = setup.LogLinesWith(QStringLiteral("FrmSetup:InitGeneralMus"));
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_TRUE(reports.join(u'\n').contains(
        QStringLiteral("Invalid property value: 7 (CheckMusDivers_0)")))
        << reports.join(u'\n').toStdString();
}

}  // namespace
