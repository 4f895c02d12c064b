// The base-selection dialog: the station list of the base chosen, the answers of "Valider",
// "Quitter", Escape, Enter and the close box, "Valider" with no base listed, the geometry
// under the display factor, the modal show in tests and without a screen, and a picture of it.
#include "dialogs/frm_selectbase.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "core/site_files.h"
#include "core/site_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/look.h"
#include "state/shell_state.h"
#include "state/site_state.h"
#include "support/entry_traces.h"
#include "support/hook_scope.h"
#include "support/site_run.h"

namespace {

const QString kConfig = QStringLiteral("C:\\Prog\\Settings\\KX7_Config.ini");

// A site of three bases; the third base's file describes it in [Base_03] sections, the second's
// in [Base_01] ones.
void WriteThreeBases(const TempSite& site) {
    // The site file gives each base its folder, and the `KX7_Systeme.ini` in that folder describes
    // the base and its stations.
    WriteIni(site, kConfig,
             QStringLiteral("[Site]\nNbBase=3\n[Base_01]\nDossier_Config_Global=D:\\B1\\\n"
                            "[Base_02]\nDossier_Config_Global=D:\\B2\\\n"
                            "[Base_03]\nDossier_Config_Global=D:\\B3\\\n"));
    // No station count is given here, and the dialog then lists one station, "Azur FM".
    WriteIni(site, QStringLiteral("D:\\B1\\KX7_Systeme.ini"),
             QStringLiteral("[Base_01]\nLib=Azur\n[Base_01_Station_01]\nLib=Azur FM\n"));
    // Only the second of two stations has a name, so the first is listed as "Station 1".
    WriteIni(site, QStringLiteral("D:\\B2\\KX7_Systeme.ini"),
             QStringLiteral("[Base_01]\nLib=Deux\nNbStation=2\n[Base_01_Station_02]\nLib=D2\n"));
    // Both sections give a count, 1 and 3. The third base must follow its own [Base_03], which
    // yields three stations, the unnamed second one shown as "Station 2".
    WriteIni(site, QStringLiteral("D:\\B3\\KX7_Systeme.ini"),
             QStringLiteral("[Base_01]\nNbStation=1\n[Base_03]\nLib=Trois\nNbStation=3\n"
                            "[Base_03_Station_01]\nLib=T1\n[Base_03_Station_03]\nLib=T3\n"));
}

QStringList Stations(const FrmSelectBase& dialog) {
    QStringList items;
    for (int i = 0; i < dialog.ComboStation->count(); ++i) {
        items << dialog.ComboStation->itemText(i);
    }
    return items;
}

// The number beside each name counts from 0 while the sections of the files count from 1, so index
// 2 stands for [Base_03].
void AddThreeBases(FrmSelectBase& dialog) {
    dialog.AddBase(QStringLiteral("Azur"), 0);
    dialog.AddBase(QStringLiteral("Deux"), 1);
    dialog.AddBase(QStringLiteral("Trois"), 2);
}

TEST(FrmSelectBase, StationListFollowsTheBaseSelected) {
    struct Case {
        int position;
        QStringList stations;
    };
    const Case cases[] = {
        {0, {"Azur FM"}},
        {1, {"Station 1", "D2"}},
        {2, {"T1", "Station 2", "T3"}},
    };
    for (const Case& c : cases) {
        // A new site for each case, so that folders noted for one base cannot carry over to the
        // next.
        SiteRun run;
        WriteThreeBases(run.site);
        FrmSelectBase dialog;
        AddThreeBases(dialog);
        // A combo box selects its first item as soon as it is added, so for position 0 this
        // changes nothing and the stations come from the adding itself.
        dialog.ComboBase->setCurrentIndex(c.position);
        EXPECT_EQ(Stations(dialog), c.stations) << c.position;
        EXPECT_EQ(dialog.ComboStation->currentIndex(), 0);
        // Choosing a base also notes its folder under the index of the base: position 1 gives
        // `D:\B2\`.
        EXPECT_EQ(Site.BaseConfigFolders[size_t(c.position)],
                  QStringLiteral("D:\\B%1\\").arg(c.position + 1));
    }
}

TEST(FrmSelectBase, ListedBaseKeepsItsNumberWhenOneIsLeftOut) {
    SiteRun run;
    WriteThreeBases(run.site);
    FrmSelectBase dialog;
    dialog.AddBase(QStringLiteral("Azur"), 0);
    // Base index 1 is left out, so from here on the position in the list and the index of the base
    // differ: "Trois" is at position 1 with index 2.
    dialog.AddBase(QStringLiteral("Trois"), 2);
    dialog.ComboBase->setCurrentIndex(1);
    EXPECT_EQ(dialog.BaseIndexAt(1), 2);
    // A position past the end of the list gives -1.
    EXPECT_EQ(dialog.BaseIndexAt(2), -1);
    EXPECT_EQ(Stations(dialog), (QStringList{"T1", "Station 2", "T3"}));
    dialog.CommandFermer_Click(0);
    // `SelectedBase` receives the position in the list, here 1, and not the index of the base.
    // `BaseIndexAt` turns the one into the other.
    EXPECT_EQ(Site.SelectedBase, 1);
}

TEST(FrmSelectBase, StationCountThatIsNoNumberGivesNoStation) {
    SiteRun run;
    WriteIni(run.site, kConfig, QStringLiteral("[Base_01]\nDossier_Config_Global=D:\\B1\\\n"));
    // A count that is present but no number gives no station, unlike a missing count, which gives
    // one.
    WriteIni(run.site, QStringLiteral("D:\\B1\\KX7_Systeme.ini"),
             QStringLiteral("[Base_01]\nNbStation=beaucoup\n"));
    FrmSelectBase dialog;
    dialog.AddBase(QStringLiteral("Azur"), 0);
    // The first base added is selected at once, so the stations have already been read here
    // without any choice being made.
    EXPECT_EQ(dialog.ComboStation->count(), 0);
    dialog.CommandFermer_Click(0);
    EXPECT_EQ(Site.SelectedBase, 0);
    // An empty station list has no current item, hence -1; the base is accepted all the same.
    EXPECT_EQ(Site.SelectedStation, -1);
}

TEST(FrmSelectBase, StationCountAboveTheTableIsCapped) {
    SiteRun run;
    WriteIni(run.site, kConfig, QStringLiteral("[Base_01]\nDossier_Config_Global=D:\\B1\\\n"));
    WriteIni(run.site, QStringLiteral("D:\\B1\\KX7_Systeme.ini"),
             QStringLiteral("[Base_01]\nNbStation=40\n"));
    FrmSelectBase dialog;
    dialog.AddBase(QStringLiteral("Azur"), 0);
    // Of the 40 stations announced, 10 are listed, and the cut is logged once.
    EXPECT_EQ(dialog.ComboStation->count(), 10);
    EXPECT_EQ(run.site.LogLinesWith(QStringLiteral("NbStation 40 above 10")).size(), 1);
}

TEST(FrmSelectBase, AnswersOfTheButtonsKeysAndCloseBox) {
    struct Case {
        const char* name;
        std::function<void(FrmSelectBase&)> act;
        int16_t selectedBase;
        int result;
    };
    // Builds an action that sends the key straight to the dialog, so the result does not depend on
    // which control has the focus. The key is captured by value because the parameter is gone when
    // the action runs.
    auto key = [](int k) {
        return [k](FrmSelectBase& dialog) {
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
            QCoreApplication::sendEvent(&dialog, &press);
        };
    };
    const Case cases[] = {
        {"Valider", [](FrmSelectBase& d) { d.CommandFermer[0]->click(); }, 2, QDialog::Accepted},
        {"Quitter", [](FrmSelectBase& d) { d.CommandFermer[1]->click(); }, -1, QDialog::Rejected},
        {"Enter", key(Qt::Key_Return), 2, QDialog::Accepted},
        {"Escape", key(Qt::Key_Escape), -1, QDialog::Rejected},
        {"close box", [](FrmSelectBase& d) { d.close(); }, -1, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SiteRun run;
        WriteThreeBases(run.site);
        FrmSelectBase dialog;
        AddThreeBases(dialog);
        dialog.ComboBase->setCurrentIndex(2);
        dialog.show();
        // Makes the later check that the dialog has disappeared mean something.
        ASSERT_TRUE(dialog.isVisible());
        // No answer gives 7, so a case that left the selection untouched would be noticed, even
        // where -1 is expected.
        Site.SelectedBase = 7;
        c.act(dialog);
        EXPECT_EQ(Site.SelectedBase, c.selectedBase) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
        if (c.result == QDialog::Accepted) {
            EXPECT_EQ(dialog.result(), c.result) << c.name;
            // The station was never chosen, so the first of the list is returned.
            EXPECT_EQ(Site.SelectedStation, 0) << c.name;
        }
    }
}

// The dialog shows no box of its own: without a base, "Valider" ends the program at once.
TEST(FrmSelectBase, ValiderWithoutABaseLeavesWithoutAWord) {
    SiteRun run;
    QStringList shown;
    // Collects the text of any box and answers it, so that an unexpected one shows up as a failed
    // check.
    BoxAnswererScope answerer([&](const MsgBox::Request& request) {
        shown << request.text;
        return MsgBox::Answer::Ok;
    });
    FrmSelectBase dialog;
    dialog.CommandFermer_Click(0);
    EXPECT_EQ(shown, QStringList());
    // The same value as "Quitter" gives: for the caller, no base to choose is the same as leaving.
    EXPECT_EQ(Site.SelectedBase, -1);
}

TEST(FrmSelectBase, DisplayFactorShrinksTheWindow) {
    struct Case {
        float scale;
        int width;
        int height;
        int comboLeft;
    };
    // 7560 x 5895 twips, 15 twips to a pixel; the list at 2220 twips from the left.
    const Case cases[] = {
        {1.0f, 504, 393, 148},
        {0.0f, 504, 393, 148},
        {1.25f, 403, 314, 118},
    };
    // The factor is global, so it is kept and put back after the cases for the tests that follow.
    const float previous = Shell.DisplayScale;
    for (const Case& c : cases) {
        SiteRun run;
        // Set before the dialog is built, since the sizes are checked straight after construction.
        Shell.DisplayScale = c.scale;
        FrmSelectBase dialog;
        // Sizes are divided by the factor and lose their fraction: 7560 / 15 = 504, and 504 / 1.25
        // = 403.2 gives 403; likewise 393 gives 314 and 148 gives 118. A factor of 0 counts as 1.
        EXPECT_EQ(dialog.width(), c.width) << c.scale;
        EXPECT_EQ(dialog.height(), c.height) << c.scale;
        EXPECT_EQ(dialog.ComboBase->x(), c.comboLeft) << c.scale;
        // The height of the list stays at 21 pixels under every factor tried.
        EXPECT_EQ(dialog.ComboBase->height(), 21) << c.scale;
    }
    Shell.DisplayScale = previous;
}

TEST(FrmSelectBase, DesignTextsAndHiddenStationChoice) {
    SiteRun run;
    FrmSelectBase dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Choix de la base"));
    EXPECT_EQ(dialog.Label[3]->text(), QStringLiteral("Ondivox"));
    EXPECT_EQ(dialog.Label[2]->text(), QStringLiteral("Sélectionnez la base et la station"));
    EXPECT_EQ(dialog.Label[0]->text(), QStringLiteral("Base:"));
    EXPECT_EQ(dialog.CommandFermer[0]->text(), QStringLiteral("Valider"));
    EXPECT_EQ(dialog.CommandFermer[1]->text(), QStringLiteral("Quitter"));
    // Children of a window not yet shown are never visible, so without this the two checks for
    // hidden controls would prove nothing.
    dialog.show();
    EXPECT_FALSE(dialog.Label[1]->isVisible());
    EXPECT_FALSE(dialog.ComboStation->isVisible());
    EXPECT_TRUE(dialog.ComboBase->isVisible());
}

TEST(FrmSelectBase, ModalShowIsAnsweredByTheTestOrByTheDefaultButton) {
    SiteRun run;
    WriteThreeBases(run.site);
    {
        FrmSelectBase dialog;
        AddThreeBases(dialog);
        int calls = 0;
        // The hook takes the place of the user while the modal show runs. It selects a base and
        // then presses "Quitter", so the -1 below shows that leaving overrides the choice. The
        // hook lasts until the end of this block.
        const SelectBaseModalScope modal(FrmSelectBase::OnShowModal, [&](FrmSelectBase& shown) {
            ++calls;
            shown.ComboBase->setCurrentIndex(1);
            shown.CommandFermer_Click(1);
        });
        dialog.ShowModal();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(Site.SelectedBase, -1);
    }
    // Without a screen nobody can answer: the dialog takes its default button.
    FrmSelectBase dialog;
    // A fresh dialog with no hook in place. The selection still holds -1 from the first half, so
    // the 1 at the end can only come from "Valider" being taken by default.
    AddThreeBases(dialog);
    dialog.ComboBase->setCurrentIndex(1);
    dialog.ShowModal();
    EXPECT_EQ(Site.SelectedBase, 1);
}

TEST(FrmSelectBase, HandlersWriteBothEntryTraces) {
    struct Case {
        const char* label;
        std::function<void(FrmSelectBase&)> call;
    };
    // The first action is empty because building the dialog already runs `Form_Load`. The second
    // only adds a base: that selects it, which runs `ComboBase_Click`. The last shows the dialog
    // first, so that the close acts on an open window.
    const Case cases[] = {
        {"FrmSelectBase:Form_Load", [](FrmSelectBase&) {}},
        {"FrmSelectBase:ComboBase_Click",
         [](FrmSelectBase& d) { d.AddBase(QStringLiteral("Azur"), 0); }},
        {"FrmSelectBase:CommandFermer_Click", [](FrmSelectBase& d) { d.CommandFermer_Click(1); }},
        {"FrmSelectBase:Form_QueryUnload",
         [](FrmSelectBase& d) {
             d.show();
             d.close();
         }},
    };
    SiteRun run;
    for (const Case& c : cases) {
        const Traces traces = TracesOf(QString::fromLatin1(c.label), [&] {
            // Built inside the traced call, so that what the constructor writes is caught as well.
            FrmSelectBase dialog;
            c.call(dialog);
        });
        EXPECT_TRUE(traces.log) << c.label;
        EXPECT_TRUE(traces.screen) << c.label;
    }
}

TEST(FrmSelectBase, PictureOfTheDialog) {
    SiteRun run;
    WriteThreeBases(run.site);
    FrmSelectBase dialog;
    AddThreeBases(dialog);
    dialog.ComboBase->setCurrentIndex(1);
    dialog.show();
    const QImage picture = dialog.grab().toImage();
    // Compared with the dialog's own size and not with fixed numbers, so the display factor does
    // not matter, but the display ratio must be 1.
    EXPECT_EQ(picture.size(), dialog.size());
    const QString folder = QStringLiteral(KX7_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/FrmSelectBase.png")));
}

}  // namespace
