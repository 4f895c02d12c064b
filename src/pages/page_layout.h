// The layout of the main window's tab pages as plain computations: from the size of the main tab
// control, the current tabs and the sizes of the controls already in place, the places of the
// current page's controls in twips. Nothing here touches a widget, so every rule can be tested on
// its own; ApplyPageLayout maps a result onto the widgets that carry the same object names.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/settings_files.h"

class QWidget;

namespace Lib_Resize {

// A control's place in twips, relative to its container (the tab control for a page's controls, a
// panel or sub-tab control for the controls inside it). Fractions of a twip are kept: some splits
// hand a fraction to the control as it comes.
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const TwipsRect&) const = default;
};

// Controls by object name; element i of a control array is "Name_i" ("PictureCnxBya_0").
using ControlPlaces = std::map<QString, TwipsRect>;

// The design place of a control, what it has before any layout (zeros for what the design leaves
// to the layout).
TwipsRect DesignPlace(const QString& objectName);

// What a layout reads besides the sizes of the controls.
struct PageLayoutInput {
    // The options dialog has loaded; before that (and after its unload) no page is laid out.
    bool frmSetupLoaded = true;
    // Keys of the main tabs by index, and the current index.
    QStringList mainTabKeys{QStringLiteral("Bya"), QStringLiteral("Music Story"),
                            QStringLiteral("Podcast"), QStringLiteral("Incidents")};
    int32_t mainTab = 0;
    // Keys of the podcast tabs by index ("GIE" whatever the group's name on its label).
    QStringList podcastTabKeys{QStringLiteral("Standard"), QStringLiteral("GIE")};
    int32_t podcastTab = 0;
    // Current indexes of the Music Story tab controls, chosen by index.
    int32_t msMainTab = 0;
    int32_t msDetailTab = 0;
    int32_t msAlbumTab = 0;
    // Loaded elements of the control arrays the layout walks.
    int32_t uploadSlotCount = 1;  // CommandULFTPUp and its remote folder box and file list
    int32_t gieRowCount = 10;     // ProgressBarPodcastGIE
    // The controls' current places; a control missing here has its design place. The main tab
    // control's width and height here are TW and TH.
    ControlPlaces places;
};

struct WindowInput {
    // Outer size of the window (frame, title bar and menu bar included), in twips.
    int32_t width = 0;
    int32_t height = 0;
    bool minimised = false;
    int32_t lookVariant = 0;
    // Loaded audio player controls (Amp3dj1).
    int32_t playerCount = 0;
};

// The grids whose columns are fitted to their new widths once the places are applied.
enum class Refit { None, ByaGrids, MusicStoryGrids };

struct Placement {
    QString name;
    TwipsRect rect;               // the whole place, what the layout left unchanged included
    std::optional<bool> enabled;  // set for the bars the layout enables
    // A background shape: in front of the other shapes of its container, beneath every control.
    bool background = false;
};

struct PageLayout {
    // Each control the layout placed, once, in the order it was first placed.
    std::vector<Placement> placements;
    // The current main tab after the layout (an index below 0 becomes 0), and whether it changed.
    int32_t mainTab = 0;
    bool mainTabChanged = false;
    Refit refit = Refit::None;

    const Placement* Find(const QString& name) const;
};

// The window step of the main window's resize: the main tab control fitted to the window, the
// current page laid out, the players parked outside the window. Minimised: nothing moves.
PageLayout LayOutWindow(const WindowInput& window, const PageLayoutInput& input);

// The current page of the main tab control and its current sub-pages.
PageLayout LayOutCurrentPage(const PageLayoutInput& input);

// Gives each placed control found under root (root included) by object name its place at
// twipsPerPixel twips a pixel and its enabled state, a background beneath its siblings. Returns the
// names no widget carries. A failing control is reported under the page layout's label and the next
// one is set.
QStringList ApplyPageLayout(const PageLayout& layout, QWidget* root,
                            int32_t twipsPerPixel = TwipsPerPixel);

}  // namespace Lib_Resize
