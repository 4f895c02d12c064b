// The Music Story sheets on the real main window: an edit of the artist sheet reaches the artist
// edit record through the grid's own signal, one of the track sheet's element does not, and the
// window's note opener gives a note file one window.
#include <gtest/gtest.h>

#include <QPointer>

#include "dialogs/frm_note.h"
#include "pages/musicstory_page.h"
#include "platform/propertygrid/property_grid.h"
#include "records/artist_edit_buffer.h"
#include "support/demo_site.h"
#include "support/ms_page_controls.h"

namespace {

TEST(MusicStorySheets, GridSignalsReachTheArtistHandlersForElementZeroOnly) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    PropertyGrid::Item* site = PageOf(window).PropertyGridMS[0]->FindItem(2004);
    ASSERT_NE(site, nullptr);

    ArtistEditBuffer.Changed = false;
    site->SetValue(QStringLiteral("http://127.0.0.1/a"));
    emit PageOf(window).PropertyGridMS[0]->ValueChanged(site);
    EXPECT_EQ(ArtistEditBuffer.WebSite, QStringLiteral("http://127.0.0.1/a"));
    EXPECT_TRUE(ArtistEditBuffer.Changed);

    ArtistEditBuffer.Changed = false;
    site->SetValue(QStringLiteral("http://127.0.0.1/b"));
    emit PageOf(window).PropertyGridMS[1]->ValueChanged(site);
    EXPECT_EQ(ArtistEditBuffer.WebSite, QStringLiteral("http://127.0.0.1/a"));
    EXPECT_FALSE(ArtistEditBuffer.Changed);

    const QString file = QStringLiteral("C:\\Notes\\Artiste\\ZZ001.rtf");
    window->MusicStory()->AfficherNote(QStringLiteral("Zed"), file, true, QStringLiteral("ZZ001"),
                                       {});
    QPointer<FrmNote> note = FrmNote::NoteWindow(file);
    ASSERT_FALSE(note.isNull());
    window->MusicStory()->AfficherNote(QStringLiteral("Zed"), file, true, QStringLiteral("ZZ001"),
                                       {});
    EXPECT_EQ(FrmNote::NoteWindow(file), note.data());
    EXPECT_EQ(note->windowTitle(), QStringLiteral("Zed"));
    delete note.data();
    Lib_Records::ClearArtist(ArtistEditBuffer);
}

}  // namespace
