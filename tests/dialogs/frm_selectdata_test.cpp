// The record picker on a real empty base: the lists it walks (exclusions, tracks of a category,
// clients), the choosers, the search box, and the results of each way of closing it, driven
// through its modal show.
#include "dialogs/frm_selectdata.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "core/settings_files.h"
#include "database/db_call.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_settings.h"
#include "platform/grid/spread_grid.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "support/empty_base_site.h"
#include "support/station_records.h"
#include "system/ini.h"

namespace {

using StationRecords::Insert;
using StationRecords::StoreClient;
using StationRecords::StoreCode;

void StoreTrack(const QString& code, const QString& title, const QString& category) {
    RecordImage image(TrackRecord::Layout, Db.DbRecordBuffer[22]);
    image.Clear();
    image.SetText(TrackRecord::Code, code);
    image.SetText(TrackRecord::Title, title);
    image.SetText(TrackRecord::CategoryCode, category);
    image.SetText(TrackRecord::Version, QStringLiteral("Radio edit"));
    Insert(22, code);
}

QStringList Column(const Grid::SpreadGrid& grid, int col) {
    QStringList texts;
    for (int row = 1; row <= grid.RowCount(); ++row) texts << grid.CellText(col, row);
    return texts;
}

QStringList Entries(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

// Shows the picker modally and runs act once it is shown; a picker act leaves open is hidden
// after a few seconds, so no test ever hangs on it.
void ShowAndAct(FrmSelectData* picker, const std::function<void()>& act) {
    QTimer::singleShot(50, picker, [picker, act] {
        picker->fpSpreadSelection->Refresh();
        act();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, picker, [picker] { picker->hide(); });
    guard.start(5000);
    picker->ShowModal(nullptr);
    guard.stop();
}

class FrmSelectDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.Open({1, 3, 21, 22});
        Program.CurrentBase = 0;
        Program.CurrentStation = 1;
    }
    void TearDown() override { FrmSelectData::Unload(); }

    EmptyBaseSite base{1};
};

TEST_F(FrmSelectDataTest, ExclusionsAreListedPickedAndAbandoned) {
    StoreCode(QStringLiteral("CATEG"), QStringLiteral("POP01"), QStringLiteral("Pop"));
    StoreCode(QStringLiteral("GROUP"), QStringLiteral("G0001"), QStringLiteral("Groupe"));
    StoreCode(QStringLiteral("exclu"), QStringLiteral("X0001"), QStringLiteral("Minuscule"));
    StoreCode(QStringLiteral("EXCLU"), QStringLiteral("E0000"), QString());
    // Enough entries that the last one lies below the visible rows.
    for (int i = 1; i <= 60; ++i) {
        StoreCode(QStringLiteral("EXCLU"), QStringLiteral("E%1").arg(i, 4, 10, QChar(u'0')),
                  QStringLiteral("Exclu %1").arg(i, 2, 10, QChar(u'0')));
    }

    FrmSelectData* picker = FrmSelectData::Load();
    picker->InitExclusion(QStringLiteral("E0060"));
    const Grid::SpreadGrid& grid = *picker->fpSpreadSelection;
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Liste des exclusions"));
    EXPECT_EQ(picker->ListMode(), FrmSelectData::kExclusions);
    EXPECT_EQ(grid.CellText(1, 0), QStringLiteral("Libellé"));
    EXPECT_EQ(grid.CellText(2, 0), QStringLiteral("IdExclusion"));
    ASSERT_EQ(grid.RowCount(), 61);
    for (const QString& id : Column(grid, 2)) EXPECT_TRUE(id.startsWith(u'E')) << id.toStdString();
    EXPECT_EQ(Column(grid, 1).front(), QStringLiteral("Exclu 01"));
    EXPECT_TRUE(Column(grid, 1).contains(QStringLiteral("Exclusion: E0000")));
    EXPECT_EQ(grid.CellText(2, picker->SelectedRow()), QStringLiteral("E0060"));
    EXPECT_FALSE(picker->ComboNature->isVisibleTo(picker));

    // Shown: the preselected row is not scrolled to, the search box has the focus; a search
    // scrolls without changing the row that Enter ("Valider") returns.
    int topAtShow = 0;
    int topAfterSearch = 0;
    bool focusInSearch = false;
    ShowAndAct(picker, [&] {
        topAtShow = picker->fpSpreadSelection->TopRow();
        focusInSearch = picker->focusWidget() == picker->TexteRecherche;
        const QString folder = QStringLiteral(KX7_SCREENSHOT_DIR);
        QDir().mkpath(folder);
        picker->grab().save(folder + QStringLiteral("/frm_selectdata.png"), "PNG");
        QTest::keyClicks(picker->TexteRecherche, QStringLiteral("exclu 3"));
        topAfterSearch = picker->fpSpreadSelection->TopRow();
        QTest::keyClick(picker->TexteRecherche, Qt::Key_Return);
    });
    EXPECT_EQ(topAtShow, 1);
    EXPECT_TRUE(focusInSearch);
    EXPECT_FALSE(picker->TimerSelectData->isActive());
    EXPECT_EQ(topAfterSearch, 30);
    EXPECT_EQ(picker->PbIUserResponse, 1);
    EXPECT_EQ(picker->PbSIdSelectionne, QStringLiteral("E0060"));
    EXPECT_EQ(picker->PbSLibSelectionne, QStringLiteral("Exclu 60"));
    EXPECT_FALSE(picker->isVisible());

    // The close box abandons, keeps the results of the validation, and only hides the picker.
    picker->InitExclusion(QStringLiteral("E0001"));
    ShowAndAct(picker, [picker] { picker->windowHandle()->close(); });
    EXPECT_EQ(picker->PbIUserResponse, 2);
    EXPECT_EQ(picker->PbSIdSelectionne, QStringLiteral("E0060"));
    EXPECT_EQ(picker->PbSLibSelectionne, QStringLiteral("Exclu 60"));
    EXPECT_EQ(FrmSelectData::Loaded(), picker);
    EXPECT_FALSE(picker->isVisible());

    // A later list without the given id: "Valider" returns nothing of the exclusions.
    picker->InitClient(QStringLiteral("C0000001"));
    EXPECT_EQ(picker->SelectedRow(), 0);
    ShowAndAct(picker, [picker] { picker->CommandFermer[0]->click(); });
    EXPECT_EQ(picker->PbIUserResponse, 2);
    EXPECT_EQ(picker->PbSIdSelectionne, QStringLiteral("E0060"));
    EXPECT_TRUE(base.boxes.empty());
}

TEST_F(FrmSelectDataTest, TracksFollowTheNatureAndCategoryChoosers) {
    StoreCode(QStringLiteral("CATEG"), QStringLiteral("JIN01"), QStringLiteral("Jingles station"));
    StoreCode(QStringLiteral("CATEG"), QStringLiteral("jin02"), QStringLiteral("Minuscules"));
    StoreCode(QStringLiteral("CATEG"), QStringLiteral("POP01"), QStringLiteral("Pop"));
    StoreCode(QStringLiteral("CATEG"), QStringLiteral("PRE01"), QStringLiteral("Pré-écoute"));
    StoreTrack(QStringLiteral("T0000001"), QStringLiteral("Jingle A"), QStringLiteral("JIN01"));
    StoreTrack(QStringLiteral("T0000002"), QStringLiteral("Chanson"), QStringLiteral("POP01"));
    StoreTrack(QStringLiteral("T0000003"), QString(), QStringLiteral("JIN01"));
    StoreTrack(QStringLiteral("T0000004"), QStringLiteral("Annonce"), QStringLiteral("PRE01"));

    FrmSelectData* picker = FrmSelectData::Load();
    const Grid::SpreadGrid& grid = *picker->fpSpreadSelection;
    // At load: "Musique", whose categories are every code but the four natures' and "PRE".
    EXPECT_EQ(picker->ComboNature->currentText(), QStringLiteral("Musique"));
    EXPECT_EQ(Entries(picker->ComboCategorie[0]),
              (QStringList{QStringLiteral("Minuscules"), QStringLiteral("Pop")}));
    EXPECT_EQ(Entries(picker->ComboCategorie[1]),
              (QStringList{QStringLiteral("jin02"), QStringLiteral("POP01")}));

    picker->InitMorceau(QString(), QStringLiteral("JIN01"));
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Liste des titres"));
    EXPECT_EQ(picker->ComboNature->currentText(), QStringLiteral("Jingle"));
    EXPECT_EQ(picker->ComboCategorie[0]->currentText(), QStringLiteral("Jingles station"));
    EXPECT_EQ(Column(grid, 1),
              (QStringList{QStringLiteral("Jingle A"), QStringLiteral("Morceau: T0000003")}));
    EXPECT_EQ(grid.CellText(3, 0), QStringLiteral("IdMorceau"));
    EXPECT_EQ(picker->SelectedRow(), 0);

    // A track code alone: the category of that track.
    picker->InitMorceau(QStringLiteral("T0000002"), QString());
    EXPECT_EQ(picker->ComboNature->currentText(), QStringLiteral("Musique"));
    EXPECT_EQ(picker->ComboCategorie[0]->currentText(), QStringLiteral("Pop"));
    EXPECT_EQ(Column(grid, 3), QStringList{QStringLiteral("T0000002")});
    EXPECT_EQ(picker->SelectedRow(), 1);

    // "PRE" lists its tracks but is never offered: the choosers stay as they were.
    picker->InitMorceau(QString(), QStringLiteral("PRE01"));
    EXPECT_EQ(Column(grid, 1), QStringList{QStringLiteral("Annonce")});
    EXPECT_EQ(picker->ComboCategorie[0]->currentText(), QStringLiteral("Pop"));
    for (int nature = 0; nature < picker->ComboNature->count(); ++nature) {
        picker->ComboNature->setCurrentIndex(nature);
        EXPECT_FALSE(Entries(picker->ComboCategorie[1]).contains(QStringLiteral("PRE01")));
    }

    // "Afficher" with an empty chooser says so and keeps the grid.
    picker->ComboNature->setCurrentIndex(2);  // "Liner": no category
    picker->CommandAfficherMorceau->click();
    ASSERT_EQ(base.boxes.size(), 1u);
    EXPECT_EQ(base.boxes[0].text, QStringLiteral("Vous devez sélectionner une catégorie"));
    EXPECT_EQ(base.boxes[0].icon, MsgBox::Icon::Information);
    EXPECT_EQ(Column(grid, 1), QStringList{QStringLiteral("Annonce")});

    // "Afficher" with no category selected lists the nature's first one; a double-click on a
    // row validates it.
    picker->ComboNature->setCurrentIndex(1);
    picker->CommandAfficherMorceau->click();
    ASSERT_EQ(grid.RowCount(), 2);
    ShowAndAct(picker, [picker] {
        QTableWidget* table = picker->fpSpreadSelection->Table();
        const QRect cell = table->visualRect(table->model()->index(1, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_EQ(picker->PbIUserResponse, 1);
    EXPECT_EQ(picker->PbSIdSelectionne, QStringLiteral("T0000003"));
    EXPECT_EQ(picker->PbSLibSelectionne, QStringLiteral("Morceau: T0000003"));
}

TEST_F(FrmSelectDataTest, ClientsWithAccentedCapitalsOrATabAreListed) {
    StoreClient(QStringLiteral("C0000001"), QStringLiteral("Zoé"));
    StoreClient(QStringLiteral("C0000002"), QStringLiteral("Émile"));
    StoreClient(QStringLiteral("C0000003"), QStringLiteral("albert"));
    StoreClient(QStringLiteral("C0000004"), QStringLiteral("ÉLODIE"));
    StoreClient(QStringLiteral("C0000005"), QString());
    // Only spaces are blanks: a tab is part of the name.
    StoreClient(QStringLiteral("C0000006"), QStringLiteral("\tTabulé"));

    FrmSelectData* picker = FrmSelectData::Load();
    picker->InitClient(QStringLiteral("C0000002"));
    const Grid::SpreadGrid& grid = *picker->fpSpreadSelection;
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Liste des clients"));
    EXPECT_EQ(grid.CellText(2, 0), QStringLiteral("IdClient"));
    const QStringList names = Column(grid, 1);
    EXPECT_EQ(names.size(), 6) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("\tTabulé")));
    EXPECT_TRUE(names.contains(QStringLiteral("Émile")));
    EXPECT_TRUE(names.contains(QStringLiteral("ÉLODIE")));
    EXPECT_TRUE(names.contains(QStringLiteral("Client: C0000005")));
    ASSERT_GT(picker->SelectedRow(), 0);
    EXPECT_EQ(grid.CellText(1, picker->SelectedRow()), QStringLiteral("Émile"));
    EXPECT_TRUE(base.boxes.empty());
}

TEST_F(FrmSelectDataTest, PlaceIsReadAtLoadAndWrittenAtUnloadInTwips) {
    const QString positions =
        Lib_Public::NomFichierSettings(QStringLiteral("_Positions"), QStringLiteral(".Ini"));
    const QString section = QStringLiteral("FrmPos");
    Lib_Systeme::EcritureIni(positions, section, QStringLiteral("FrmSelectData_Left"),
                             QStringLiteral("1500"));
    Lib_Systeme::EcritureIni(positions, section, QStringLiteral("FrmSelectData_Top"),
                             QStringLiteral("3000"));

    FrmSelectData* picker = FrmSelectData::Load();
    // Wider than the offscreen screen (800 pixels): its left edge goes to the screen's, so that
    // as much of it as can be shows.
    EXPECT_EQ(picker->pos(), QPoint(0, 200));
    EXPECT_EQ(picker->size(), QSize(806, 532));  // 12090 x 7980 twips
    picker->move(40, 60);
    FrmSelectData::Unload();
    EXPECT_EQ(FrmSelectData::Loaded(), nullptr);
    EXPECT_EQ(Lib_Systeme::LectureIni(positions, section, QStringLiteral("FrmSelectData_Left"),
                                      QString()),
              QStringLiteral("600"));
    EXPECT_EQ(
        Lib_Systeme::LectureIni(positions, section, QStringLiteral("FrmSelectData_Top"), QString()),
        QStringLiteral("900"));
}

}  // namespace
