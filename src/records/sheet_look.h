// What every record property sheet shares: the common look given at start-up, the rebuild
// frame (scroll position kept, every category removed and added again) and the grey of the
// read-only lines.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class QWidget;
namespace PropertyGrid {
class Grid;
class Item;
class Button;
}  // namespace PropertyGrid

namespace Lib_PropertyGrid {

// What the start-up's look dresses: the artist and track sheets of the Music Story tab, the Bya
// detail sheet, and the record panel above the artist sheet with its four buttons. Any may be
// missing.
struct SheetLookTargets {
    PropertyGrid::Grid* artist = nullptr;
    PropertyGrid::Grid* track = nullptr;
    PropertyGrid::Grid* bya = nullptr;
    QWidget* panel = nullptr;
    std::vector<QWidget*> panelButtons;
};

// The common look of one grid: Arial 10, the panel colours, the caption column at 0.45.
void InitPropertyGridGeneral(PropertyGrid::Grid& grid);
// Greys the read-only lines of the three levels below the categories.
void ReadOnly2Grey(PropertyGrid::Grid& grid);

// The frame of a rebuild: the scroll position is kept and every category removed; at the end the
// position is set back and the read-only lines are greyed.
class SheetRebuild {
public:
    explicit SheetRebuild(PropertyGrid::Grid& grid);
    ~SheetRebuild();
    SheetRebuild(const SheetRebuild&) = delete;
    SheetRebuild& operator=(const SheetRebuild&) = delete;

private:
    PropertyGrid::Grid& grid_;
    int32_t scroll_ = 0;
};

// A line's built-in button, with its caption and tooltip; returns it.
PropertyGrid::Button* SetUpFirstButton(PropertyGrid::Item* line, const QString& caption = {},
                                       const QString& tooltip = {});
// Adds button id to a line, with its caption and tooltip; returns it.
PropertyGrid::Button* AddSheetButton(PropertyGrid::Item* line, int16_t id, const QString& caption,
                                     const QString& tooltip);

}  // namespace Lib_PropertyGrid
