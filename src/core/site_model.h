// The site model: the bases of the site with their folders, sound series and stations. Start-up
// settles the base in use and fills index 0; the rest of the program reads it through CurrentBase.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

// Sound folders of one sound-folder number, by category: Mus, Jin, Lin, Rub, Inf, Pre, Pub, Tmp.
struct SoundSeries {
    std::array<QString, 8> Folder;
};

struct StationEntry {
    QString Label;
};

// One base of the site; every folder with a trailing backslash.
struct BaseDescriptor {
    QString Label;
    int16_t StationCount = 0;
    QString ConfigFolder;
    QString LogFolder;
    QString LocalFolder;
    QString LocalIniFolder;
    QString SharedFolder;
    QString TrackImageFolder;
    QString ArtistImageFolder;
    QString CategoryImageFolder;
    QString DataFolder;
    QString BackupFolder;
    QString NotesFolder;
    QString ScheduleNotesFolder;
    std::array<::SoundSeries, 10> SoundSeries;  // by sound-folder number less 1
    std::array<StationEntry, 10> Stations;      // by station number less 1
};

extern std::array<BaseDescriptor, 20> Bases;
// The number of bases of the site model (1 once the base in use is settled).
extern int16_t SiteBaseCount;
// The base-selection dialog's answer: the chosen position, -1 when the user left it.
extern int16_t SelectedBase;
// The station list's position at validation in that dialog (-1 when empty); nothing reads it.
extern int16_t SelectedStation;

namespace Lib_Site {

// Builds the site model at start-up: settles the base in use (from "/Base=Current" or the
// base-selection dialog when the site has two bases or more), then reads that base's label,
// stations and folders from its site file and creates the folders. Leaving the dialog, or
// cancelling the database check, ends the program at once.
void InitGeneralSite();

// The label of a station of a base (station from 1), empty when there is none.
QString StationLabel(int16_t base, int16_t station);

}  // namespace Lib_Site
