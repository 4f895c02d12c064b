/*
 * Colours the record panel and its property grids at start-up, and frames the rebuild of a sheet.
 * InitPropertyGrid picks the grids by index but repaints the panel and its buttons at each call,
 * whatever the index. SheetRebuild works by scope: its constructor empties the grid, the caller
 * adds lines while the object lives, and its destructor puts the scroll position back and runs
 * ReadOnly2Grey. A line made read-only after that scope ends therefore keeps its ordinary colours
 * until the greying runs again.
 */
#include "records/sheet_look.h"

#include <QColor>
#include <QFrame>
#include <QPalette>
#include <QWidget>

#include "core/error_reporter.h"
#include "platform/propertygrid/property_grid.h"
#include "records/records_setup.h"

namespace Lib_PropertyGrid {

namespace {

const QColor kPanelBlue(115, 150, 190);
const QColor kReadOnlyGrey(200, 200, 200);
const QString kLookLabel = QStringLiteral("Lib_PropertyGrid:InitPropertyGrid");
const QString kGridLookLabel = QStringLiteral("Lib_PropertyGrid:InitPropertyGridGeneral");
const QString kGreyLabel = QStringLiteral("Lib_PropertyGrid:ReadOnly2Grey");

void PaintIfReadOnly(PropertyGrid::Item* line) {
    if (!line->ReadOnly()) return;
    line->SetCaptionColors(kReadOnlyGrey, Qt::black);
    line->SetValueColors(kReadOnlyGrey, Qt::black);
}

// Qt fills a plain child widget from its palette only when auto-fill is on; without that last call
// the new Window colour could stay invisible.
void PaintBackground(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kPanelBlue);
    palette.setColor(QPalette::Button, kPanelBlue);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

void InitPropertyGridGeneral(PropertyGrid::Grid& grid) {
    Lib_Public::EntryTrace(kGridLookLabel);
    Lib_Public::TrapStep(kGridLookLabel, [&] { grid.ApplyCommonLook(); });
    // The description pane under the lines: the switch every rebuild turns on again.
    Lib_Public::TrapStep(kGridLookLabel, [&] { grid.SetHelpVisible(true); });
}

void InitPropertyGrid(int16_t /*unused*/, int16_t index, const SheetLookTargets& targets) {
    Lib_Public::EntryTrace(kLookLabel);
    // One element each: only element 0 of the Music Story sheets gets the look.
    Lib_Public::TrapStep(kLookLabel, [&] {
        if (index == 0 && targets.bya) InitPropertyGridGeneral(*targets.bya);
    });
    Lib_Public::TrapStep(kLookLabel, [&] {
        // Index 0 takes the artist sheet and 1 the track sheet. Another value, such as 2, dresses
        // neither, yet the panel below is still painted.
        PropertyGrid::Grid* grid = index == 0   ? targets.artist
                                   : index == 1 ? targets.track
                                                : nullptr;
        if (grid) InitPropertyGridGeneral(*grid);
    });
    Lib_Public::TrapStep(kLookLabel, [&] {
        if (!targets.panel) return;
        PaintBackground(targets.panel);
        if (auto* frame = qobject_cast<QFrame*>(targets.panel)) frame->setFrameShape(QFrame::Box);
    });
    for (QWidget* button : targets.panelButtons) {
        Lib_Public::TrapStep(kLookLabel, [&] { PaintBackground(button); });
    }
}

void ReadOnly2Grey(PropertyGrid::Grid& grid) {
    Lib_Public::EntryTrace(kGreyLabel);
    // The categories themselves are not painted. A writable line does not stop the walk, so its
    // read-only children are still greyed; a fourth level would need a loop of its own.
    for (PropertyGrid::Item* category : grid.Categories()) {
        for (PropertyGrid::Item* first : category->Childs()) {
            Lib_Public::TrapStep(kGreyLabel, [&] { PaintIfReadOnly(first); });
            for (PropertyGrid::Item* second : first->Childs()) {
                Lib_Public::TrapStep(kGreyLabel, [&] { PaintIfReadOnly(second); });
                for (PropertyGrid::Item* third : second->Childs()) {
                    Lib_Public::TrapStep(kGreyLabel, [&] { PaintIfReadOnly(third); });
                }
            }
        }
    }
}

SheetRebuild::SheetRebuild(PropertyGrid::Grid& grid) : grid_(grid) {
    // Read before Clear, because the emptied grid no longer has the user's position to give.
    scroll_ = grid_.ScrollPosition();
    grid_.Clear();
    grid_.SetHelpVisible(true);
}

SheetRebuild::~SheetRebuild() {
    // Runs when the caller's scope closes, so the lines must be added before that, and the grid
    // must outlive this object, which holds only a reference.
    grid_.SetScrollPosition(scroll_);
    ReadOnly2Grey(grid_);
}

PropertyGrid::Button* SetUpFirstButton(PropertyGrid::Item* line, const QString& caption,
                                       const QString& tooltip) {
    PropertyGrid::Button* button = line->FirstButton();
    // An empty text leaves the button's own one in place, whereas AddSheetButton sets both texts
    // even when they are empty.
    if (!caption.isEmpty()) button->SetCaption(caption);
    if (!tooltip.isEmpty()) button->SetTooltip(tooltip);
    return button;
}

PropertyGrid::Button* AddSheetButton(PropertyGrid::Item* line, int16_t id, const QString& caption,
                                     const QString& tooltip) {
    PropertyGrid::Button* button = line->AddButton(id);
    button->SetCaption(caption);
    button->SetTooltip(tooltip);
    return button;
}

}  // namespace Lib_PropertyGrid
