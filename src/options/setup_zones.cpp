// The zones of the options dialog's first load step: each base of the site seen through its
// "QZ_SYS.ini" (station count, local, database, log, notes and shared folders, and the station's
// sound folders by category), each folder taken from the local or the network section as its
// switch says, network paths into this computer's own shares turned into their local paths.
#include <array>
#include <cmath>
#include <source_location>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/migration.h"
#include "core/number_text.h"
#include "core/settings_files.h"
#include "core/site_files.h"
#include "core/text_cleaning.h"
#include "options/frm_setup.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "system/folders.h"
#include "system/host.h"
#include "system/ini.h"

namespace {

// The two labels name the procedure in entry traces, trapped steps and error reports.
const QString kGeneralLabel = QStringLiteral("FrmSetup:InitGeneral");
const QString kDossiersLabel = QStringLiteral("FrmSetup:InitGeneralDossiers");

const QString kZoneFile = QStringLiteral("QZ_SYS.ini");
// A switch selects the network section only when it reads exactly "ON"; its default is a zero
// followed by two letters F.
const QString kSwitchOn = QStringLiteral("ON");
const QString kSwitchDefault = QStringLiteral("0FF");

constexpr int kMaxZones = 8;
constexpr int kMaxStations = 10;
// Must not exceed the inner size of the sound folder table, because a station with every entry
// active fills one slot for each folder number.
constexpr int kFoldersPerCategory = 10;

// The sound categories, by index, as their keys name them.
constexpr std::array kCategoryCodes{"000", "JIN", "LIN", "RUB", "INF", "PRE", "PUB", "TMP", "NUM"};
// Index of "NUM" in kCategoryCodes; it has to follow that entry if the list is reordered.
constexpr size_t kRecorderCategory = 8;

// The number a stored text begins with, brought into [low, high]; a text that is no number
// counts as 0.
int ClampedNumber(const QString& text, int low, int high) {
    // Rounds to the nearest whole number, with halves going to the even one in the default
    // rounding mode: 2.5 gives 2 and 3.5 gives 4. With the range 1 to 8, "12" gives 8 and a text
    // without a number gives 1.
    const double value = std::nearbyint(Lib_Public::Val(text));
    // Written as a negated comparison so that a NaN, which fails every comparison, also ends at
    // the lower limit. What reaches the final cast is then within the range.
    if (!(value >= low)) return low;
    if (value > high) return high;
    return int(value);
}

// A zone without a configuration folder reads the defaults, never a file of the current folder.
QString ZoneFileIn(const QString& configFolder) {
    return BlankText::IsBlank(configFolder) ? QString()
                                            : Lib_Public::CheckRep(configFolder) + kZoneFile;
}

// Reads the folder stored in Settings, so InitGeneral must have filled ZoneConfigFolder before
// this is called for a zone.
QString ZoneFile(int16_t zone) {
    return ZoneFileIn(Settings.ZoneConfigFolder[size_t(zone)]);
}

// A folder key of [Repertoires], or of [Repertoires_UNC] when its [UNC_Actif] switch is on.
QString ZoneFolder(const QString& file, const QString& key, const QString& fallback) {
    // The switch is looked up under the same key as the folder, so each folder is switched
    // separately: "REPLOG" can come from the network section while "REPLOCAL" of the same zone
    // stays local.
    const bool unc = Lib_Systeme::LectureIni(file, QStringLiteral("UNC_Actif"), key,
                                             kSwitchDefault) == kSwitchOn;
    const QString section = unc ? QStringLiteral("Repertoires_UNC") : QStringLiteral("Repertoires");
    // The fallback is used with either section and also passes through CheckRep, so callers can
    // append a subfolder to the result directly.
    return Lib_Public::CheckRep(Lib_Systeme::LectureIni(file, section, key, fallback));
}

// Used both for a single configuration folder and for the load of a zone, so the key and its
// default are the same in both cases.
QString DataFolder(const QString& zoneFile) {
    return ZoneFolder(zoneFile, QStringLiteral("REPBTR"), QStringLiteral("C:\\BTRieve\\Data\\"));
}

QString TechLogFolder(const QString& zoneFile, int16_t instanceNo) {
    QString folder =
        ZoneFolder(zoneFile, QStringLiteral("REPLOG"), QStringLiteral("C:\\BrevLog\\")) +
        QStringLiteral("Histo_KX7_Zunder\\");
    // Each numbered instance logs into a subfolder of its own. With the default folder, instance 2
    // gets "C:\BrevLog\Histo_KX7_Zunder\Instance_2\", while instance 0 stays in the parent folder.
    if (instanceNo != 0) {
        folder += QStringLiteral("Instance_") + QString::number(instanceNo) + u'\\';
    }
    return folder;
}

bool IsOnComputer(const QString& folder, const QString& computer) {
    return folder.startsWith(QStringLiteral("\\\\") + computer, Qt::CaseInsensitive);
}

// A network path into a share of this computer becomes the share's local path.
QString LocalWhenOwnShare(int16_t zone, const QString& folder, const QString& computer) {
    if (!IsOnComputer(folder, computer)) return folder;
    return Lib_Systeme::ChangeUNCFolder2LocalFolder(zone, folder, computer);
}

void CreateFolder(const QString& folder) {
    // A blank name is skipped, and the creation routine is called only for a folder that is not
    // found.
    if (!BlankText::IsBlank(folder) && !Lib_Systeme::FolderFound(folder)) {
        Lib_Systeme::VerificationEtCreationRepertoire(folder, true);
    }
}

void ZoneLog(int16_t zone, const QString& text) {
    Lib_Public::TraceLog(zone, -1, -1, text);
}

// The active folder of a station sound entry ("O," and the folder), or empty when the entry is
// not an active one.
QString ActiveFolder(const QString& entry) {
    // The first comma must be the second character and the letter before it a capital O.
    // "O,D:\Sons" yields the folder "D:\Sons", while "N,D:\Sons" or a bare path yields nothing.
    if (BlankText::IsBlank(entry) || entry.indexOf(u',') != 1 || entry[0] != u'O') return {};
    return Lib_Public::CheckRep(entry.mid(2));
}

}  // namespace

