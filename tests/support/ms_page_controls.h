// The Music Story page's controls as a test reaches them: found by their object names under the
// main window, as the layout and the screenshots find them, so the page keeps them private. The
// page is built first when it was not yet.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <array>

#include "mainwindow/frm_main.h"
#include "musicstory/ms_page_pane.h"
#include "pages/tab_control.h"
#include "platform/grid/spread_grid.h"
#include "platform/propertygrid/property_grid.h"

// Resolves a window's widgets once, in the constructor, into typed raw pointers that a test can
// then click or read. The window keeps ownership, so copies or temporaries of this struct destroy
// no widget, and the pointers hold only as long as the widgets do. A lookup that finds nothing
// leaves a null pointer and reports no failure.
struct MsPageControls {
    explicit MsPageControls(Frm_Main* window) {
        // Called for its effect, with the result dropped. It has to precede the lookups, which run
        // once and are not repeated for widgets created later.
        window->MusicStory();
        // W is deduced from the field passed in, so the field's declared type is part of the
        // search: a widget with the right name but another class gives null.
        auto find = [window]<typename W>(W*& control, const QString& name) {
            control = window->findChild<W*>(name);
        };
        // Builds the name of one array element: "TexteMS" and 1 give "TexteMS_1".
        auto element = [](const char* name, size_t i) {
            return QString::fromLatin1(name) + u'_' + QString::number(i);
        };
        find(PictureCnxMusicStory, QStringLiteral("PictureCnxMusicStory_0"));
        // The array's size sets which names are searched, here suffixes 0 to 2, and each slot's
        // index equals its widget's suffix.
        for (size_t i = 0; i < CommandButtonCnxMusicStory.size(); ++i)
            find(CommandButtonCnxMusicStory[i], element("CommandButtonCnxMusicStory", i));
        find(ComboMS, QStringLiteral("ComboMS_0"));
        for (size_t i = 0; i < TexteMS.size(); ++i) find(TexteMS[i], element("TexteMS", i));
        find(LabelTimingMS, QStringLiteral("LabelTimingMS"));
        find(SftTabsMSMain, QStringLiteral("SftTabsMSMain"));
        for (size_t i = 0; i < TreeViewMS.size(); ++i)
            find(TreeViewMS[i], element("TreeViewMS", i));
        for (size_t i = 0; i < fpSpreadMS.size(); ++i)
            find(fpSpreadMS[i], element("fpSpreadMS", i));
        find(PictureButtonsMS, QStringLiteral("PictureButtonsMS"));
        for (size_t i = 0; i < CommandButtonMSCSSD.size(); ++i)
            find(CommandButtonMSCSSD[i], element("CommandButtonMSCSSD", i));
        for (size_t i = 0; i < PropertyGridMS.size(); ++i)
            find(PropertyGridMS[i], element("PropertyGridMS", i));
        // The _0 belongs to the object name even though a single control is kept; SftTabsMSAlbums
        // below is searched without a suffix.
        find(SftTabsMSDetail, QStringLiteral("SftTabsMSDetail_0"));
        for (size_t i = 0; i < fpSpreadMSDetail.size(); ++i)
            find(fpSpreadMSDetail[i], element("fpSpreadMSDetail", i));
        find(SftTabsMSAlbums, QStringLiteral("SftTabsMSAlbums"));
        for (size_t i = 0; i < fpSpreadMSDetailAlbum.size(); ++i)
            find(fpSpreadMSDetailAlbum[i], element("fpSpreadMSDetailAlbum", i));
        find(WebBrowserMSBio, QStringLiteral("WebBrowserMSBio"));
        find(WebBrowserMSNws, QStringLiteral("WebBrowserMSNws"));
        find(WebBrowserMSInformations, QStringLiteral("WebBrowserMSInformations"));
        find(WebBrowserMSAlbumPresse, QStringLiteral("WebBrowserMSAlbumPresse"));
    }

    QFrame* PictureCnxMusicStory = nullptr;
    std::array<QPushButton*, 3> CommandButtonCnxMusicStory{};
    QComboBox* ComboMS = nullptr;
    std::array<QLineEdit*, 2> TexteMS{};
    QLabel* LabelTimingMS = nullptr;
    TabControl* SftTabsMSMain = nullptr;
    std::array<QTreeWidget*, 2> TreeViewMS{};
    std::array<Grid::SpreadGrid*, 3> fpSpreadMS{};
    QFrame* PictureButtonsMS = nullptr;
    std::array<QPushButton*, 4> CommandButtonMSCSSD{};
    std::array<PropertyGrid::Grid*, 2> PropertyGridMS{};
    TabControl* SftTabsMSDetail = nullptr;
    // Nine slots stand for the suffixes 0 to 8.
    std::array<Grid::SpreadGrid*, 9> fpSpreadMSDetail{};
    TabControl* SftTabsMSAlbums = nullptr;
    std::array<Grid::SpreadGrid*, 5> fpSpreadMSDetailAlbum{};
    // These four share one type, so only the object name tells them apart.
    Lib_MusicStory::MsPagePane* WebBrowserMSBio = nullptr;
    Lib_MusicStory::MsPagePane* WebBrowserMSNws = nullptr;
    Lib_MusicStory::MsPagePane* WebBrowserMSInformations = nullptr;
    Lib_MusicStory::MsPagePane* WebBrowserMSAlbumPresse = nullptr;
};

// Each call searches again; window must not be null.
inline MsPageControls PageOf(Frm_Main* window) {
    return MsPageControls(window);
}
