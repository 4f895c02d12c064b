// The typed-length limits of sheet_line_widths.h, set on a sheet once its lines are built.
#include "records/sheet_line_widths.h"

#include "platform/propertygrid/property_grid.h"

namespace Lib_PropertyGrid {

void LimitLineLengths(PropertyGrid::Grid& grid, std::span<const LineWidth> widths) {
    for (const LineWidth& entry : widths) {
        if (PropertyGrid::Item* line = grid.FindItem(entry.id)) line->SetMaxLength(entry.width);
    }
}

}  // namespace Lib_PropertyGrid
