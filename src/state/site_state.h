// The site the program runs on: the bases of the site model with their folders, sound series and
// stations, the site files that describe them, the base settled at start-up, and the sound
// folders, extensions and frequencies read once per run. Start-up settles the base in use and
// fills index 0; the rest of the program reads it through Program.CurrentBase.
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

struct SiteState {
    std::array<BaseDescriptor, 20> Bases;
    // The number of bases of the site model (1 once the base in use is settled).
    int16_t SiteBaseCount = 0;
    // The base-selection dialog's answer: the chosen position while the dialog is open, the
    // chosen base's index once it closed; -1 when the user left it.
    int16_t SelectedBase = 0;
    // The station list's position at validation in that dialog (-1 when empty); nothing reads it.
    int16_t SelectedStation = 0;

    // Full path of the site configuration INI (RootFolder + "Settings\KX7_Config.ini"); empty
    // until the first InitGeneralPath.
    QString ConfigIniPath;
    // The configuration folder of each base, by base index (base number less 1), with a trailing
    // backslash; empty until filled.
    std::array<QString, 20> BaseConfigFolders;
    // The number (from 1) of the base in use in the site files once the site set-up has settled
    // it among two or more bases, else 0. Entry 0 of BaseConfigFolders then holds that base's
    // folder, which a later InitGeneralPath keeps.
    int16_t SettledBaseNumber = 0;

    // The sound folders already checked in this run, per zone (0..8), each followed by a comma.
    std::array<QString, 9> SoundFoldersChecked;
    // Each zone's sound extension (0..7), read once per run.
    std::array<QString, 8> ZoneSoundExtension;
    std::array<bool, 8> ZoneSoundExtensionRead{};
    // Each zone's sound frequency (44100 or 48000), read once per run. Zones may record at
    // different rates, so one zone's answer is never used for another.
    std::array<int32_t, 8> SoundFrequency{};
    std::array<bool, 8> SoundFrequencyRead{};
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a state record
extern SiteState Site;
