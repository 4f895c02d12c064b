// The common look of the Music Story grids put onto a grid: the table's colours, the desktop's
// own where the table names a system colour, and the drag picture.
#include "mainwindow/grid_setup.h"

#include <QApplication>
#include <QPalette>

#include "core/error_reporter.h"

namespace Lib_Tableur {

namespace {

// The palette is read at each call and the colour returned by value, so a change of desktop
// colours reaches a grid only when the look is applied again.
QColor ColourOf(const GridColumns::Colour& colour) {
    switch (colour.system) {
        case GridColumns::SystemColour::WindowText:
            return QApplication::palette().color(QPalette::WindowText);
        case GridColumns::SystemColour::InactiveBorder:
            return QApplication::palette().color(QPalette::Inactive, QPalette::Mid);
        case GridColumns::SystemColour::None: break;
    }
    // Reached for None: the table's cells entry gives QColor(255, 204, 128). A system colour added
    // without its own case would also end here, on r, g and b.
    return QColor(colour.r, colour.g, colour.b);
}

}  // namespace

// The steps that address kAll do not put the former row and column back, so address the cells
// again before working on single ones.
void ApplyCommonGridLook(Grid::SpreadGrid& grid, const QPixmap& dragPicture, const QString& label) {
    const CommonGridLook& look = kCommonGridLook;
    Lib_Public::TrapStep(label, [&] {
        grid.SetRow(Grid::kAll);
        grid.SetCol(Grid::kAll);
        grid.SetBackColor(ColourOf(look.cells));
    });
    Lib_Public::TrapStep(label, [&] { grid.SetOutsideColor(ColourOf(look.outsideCells)); });
    Lib_Public::TrapStep(label, [&] { grid.SetGridLineColor(ColourOf(look.gridLines)); });
    Lib_Public::TrapStep(label, [&] { grid.SetHeaderEdgeColor(ColourOf(look.headerEdges)); });
    if (look.allStaticText) {
        // Addresses the whole sheet again, so that it does not depend on the first step having run
        // to its end.
        Lib_Public::TrapStep(label, [&] {
            grid.SetRow(Grid::kAll);
            grid.SetCol(Grid::kAll);
            grid.SetCellType(Grid::CellType::Static);
        });
    }
    Lib_Public::TrapStep(label, [&] {
        grid.SetAlternateRowColors(ColourOf(look.oddRows[0]), ColourOf(look.evenRows[0]),
                                   ColourOf(look.oddRows[1]), ColourOf(look.evenRows[1]));
    });
    if (look.dragPicture) Lib_Public::TrapStep(label, [&] { grid.SetDragPicture(dragPicture); });
    // Passed on even when false, whereas a false allStaticText or dragPicture leaves the grid's
    // own setting untouched.
    Lib_Public::TrapStep(label, [&] { grid.SetSingleBorder(look.singleBorder); });
}

}  // namespace Lib_Tableur
