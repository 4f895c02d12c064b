// The artist tree on the real main window: a mouse press on its viewport reads a letter and picks
// an artist (sheet and Music Story search included), and "Refresh des données..." rebuilds the
// trees only when the user says yes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>

#include "records/artist_edit_buffer.h"
#include "records/music_trees.h"
#include "records/records_setup.h"
#include "state/program_state.h"
#include "support/ms_window.h"
#include "support/screenshot.h"
#include "support/station_records.h"

namespace {

using namespace MusicTrees;

class MusicStoryTrees : public MsConnectedWindow {
protected:
    QTreeWidget& Artists() const { return *PageOf(window).TreeViewMS[kArtistTree]; }
    QTreeWidgetItem* Letter(int number) const { return Artists().topLevelItem(number); }
    void Press(QTreeWidgetItem* node) const {
        const QPointF at = Artists().visualItemRect(node).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, Artists().viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Artists().viewport(), &press);
    }
};

TEST_F(MusicStoryTrees, PressReadsALetterAndPicksAnArtist) {
    StationRecords::StoreArtist(QStringLiteral("Q0001"), QStringLiteral("Qwerty"));
    ASSERT_EQ(Artists().topLevelItemCount(), kLetterNodes);
    QTreeWidgetItem* q = Letter(17);
    Press(q);
    ASSERT_EQ(NodeTag(q), kTagLoaded);
    ASSERT_EQ(q->childCount(), 1);
    const size_t queries = relay.Requests(MsRelay::kExecutePath).size();
    Press(q->child(0));
    EXPECT_EQ(ArtistEditBuffer.Code, QStringLiteral("Q0001"));
    EXPECT_EQ(PageOf(window).TexteMS[0]->text(), QStringLiteral("Qwerty"));
    EXPECT_GT(relay.Requests(MsRelay::kExecutePath).size(), queries);
}

TEST_F(MusicStoryTrees, RefreshRebuildsOnlyOnYes) {
    StationRecords::StoreArtist(QStringLiteral("Q0001"), QStringLiteral("Qwerty"));
    Press(Letter(17));
    ASSERT_EQ(NodeTag(Letter(17)), kTagLoaded);
    ASSERT_TRUE(window->Mnu01Refresh->isEnabled());

    demo.answer = MsgBox::Answer::No;
    window->Mnu01Refresh->trigger();
    ASSERT_FALSE(demo.boxes.empty());
    EXPECT_EQ(demo.boxes.back().text, QStringLiteral("Voulez-vous réinitialiser les données ?"));
    EXPECT_EQ(demo.boxes.back().buttons, MsgBox::Buttons::YesNo);
    EXPECT_EQ(NodeTag(Letter(17)), kTagLoaded);

    demo.answer = MsgBox::Answer::Yes;
    window->Mnu01Refresh->trigger();
    EXPECT_EQ(NodeTag(Letter(17)), kTagNotLoaded);
    EXPECT_EQ(Letter(17)->childCount(), 0);
}

// The tab as the user sees it once a letter is open and its artist picked, with the program's
// icon strip in the program folder.
TEST_F(MusicStoryTrees, ScreenshotWithALetterOpenAndAnArtistLoaded) {
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(KX7_ICON_STRIP),
                    demo.base.site.Native(Program.RootFolder + "KX7_Zunder_Icones_TV.bmp")));
    Lib_Records::InitGeneralMSTV(*window->MusicStory());
    // Beside the demo's own "Les Ondes Claires".
    StationRecords::StoreArtist(QStringLiteral("L0002"), QStringLiteral("Louise Attaque"));
    QTreeWidgetItem* l = Letter(12);
    Press(l);
    QTreeWidgetItem* artist = FindNode(Artists(), QStringLiteral("L0002"));
    ASSERT_NE(artist, nullptr);
    Press(artist);
    ASSERT_EQ(ArtistEditBuffer.Code, QStringLiteral("L0002"));
    EXPECT_FALSE(artist->icon(0).isNull());

    window->setWindowState(Qt::WindowNoState);
    window->resize(1200, 760);
    QApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(*window, QStringLiteral(KX7_SCREENSHOT_DIR),
                               QStringLiteral("MusicStoryRecords")));
}

}  // namespace
