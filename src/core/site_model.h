// The site model: the bases of the site with their folders, sound series and stations. Start-up
// settles the base in use and fills index 0; the rest of the program reads it through CurrentBase.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace Lib_Site {

// Builds the site model at start-up: settles the base in use (from "/Base=Current" or the
// base-selection dialog when the site has two bases or more), then reads that base's label,
// stations and folders from its site file and creates the folders. Leaving the dialog, or
// cancelling the database check, ends the program at once.
void InitGeneralSite();

// The label of a station of a base (station from 1), empty when there is none.
QString StationLabel(int16_t base, int16_t station);

}  // namespace Lib_Site
