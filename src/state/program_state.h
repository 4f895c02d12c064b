// The program's own state, one record for the whole run: its life (closing flags, start-up), who
// and where it is (folder, command line, instance, base and station in use), the computer it runs
// on, the main window's caption and incidents lists, and the last result of the calls that leave
// one behind (last error, last path split, last file size). Any layer reads it; a test starts a
// new run by assigning a fresh record.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

// The operating system's version, in the layout the suite's programs have always kept: platform
// id 2 is the family this platform stands for; 0 means not filled yet.
struct OsVersionInfoRecord {
    int32_t Size = 0;
    int32_t MajorVersion = 0;
    int32_t MinorVersion = 0;
    int32_t BuildNumber = 0;
    int32_t PlatformId = 0;
    QString CsdVersion;  // service-pack text
};

// A trapped failure.
struct ErrObject {
    int32_t ErrNumber = 0;
    QString ErrSource;  // the component that raised the error
    QString ErrDescription;
    int32_t ErrLine = 0;  // source line of the failing statement
};

// Folder, file name and extension of a path split by Lib_Public::EclateRepFicExt.
struct PathPartsRecord {
    QString Rep;  // up to and including the last backslash
    QString Fic;  // the name, without its extension
    QString Ext;  // from the last dot of the name, dot included
};

// Folders already looked at in this run, so that each is checked once (kept case-folded, without
// a trailing backslash).
struct FolderMemoryRecord {
    QSet<QString> FolderFoundList;     // folders that FolderFound found
    QSet<QString> FolderMissingList;   // folders that FolderFound found missing
    QSet<QString> ExistingFolderList;  // levels that the creation walk found present
    QSet<QString> MissingLevelList;    // levels that the creation walk could not create
    QString LastVerifiedFolder;        // the last folder walked (cleaned, trailing backslash)
    QSet<QString> UnwritableList;      // folders found present but not writable (logged once)
};

struct ProgramState {
    // Set once the close was accepted; error reports stop, logging stops once the options dialog
    // has unloaded, waits return.
    bool ProgramClosing = false;
    // Set when the exit was confirmed by the user or forced.
    bool QuitConfirmed = false;
    // True when the program runs from its build tree.
    bool DevEnvironmentRun = false;
    // The main window's start-up is running (its steps show on the please-wait window).
    bool StartupInProgress = false;
    // The main window has finished loading; cleared at the end of the shutdown.
    bool FrmMainLoaded = false;
    // The launcher was started to run the program again: a further request, from a failure met
    // while the program winds down, starts no second launcher (and so no second program).
    bool RestartStarted = false;
    // The tick count at the program's start; the error report measures the run time from it.
    int64_t ProgramStartTick = 0;

    // The program's folder in Windows form, with a trailing backslash.
    QString RootFolder;
    // The command line as it was given.
    QString CommandLine;
    // The address given with "/IP=" on the command line; only logged.
    QString TargetIpAddress;
    // 0 without an instance, else 1 to 10 (suffix of the settings files).
    int16_t InstanceNo = 0;
    // The folder of the computer's settings files (Windows form, trailing backslash).
    QString SettingsFolder;
    // Index of the base in use and station number (from 1) of the database calls.
    int16_t CurrentBase = 0;
    int16_t CurrentStation = 1;
    // The current station of each base (0..19), from 1.
    std::array<int32_t, 20> BaseCurrentStation{};

    // The program's date and time pictures.
    QString DateFormat = QStringLiteral("dd/MM/yyyy");
    QString TimeFormat = QStringLiteral("HH:MM:SS");

    // The computer: the operating system's version, its code (10 on this platform once
    // determined; 0 before) and whether it is 64-bit; 1 when the desktop theme is active, and the
    // height (twips) a window's caption and borders add: 550 with the theme, 450 without.
    OsVersionInfoRecord OsVersionInfo;
    int32_t WindowsVersionCode = 0;
    bool Is64BitWindows = false;
    int16_t WindowsThemeOn = 0;
    int32_t CaptionExtraHeight = 0;
    // The modifier keys last seen by a key event of the main window, debug screen, about box or
    // note editor.
    bool CtrlKeyDown = false;
    bool AltKeyDown = false;
    bool ShiftKeyDown = false;

    // The main window's caption, which titles the program's message boxes.
    QString Caption = QStringLiteral("Ondivox: Zunder");
    // One incidents list per zone (index 0 is shown on the Incidents tab). The log writer appends
    // to them; the main window shows them.
    std::vector<QStringList> ListeIncidents = std::vector<QStringList>(1);

    // The folder that keeps copies of the Music Story answers: "MusicStory\" under zone 0's
    // database folder, set whenever the Music Story tab is shown.
    QString MsDataFolder;
    // The blank page the Music Story detail panes show until they have a page of their own.
    QString MsBlankPage;

    // The row (0 to 9) of the main window's GIE page that the current GIE publication writes
    // into; the podcast publisher moves it on after each article, from 9 back to 0.
    int16_t GieCurrentRow = 0;

    // The folder checks' memory.
    FolderMemoryRecord FolderMemory;
    // INI files found unreadable or garbled in this run (case-folded name), with the reason that
    // was logged; a file leaves the list once it reads well again.
    QHash<QString, QString> IniProblems;

    // The last trapped failure.
    ErrObject LastError;
    // The last path split by Lib_Public::EclateRepFicExt.
    PathPartsRecord PathParts;
    // The size of the file last passed to Lib_Public::DateModificationFichier (its low 32 bits),
    // or 0 when the file could not be read.
    int32_t LastFileSize = 0;
    // The product version of the file last read by Lib_Systeme::VersionFichier ("07.01.025"), or
    // empty when that file has no version.
    QString LastFileVersion;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a state record
extern ProgramState Program;
