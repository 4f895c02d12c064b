// The code multi-selection dialog on a real empty base: each list mode with its entries, its
// pre-ticks and its answer, the ticks beyond the maximum of a joined answer left out of it, the
// abandon that keeps the last answer, the modal show, and a picture of it.
#include "dialogs/frm_selectsvfcn.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "database/db_call.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "state/db_state.h"
#include "state/settings_state.h"
#include "support/empty_base_site.h"

namespace {

// Store turns these strings into text with fromLatin1, so a non-ASCII literal here would reach the
// base as several wrong characters.
struct CodeEntry {
    const char* table;
    const char* code;
    const char* label;
};

// Code-table entries of station 1; a table that sorts right after "GROUP" must not show.
const std::vector<CodeEntry> kEntries = {
    {"GROUP", "G0001", "Alpha"}, {"GROUP", "G0003", "gamma"}, {"GROUP", "G0002", "Beta"},
    {"GROUQ", "Q0001", "Other"}, {"SONOR", "A", "Aigu"},      {"SONOR", "B", "Basse"},
    {"SONOR", " ", "Vide"},
};

// Googletest builds a new fixture for each test, so each one starts with its own base holding just
// kEntries, and the settings below set again.
class FrmSelectSVFCNTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.Open({21});
        // The entries go in out of order (G0001, G0003, G0002), so the order the tests expect
        // can't come from the order of insertion.
        for (const CodeEntry& e : kEntries) Store(e);
        // The "COU" lists show these names in this order. A tick at index 0 or 2 answers with
        // digit 1 or 3, one more than the index.
        Settings.MusicValueNames[0] = {QStringLiteral("Rouge"), QStringLiteral("Vert"),
                                       QStringLiteral("Bleu"), QStringLiteral("Noir"),
                                       QStringLiteral("Blanc")};
    }
    // The dialog is a shared instance whose last answer survives a new InitSVFCN, so without
    // unloading it one test's answer would reach the next.
    void TearDown() override { FrmSelectSVFCN::Unload(); }
    static void Store(const CodeEntry& e) {
        RecordImage image(CodeRecord::Layout, Db.DbRecordBuffer[21]);
        // The buffer is shared by successive calls, so the previous entry must be wiped before the
        // new fields are set.
        image.Clear();
        image.SetText(CodeRecord::TableType, QString::fromLatin1(e.table));
        image.SetText(CodeRecord::Code, QString::fromLatin1(e.code));
        image.SetText(CodeRecord::Label, QString::fromLatin1(e.label));
        // The code is padded to five characters to fill its part of the key: "SONOR" and "A" give
        // "SONORA" followed by four spaces.
        QString key = QString::fromLatin1(e.table) + QString::fromLatin1(e.code).leftJustified(5);
        Lib_Data_BTrieve::BTRieve(0, 2, key, 0, 21, 1, QStringLiteral("Test:Store"));
        // ASSERT leaves only this helper, so SetUp goes on to the next entry; the label tells
        // which insertion failed.
        ASSERT_EQ(Db.DbStatus, 0) << e.label;
    }
    // Refills the one shared dialog and returns it. The title is fixed, and the check on cpstt
    // shows that InitSVFCN leaves that argument as it was.
    static FrmSelectSVFCN& Init(const char* entete, const QString& codes, int32_t max) {
        FrmSelectSVFCN& dialog = FrmSelectSVFCN::Instance();
        QString cpstt = QStringLiteral("kept");
        dialog.InitSVFCN(0, 1, QString::fromUtf8(entete), codes, QStringLiteral("Groupes"), max,
                         cpstt);
        EXPECT_EQ(cpstt, QStringLiteral("kept"));
        return dialog;
    }
    static QStringList Labels(const FrmSelectSVFCN& dialog) {
        QStringList labels;
        for (int i = 0; i < dialog.ListeSVFCN[0]->count(); ++i) {
            labels << dialog.ListeSVFCN[0]->item(i)->text();
        }
        return labels;
    }
    // Indices come out in ascending order, so the expected vectors must be ascending too.
    static std::vector<int> Ticked(const FrmSelectSVFCN& dialog) {
        std::vector<int> ticked;
        for (int i = 0; i < dialog.ListeSVFCN[0]->count(); ++i) {
            if (dialog.ListeSVFCN[0]->item(i)->checkState() == Qt::Checked) ticked.push_back(i);
        }
        return ticked;
    }
    // Sets the state on the item itself, without a mouse click. The index must exist in the list,
    // since item() returns null beyond its end.
    static void Tick(FrmSelectSVFCN& dialog, int index) {
        dialog.ListeSVFCN[0]->item(index)->setCheckState(Qt::Checked);
    }

    EmptyBaseSite base{1};
};