// Works from the folder it is given and stores nothing, so it can be asked about a base without
// changing the loaded zones.
QString FrmSetup::ZoneDataFolder(const QString& configFolder) {
    return DataFolder(ZoneFileIn(configFolder));
}

// Looks up the site file and the first base's folder itself instead of reading Settings, so it
// does not depend on InitGeneral having run. The path rule is shared with InitGeneralDossiers.
QString FrmSetup::TechLogFolderBeforeLoad(int16_t instanceNo) {
    const QString siteFile = Lib_Public::SiteConfigFile();
    return TechLogFolder(ZoneFileIn(Lib_Public::DetermineDossierConfig_Fichier(siteFile, 1)),
                         instanceNo);
}

// Order matters here: the configuration folders come first because each zone's file is found
// through them, then the zone count, then each zone's own folders, and last the sound folders,
// which fall back on the local folder found just before.
void FrmSetup::InitGeneral() {
    Lib_Public::EntryTrace(kGeneralLabel);
    // The default argument is evaluated where step is called, so the location passed on is that of
    // the individual step and not of this helper.
    auto step = [](auto&& body, std::source_location where = std::source_location::current()) {
        Lib_Public::TrapStep(kGeneralLabel, body, where);
    };

    step([] { Lib_Public::TraceLog(QStringLiteral("FrmSetup: Init General: Start")); });
    step([] {
        if (BlankText::IsBlank(Program.SettingsFolder)) Lib_Public::NomDossierSettings();
    });

    // Declared outside the steps because later ones read them. If the step that sets them ends
    // early, they keep the empty name and 0, and 0 is handled like a single base.
    QString siteFile;
    int16_t bases = 0;
    step([&] {
        siteFile = Lib_Public::DetermineDossierConfig();
        bases = Lib_Public::DetermineDossierConfig_Bases_Nombre(siteFile);
        Lib_Public::TraceLog(QStringLiteral("KX7_Config.ini: ") + siteFile +
                             QStringLiteral(" |Nb Base: ") + QString::number(bases));
    });
    // The sound section and switch names below are built from this number, so it must be set
    // before them.
    step([] { Program.CurrentStation = 1; });
    step([&] {
        // Zone 0 is looked up again on each run, whereas the loop below leaves the other zones
        // alone once they have a folder.
        Settings.ZoneConfigFolder[0] = Lib_Public::DetermineDossierConfig_Fichier(siteFile, 1);
    });
    step([&] {
        // Fills the folders up to the largest allowed zone count, as the real count is read only
        // afterwards. Zones count from 0 and bases from 1, so with several bases zone 2 takes the
        // folder of base 3.
        for (int z = 1; z < kMaxZones; ++z) {
            if (!BlankText::IsBlank(Settings.ZoneConfigFolder[size_t(z)])) continue;
            // With several bases each zone is its own base, whose folder the site file gives.
            Settings.ZoneConfigFolder[size_t(z)] =
                bases <= 1
                    ? Settings.ZoneConfigFolder[0]
                    : Lib_Public::DetermineDossierConfig_Bases_Dossier(siteFile, int16_t(z + 1));
        }
    });
    step([] {
        const QString settings = Lib_Public::NomFichierSettings({}, QStringLiteral(".Ini"));
        Settings.ZoneCount = int16_t(
            ClampedNumber(Lib_Systeme::LectureIni(settings, QStringLiteral("General_Out"),
                                                  QStringLiteral("NbZones"), QStringLiteral("1")),
                          1, kMaxZones));
    });
    step([] {
        CreateFolder(Lib_Public::CheckRep(Program.RootFolder) +
                     QStringLiteral("Settings\\_Local\\"));
    });

    for (int16_t zone = 0; zone < Settings.ZoneCount; ++zone) {
        step([&] {
            Settings.ZoneStationCount[size_t(zone)] = ClampedNumber(
                Lib_Systeme::LectureIni(ZoneFile(zone), QStringLiteral("Stations"),
                                        QStringLiteral("NB_MAX"), QStringLiteral("1")),
                1, kMaxStations);
        });
        // Stores the zone's local folder, which the sound loop further down needs for its
        // fallbacks. That is why the zones are walked twice.
        step([&] { InitGeneralDossiers(zone); });
    }

    QString computer;
    step([&] { computer = Lib_Systeme::ComputerName(); });
    const QString station = Lib_Public::N2S(Program.CurrentStation, 3, 0, QStringLiteral("0"));
    const QString switches = QStringLiteral("UNC_Actif") + station;
    const QString localSection = QStringLiteral("Repertoire_Station_") + station;
    const QString uncSection = QStringLiteral("Repertoire_Station_UNC_") + station;
    for (int16_t zone = 0; zone < Settings.ZoneCount; ++zone) {
        const QString file = ZoneFile(zone);
        for (size_t c = 0; c < kCategoryCodes.size(); ++c) {
            auto& folders = Settings.ZoneSoundFolder[size_t(zone)][c];
            // Clears what an earlier run left, since a shorter list would otherwise keep old
            // folders behind its new end.
            folders.fill(QString());
            // Index of the last slot filled, -1 for none. Active entries 0, 3 and 7 therefore land
            // in slots 0, 1 and 2.
            int active = -1;
            for (int k = 0; k < kFoldersPerCategory; ++k) {
                step([&] {
                    const QString code = QLatin1String(kCategoryCodes[c]);
                    const QString key = code + u'_' + Lib_Public::N2S(k, 2, 0, QStringLiteral("0"));
                    // Read for each folder number, so one category can mix local and network
                    // entries.
                    const bool unc =
                        Lib_Systeme::LectureIni(file, switches, key, kSwitchDefault) == kSwitchOn;
                    QString entry =
                        Lib_Systeme::LectureIni(file, unc ? uncSection : localSection, key);
                    const QString local = Settings.ZoneLocalFolder[size_t(zone)];
                    // Must come before the general fallback. It fills the entry, so the next test
                    // no longer applies and the recorder category gets its own subfolder instead
                    // of the plain local folder.
                    if (BlankText::IsBlank(entry) && c == kRecorderCategory && k == 0) {
                        entry = QStringLiteral("O,") + local + QStringLiteral("Sons_Recorder\\");
                    }
                    // Only folder number 0 has a fallback. A blank entry with a higher number
                    // stays blank and is skipped, so the local folder is not repeated in the list.
                    if (BlankText::IsBlank(entry) && k == 0) entry = QStringLiteral("O,") + local;
                    QString folder = ActiveFolder(entry);
                    // An active entry without a folder would end the packed list early.
                    if (folder.isEmpty()) return;
                    folder = LocalWhenOwnShare(zone, folder, computer);
                    // The index moves on only here, after the folder has been worked out, so a
                    // skipped entry leaves no gap. Ten folder numbers at most keep it at 9 or
                    // below.
                    folders[size_t(++active)] = folder;
                    ZoneLog(zone, QStringLiteral("Sound Folder: ") + code + QStringLiteral(": ") +
                                      folder);
                });
            }
        }
    }
    step([] { Lib_Public::TraceLog(QStringLiteral("FrmSetup: Init General: End")); });
}

