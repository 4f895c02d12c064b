// The site model's start-up: the bases of the site (Site.Bases) with their folders, sound series
// and stations. Start-up settles the base in use and fills index 0; the rest of the program reads
// it through Program.CurrentBase.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Site {

// Builds the site model at start-up: settles the base in use (from "/Base=Current", or asked of
// the window above through ProgramNews::BaseToChoose when the site has two bases or more), then
// reads that base's label, stations and folders from its site file and creates the folders. No
// base chosen, or the database check cancelled, ends the program at once.
void InitGeneralSite();

// The label of a station of a base (station from 1), empty when there is none.
QString StationLabel(int16_t base, int16_t station);

}  // namespace Lib_Site