TEST_F(FrmSelectSVFCNTest, EachListFillsPreTicksAndAnswersInItsForm) {
    struct Case {
        const char* entete;
        QString codes;
        int32_t max;
        int count;
        // Compared with the start of the list only, so two labels are enough for the 101 years.
        QStringList firstLabels;
        std::vector<int> preTicked;
        // Added to the pre-ticks, not replacing them: "G0003" pre-ticks index 2, a user tick at 0
        // joins it, and the answer is "G0001G0003".
        std::vector<int> userTicks;
        QString id;
        QString lib;
    };
    // The answer's form depends on the list. "COU" gives one character per entry, blank when
    // unticked, so ticks 0 and 2 of five make "1 3  ", and any non-blank position pre-ticks, as "x
    // x" shows. "cou" gives a single number. "SEMAI" fills up to the maximum with N, so "ON"
    // becomes "ONN". Years start at 1950, which puts 1999 at index 49.
    const std::vector<Case> cases = {
        {"SEMAI", "ON", 3, 3, {"Semaine 01", "Semaine 02", "Semaine 03"}, {0}, {}, "ONN", ""},
        {"COU", "", 5, 5, {"Rouge", "Vert"}, {}, {0, 2}, "1 3  ", "Rouge, Bleu"},
        {"COU", "x x", 5, 5, {"Rouge"}, {0, 2}, {}, "1 3  ", "Rouge, Bleu"},
        {"cou", "2", 1, 5, {"Rouge"}, {1}, {}, "2", "Vert"},
        {"cou", "abc", 1, 5, {"Rouge"}, {}, {}, "", ""},
        {"quotas",
         "1234",
         4,
         4,
         {"Français", "Etranger", "Instrumental", "Nouveau Talent/Prod."},
         {},
         {1, 3},
         "24",
         "Etranger, Nouveau Talent/Prod."},
        {"année", "1999", 1, 101, {"1950", "1951"}, {49}, {}, "1999", "1999"},
        // Only the first NbMaxCode pieces pre-tick; the answer is in list (label) order.
        {"GROUP",
         "G0002G0001G0003",
         2,
         3,
         {"Alpha", "Beta", "gamma"},
         {0, 1},
         {},
         "G0001G0002",
         "Alpha, Beta"},
        {"GROUP", "G0003", 5, 3, {"Alpha"}, {2}, {0}, "G0001G0003", "Alpha, gamma"},
        // A blank one-character code is in every value but stands for no tick.
        {"SONOR", "B A", 5, 3, {"Aigu", "Basse", "Vide"}, {0, 1}, {}, "AB", "Aigu, Basse"},
        {"EXCLU", "E0001", 5, 0, {}, {}, {}, "", ""},
    };
    // The cases share one dialog, so a label or tick left over from one case would fail the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entete) + " " + c.codes.toStdString());
        FrmSelectSVFCN& dialog = Init(c.entete, c.codes, c.max);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Groupes"));
        const QStringList labels = Labels(dialog);
        EXPECT_EQ(labels.size(), c.count);
        EXPECT_EQ(labels.mid(0, c.firstLabels.size()), c.firstLabels);
        EXPECT_EQ(dialog.ListeSVFCN[1]->count(), c.count);
        EXPECT_EQ(Ticked(dialog), c.preTicked);
        for (int index : c.userTicks) Tick(dialog, index);

        // click() runs the button's handler even though the dialog is not shown in this test.
        dialog.CommandFermer[0]->click();
        EXPECT_EQ(dialog.PbIUserResponse, 1);
        EXPECT_EQ(dialog.PbSIdSelectionne, c.id);
        EXPECT_EQ(dialog.PbSLibSelectionne, c.lib);
        EXPECT_TRUE(dialog.isHidden());
    }
    EXPECT_TRUE(base.boxes.empty());
}

