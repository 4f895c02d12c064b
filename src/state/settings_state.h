// The settings the rest of the program reads from the options dialog once it has loaded them:
// the entry-trace switches, the technical log folder and the in-memory log list of its Log tab,
// the zones' folders, the session start, the sound output choice, and which settings groups the
// user changed. The dialog's controls stay the live settings; these are what lower layers need.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// The zones' sound folders: zone (0..19), series (0..8) and folder number (0..9).
using ZoneSoundFolderTable = std::array<std::array<std::array<QString, 10>, 9>, 20>;

// The settings groups changed by the user since their last load or save, in save order: general
// settings, UDP rows, conversion effects, podcast settings, parameters.
struct SettingsDirtyFlagsRecord {
    bool General = false;
    bool Udp = false;
    bool Effect = false;
    bool Podcast = false;
    bool Parameter = false;
};

struct SettingsState {
    // Set as the last step of the options dialog's load, cleared by its unload after the last
    // flush of the log. While it is false, log lines wait in LogState.ListeLogTemp.
    bool FrmSetupLoaded = false;
    // True while the options dialog fills its controls: a change made then is not a user's
    // change and marks no settings group as changed.
    bool SetupLoading = false;
    SettingsDirtyFlagsRecord SettingsDirtyFlags;

    // "Mode Debug": every procedure writes its entry trace into the log.
    bool TraceLogActive = false;
    // "Mode Debug Ecran": every procedure writes its entry trace on the debug screen.
    bool DebugScreenActive = false;
    // The technical log folder (Windows form, trailing backslash); the daily log files live in it.
    QString TechLogFolder;
    // The log list of the Log tab: the in-memory log once the dialog is loaded.
    QStringList ListeLog;

    // The zones' folders, read when the options dialog initialises: the sound folder of each zone,
    // series and folder number, packed from number 0 without gaps, with a trailing backslash or
    // empty; and each zone's local folder (REPLOCAL) with a trailing backslash.
    ZoneSoundFolderTable ZoneSoundFolder;
    std::array<QString, 20> ZoneLocalFolder;
    // The number of zones ([General_Out] NbZones, 1 to 8) and each base's configuration folder.
    int16_t ZoneCount = 1;
    std::array<QString, 20> ZoneConfigFolder;
    // The folder of each zone in which the station database files are opened (REPBTR of the
    // zone's "QZ_SYS.ini"), with a trailing backslash.
    std::array<QString, 8> ZoneDataFolder;
    // The rest of each zone's folders and its number of stations (1 to 10), read with the others;
    // only the folders made on disk are used afterwards.
    std::array<int32_t, 20> ZoneStationCount{};
    std::array<QString, 20> ZoneLocalIniFolder;
    std::array<QString, 20> ZoneNotesFolder;
    std::array<QString, 20> ZoneSharedFolder;

    // The names of the five values (1 to 5) of the tracks' colour, power, style, type and tempo,
    // in that order: the options dialog's hidden boxes, copied when it fills them from the base's
    // labels file, for the code choice of the artist sheet.
    std::array<std::array<QString, 5>, 5> MusicValueNames;

    // "Mettre dans le groupe de démarrage Windows": start the program with the session.
    bool StartWithSession = false;
    // The start delay in milliseconds written into the start-up entry (design text "10000").
    QString StartDelayText = QStringLiteral("10000");

    // The nature chosen for output pipe 0: the list index of the nature combo (0 none, 1 DirectX,
    // 2 PCXTools, -1 none chosen). The Bya pre-listening plays through pipe 0 only while it is 1.
    int16_t OutputPipeNature = -1;
    // The device chosen for each pipe while its nature is PCXTools.
    std::array<int16_t, 1> OutputDeviceIndex{};
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a state record
extern SettingsState Settings;
