// The design places and sizes of the main window's page controls that the layout reads but does
// not set (bar heights, button widths, fixed columns). A control array's row holds for each of its
// elements; anything not listed starts at zero until the layout gives it its place.
#include <array>

#include "pages/page_layout.h"

namespace Lib_Resize {

namespace {

struct DesignRow {
    const char* name;
    bool array;  // the row holds for every element "name_i"
    TwipsRect place;
};

constexpr std::array<DesignRow, 28> kDesign{{
    // The frame and the two small pages.
    {"SftTabsMain", false, {0, 0, 0, 0}},
    {"Amp3dj1", true, {0, 0, 720, 720}},
    {"SftTabsPodcast", false, {60, 420, 0, 0}},
    // Taller than the list, so that the upload status below the boxes shows a failure whole.
    {"MyFramePodcastStandard", false, {60, 420, 0, 4140}},
    {"CommandULFTPUp", true, {0, 480, 1395, 0}},
    {"TexteULFTPRemoteFolder", true, {1380, 480, 0, 0}},
    {"ListeULFTPFiles", true, {4080, 840, 0, 2715}},
    {"MyFramePodcastGIE", false, {60, 420, 0, 4995}},
    {"TextePodcastGIERetour", false, {60, 0, 0, 3645}},
    {"ProgressBarPodcastGIE", true, {9960, 0, 0, 0}},
    {"ListeIncidents_0", false, {60, 405, 0, 0}},
    {"CommandIncidentsPurge_0", false, {0, 0, 975, 375}},
    // The Bya page; the two labels are sized to their texts, which the caller gives.
    {"PictureCnxBya_0", false, {0, 0, 0, 495}},
    {"CommandButtonCnxBya_3", false, {0, 60, 375, 0}},
    {"CommandButtonCnxBya_4", false, {0, 60, 375, 0}},
    {"LabelPageBya", false, {0, 120, 0, 0}},
    {"ComboBya_1", false, {0, 90, 675, 0}},
    {"Label_1", false, {0, 135, 0, 0}},
    {"PictureCnx01_1", false, {0, 0, 0, 495}},
    {"CommandButtonImportBya_1", false, {0, 60, 1035, 0}},
    {"PictureButtonsETBya", false, {0, 0, 0, 495}},
    {"SftTabsBya", false, {0, 0, 4995, 5415}},
    // The Music Story page.
    {"PictureCnxMusicStory_0", false, {0, 0, 0, 495}},
    {"TreeViewMS_0", false, {0, 0, 3315, 0}},
    {"TreeViewMS_1", false, {0, 0, 3315, 0}},
    {"PictureButtonsMS", false, {0, 0, 4995, 495}},
    {"PropertyGridMS_0", false, {0, 0, 4995, 0}},
    {"PropertyGridMS_1", false, {0, 0, 4995, 0}},
}};

// "Name" of "Name_i" when i is a number; else an empty text.
QString ArrayNameOf(const QString& objectName) {
    const qsizetype cut = objectName.lastIndexOf(QLatin1Char('_'));
    if (cut <= 0 || cut + 1 == objectName.size()) return {};
    for (qsizetype i = cut + 1; i < objectName.size(); ++i) {
        if (!objectName.at(i).isDigit()) return {};
    }
    return objectName.left(cut);
}

}  // namespace

TwipsRect DesignPlace(const QString& objectName) {
    const QString arrayName = ArrayNameOf(objectName);
    for (const DesignRow& row : kDesign) {
        const QLatin1String name(row.name);
        if (row.array ? arrayName == name : objectName == name) return row.place;
    }
    return {};
}

}  // namespace Lib_Resize