void FrmSetup::InitGeneralDossiers(int16_t zone) {
    Lib_Public::EntryTrace(kDossiersLabel);
    // The zone is used as an index into several tables below, so a number outside the local folder
    // table is reported and nothing is changed.
    if (zone < 0 || size_t(zone) >= Settings.ZoneLocalFolder.size()) {
        Lib_Public::ReportError(kDossiersLabel, ErrNo::OutOfRange,
                                QStringLiteral("Subscript out of range: zone %1").arg(zone));
        return;
    }
    auto step = [](auto&& body, std::source_location where = std::source_location::current()) {
        Lib_Public::TrapStep(kDossiersLabel, body, where);
    };
    const size_t z = size_t(zone);
    const QString file = ZoneFile(zone);

    QString computer;
    step([&] { computer = Lib_Systeme::ComputerName(); });
    step([&] {
        // Must be stored before the next step, which builds the zone's INI folder beneath it.
        // Without a key in the zone's file, the program's root folder is used.
        Settings.ZoneLocalFolder[z] =
            ZoneFolder(file, QStringLiteral("REPLOCAL"), Program.RootFolder);
        if (zone == 0)
            ZoneLog(zone, QStringLiteral("Local_Folder: ") + Settings.ZoneLocalFolder[z]);
    });
    step([&] {
        QString folder = Settings.ZoneLocalFolder[z] + QStringLiteral("Serveur_Ini\\Zunder\\") +
                         Lib_Public::N2S(zone, 2, 0, QStringLiteral("0"));
        // A numbered instance gets its own folder through this suffix, for example "_Instance_2",
        // so that instances do not share their local INI files. Instance 0 has no suffix.
        if (Program.InstanceNo != 0)
            folder += QStringLiteral("_Instance_") + QString::number(Program.InstanceNo);
        Settings.ZoneLocalIniFolder[z] = folder + u'\\';
        CreateFolder(Settings.ZoneLocalIniFolder[z]);
        ZoneLog(zone, QStringLiteral("Local_INI_Folder: ") + Settings.ZoneLocalIniFolder[z]);
    });
    step([&] {
        const QString folder = DataFolder(file);
        // The data table has its own size check because it can be shorter than the local folder
        // table tested above. The folder is logged in either case, and unlike the others it is not
        // created here.
        if (z < Settings.ZoneDataFolder.size()) Settings.ZoneDataFolder[z] = folder;
        ZoneLog(zone, QStringLiteral("Data_Folder: ") + folder);
    });
    step([&] {
        Settings.TechLogFolder = TechLogFolder(file, Program.InstanceNo);
        CreateFolder(Settings.TechLogFolder);
        if (zone == 0) ZoneLog(zone, QStringLiteral("Log_Tech_Folder: ") + Settings.TechLogFolder);
    });
    // Holds a pointer to the table to fill, so the loop below handles both folders with the same
    // code; another folder of this kind needs just one more row.
    struct OtherFolder {
        const char* key;
        std::array<QString, 20>* table;
        const char* logName;
    };
    const std::array<OtherFolder, 2> others{{
        {"REPBLOCNOTES", &Settings.ZoneNotesFolder, "Folder_Notes: "},
        {"REPPARTAGE", &Settings.ZoneSharedFolder, "Folder_Shared: "},
    }};
    for (const OtherFolder& other : others) {
        step([&] {
            QString& folder = (*other.table)[z];
            // The path is turned into its local form first, so the folder is looked for and
            // created on the local disk and not through this computer's own share.
            folder = LocalWhenOwnShare(
                zone, ZoneFolder(file, QLatin1String(other.key), Program.RootFolder), computer);
            CreateFolder(folder);
            ZoneLog(zone, QLatin1String(other.logName) + folder);
        });
    }
}