// Any number of entries may be ticked; a joined answer carries the first ones in list order, up to
// its maximum, and leaves the others out without a word.
TEST_F(FrmSelectSVFCNTest, TicksBeyondTheMaximumOfAJoinedAnswerAreLeftOutAtValider) {
    struct Case {
        const char* entete;
        QString codes;
        int32_t max;
        std::vector<int> userTicks;
        QString id;
        QString lib;
    };
    // In the first case the codes pre-tick indices 0 and 1 and the user adds 2, so "gamma" is
    // dropped. In the second, index 2 is ticked before 0, yet "1" is answered: list order decides,
    // not the order of ticking.
    const std::vector<Case> cases = {
        {"GROUP", "G0001G0002", 2, {2}, "G0001G0002", "Alpha, Beta"},
        // Even without a maximum the answer carries one entry.
        {"quotas", "", 0, {2, 0}, "1", "Français"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entete);
        FrmSelectSVFCN& dialog = Init(c.entete, c.codes, c.max);
        const std::vector<int> before = Ticked(dialog);
        for (int index : c.userTicks) Tick(dialog, index);
        // The count goes past the maximum, 2 + 1 = 3 in the first case, so ticking itself is not
        // limited. This sum needs userTicks to name rows that are not pre-ticked.
        EXPECT_EQ(Ticked(dialog).size(), before.size() + c.userTicks.size());
        dialog.CommandFermer[0]->click();
        EXPECT_EQ(dialog.PbIUserResponse, 1);
        EXPECT_EQ(dialog.PbSIdSelectionne, c.id);
        EXPECT_EQ(dialog.PbSLibSelectionne, c.lib);
    }
    EXPECT_TRUE(base.boxes.empty());
}

TEST_F(FrmSelectSVFCNTest, AbandonAndTheCloseBoxKeepTheLastAnswerAndOnlyHide) {
    FrmSelectSVFCN& dialog = Init("GROUP", QStringLiteral("G0002"), 5);
    // Queued before ShowModal because that call blocks; the timer fires inside its event loop and
    // the click ends it.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.CommandFermer[0]->click(); });
    EXPECT_EQ(dialog.ShowModal(nullptr), 1);
    EXPECT_EQ(dialog.PbSIdSelectionne, QStringLiteral("G0002"));

    // The unary plus turns both lambdas into the same function pointer type, without which the
    // braced list would have no common type to loop over.
    for (auto close : {+[](FrmSelectSVFCN& d) { d.CommandFermer[1]->click(); },
                       +[](FrmSelectSVFCN& d) { d.close(); }}) {
        FrmSelectSVFCN& again = Init("GROUP", QString(), 5);
        // Ticks "Alpha", so an answer taken by mistake would be "G0001" and not the "G0002" that
        // must be kept.
        Tick(again, 0);
        again.show();
        close(again);
        EXPECT_EQ(again.PbIUserResponse, 2);
        EXPECT_EQ(again.PbSIdSelectionne, QStringLiteral("G0002"));
        EXPECT_EQ(again.PbSLibSelectionne, QStringLiteral("Beta"));
        EXPECT_TRUE(again.isHidden());
        EXPECT_EQ(FrmSelectSVFCN::Loaded(), &again);
    }
}

// A code table the station has no entries for says so rather than show an empty white list.
TEST_F(FrmSelectSVFCNTest, AnEmptyCodeTableSaysSo) {
    struct Case {
        const char* entete;
        bool empty;
    };
    // "GROUP" comes second on the same dialog, so the notice must also go away again once a list
    // has entries.
    for (const Case& c : {Case{"VOIX ", true}, Case{"GROUP", false}}) {
        SCOPED_TRACE(c.entete);
        FrmSelectSVFCN& dialog = Init(c.entete, QString(), 5);
        const auto* notice =
            dialog.ListeSVFCN[0]->findChild<QLabel*>(QStringLiteral("EmptyNotice"));
        ASSERT_NE(notice, nullptr);
        // isHidden is the notice's own state; isVisible would be false in both cases, because the
        // dialog is not shown here.
        EXPECT_EQ(notice->isHidden(), !c.empty);
        EXPECT_EQ(notice->text(), QStringLiteral("Aucun code de ce type dans la base."));
    }
}

TEST_F(FrmSelectSVFCNTest, PictureOfTheDialog) {
    FrmSelectSVFCN& dialog = Init("GROUP", QStringLiteral("G0003"), 5);
    dialog.show();
    const QString folder = QStringLiteral(KX7_SCREENSHOT_DIR);
    // mkpath also succeeds when the folder already exists, so repeated runs pass.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/FrmSelectSVFCN.png"), "PNG"));
    dialog.hide();
}

}  // namespace
