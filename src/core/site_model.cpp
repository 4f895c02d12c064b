// The site model's tables of site_model.h and the start-up that fills them: the base in use is
// settled, then its label, stations and folders are read from its site file and the folders are
// created. The base in use keeps the sections its site file gives it ([Base_02] for base 2) even
// though it becomes the model's only base.
#include "core/site_model.h"

#include <QSet>

#include "core/blank_text.h"
#include "core/daily_log.h"
#include "core/database_probe.h"
#include "core/error_reporter.h"
#include "core/library_failures.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/migration.h"
#include "core/number_text.h"
#include "core/site_files.h"
#include "core/text_cleaning.h"
#include "platform/msgbox/msgbox.h"
#include "state/db_state.h"
#include "state/log_state.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/site_state.h"
#include "system/files.h"
#include "system/folders.h"
#include "system/ini.h"
#include "system/ini_damage.h"
#include "system/ini_writes.h"
#include "system/processes.h"
#include "system/ticks.h"

namespace {

const QString kLabel = QStringLiteral("Lib_Site:InitGeneralSite");
const QString kSite = QStringLiteral("Site");
const QString kDatabaseFile = QStringLiteral("FQDB000") + QStringLiteral(".bt6");
using Lib_Site::DatabaseFile;

// A user who keeps answering Yes and cancelling the picker gets the question this many times;
// then the start-up goes on as if No had been answered (an unattended run answers Yes).
constexpr int kMaxDatabaseQuestions = 50;

// The sound categories, in the order of the sound-series tables, with their default folder.
struct SoundCategory {
    const char* name;
    const char* defaultFolder;
};
constexpr std::array<SoundCategory, 8> kSoundCategories{{
    {"Mus", "C:\\KX_Sons\\Musique\\"},
    {"Jin", "C:\\KX_Sons\\Autre\\"},
    {"Lin", "C:\\KX_Sons\\Autre\\"},
    {"Rub", "C:\\KX_Sons\\Autre\\"},
    {"Inf", "C:\\KX_Sons\\Autre\\"},
    {"Pre", "C:\\KX_Sons\\Autre\\"},
    {"Pub", "C:\\KX_Sons\\Autre\\"},
    {"Tmp", "C:\\KX_Sons\\Autre\\"},
}};
constexpr int kSoundFolderNumbers = 10;

QString TwoDigits(int value) {
    return Lib_Public::N2S(value, 2, 0, QStringLiteral("0"));
}

void CreateFolder(const QString& folder) {
    Lib_Systeme::VerificationEtCreationRepertoire(folder, true);
}

QString ReadSite(const QString& key, const QString& defaultValue = {}) {
    return Lib_Systeme::LectureIni(Site.ConfigIniPath, kSite, key, defaultValue);
}

// The start-up cannot go on: what is in the log so far is kept (as far as a log folder is known
// yet), and the program ends without its shutdown sequence.
void EndStartUp(const QString& reason) {
    Lib_Public::TraceLog(reason);
    Lib_Public::TraceLogForce(Settings.ListeLog);
    Lib_Public::TraceLogForce(LogState.ListeLogTemp);
    ProgramNews::Instance().EndProcess(0);
}

// What the question about a base's database says of the settings file that should have given its
// folder, when this run found that file damaged and the folder is the default one; else empty.
QString DamagedFileCause(const QString& file) {
    using Lib_Systeme::IniDamage::RunFinding;
    const RunFinding found = Lib_Systeme::IniDamage::FoundThisRun(file);
    if (found.what.isEmpty() || found.outcome == RunFinding::Outcome::Restored) return {};
    return QStringLiteral("Le fichier de réglages ") + file +
           QStringLiteral(", qui devrait donner ce dossier, ") + found.what +
           QStringLiteral(". Ce dossier est donc celui que le programme prend par défaut.");
}

// One base's site file, read in the sections that describe the base. A base without a
// configuration folder has no file: reads give their defaults and nothing is written.
class BaseFile {
public:
    BaseFile(const QString& path, int16_t baseNumber) : path_(path), usable_(path.contains(u'\\')) {
        // A file of the suite that this program writes too ends every line as the program does.
        if (usable_) Lib_Systeme::IniDamage::HoldToLineEnds(path);
        prefix_ = usable_ ? Lib_Site::BaseSection(path, baseNumber)
                          : QStringLiteral("Base_") + TwoDigits(baseNumber);
    }
    QString Read(const QString& suffix, const QString& key, const QString& defaultValue) const {
        if (!usable_) return defaultValue;
        return Lib_Systeme::LectureIni(path_, prefix_ + suffix, key, defaultValue);
    }
    // Why a folder of the base's own section is its default where the file does not give it: the
    // file, or the site file that names its folder, was found damaged; else empty.
    QString DefaultCause(const QString& key) const {
        const QString absent = QStringLiteral("\x01");
        if (usable_ && Read(QString(), key, absent) != absent) return {};
        const QString cause = usable_ ? DamagedFileCause(path_) : QString();
        return cause.isEmpty() ? DamagedFileCause(Site.ConfigIniPath) : cause;
    }
    void Write(const QString& key, const QString& value) const {
        if (!usable_) return;
        Lib_Systeme::IniWrites writes;
        writes.Write(path_, prefix_, key, value);
        writes.Log();
    }

private:
    QString path_;
    bool usable_;
    QString prefix_;
};

// Settles the base in use among two or more; false when the program ends.
bool SettleBase() {
    if (Program.CommandLine.contains(QStringLiteral("/Base=Current"), Qt::CaseInsensitive)) {
        int16_t number = 1;
        Lib_Public::TrapStep(kLabel, [&] {
            const QString current =
                Lib_Public::CheckRep(ReadSite(QStringLiteral("Dossier_Config_Global")));
            if (BlankText::IsBlank(current)) return;
            Site.BaseConfigFolders[0] = current;
            // The number written with the folder when the base was chosen.
            const int16_t chosen =
                Lib_Site::NumericInt16(ReadSite(QStringLiteral("NoBase"), QStringLiteral("1")));
            if (chosen >= 1 && chosen <= Site.SiteBaseCount) number = chosen;
        });
        Site.SettledBaseNumber = number;
        Site.SiteBaseCount = 1;
        Site.SelectedBase = 0;
        return true;
    }

    // The window above lets the user choose; without one, no base is chosen.
    Site.SelectedBase = -1;
    Lib_Public::TrapStep(kLabel, [] { emit ProgramNews::Instance().BaseToChoose(); });
    const int16_t base = Site.SelectedBase;
    // Leaving the dialog ends the program there and then: nothing is written, the log neither.
    if (base < 0) {
        ProgramNews::Instance().EndProcess(0);
        return false;
    }
    Lib_Public::TrapStep(kLabel, [&] {
        const QString folder =
            Lib_Public::DetermineDossierConfig_Bases_Dossier(Site.ConfigIniPath, int16_t(base + 1));
        // A restart ("/Base=Current") takes the base these name.
        Lib_Systeme::IniWrites writes;
        writes.Write(Site.ConfigIniPath, kSite, QStringLiteral("Dossier_Config_Global"), folder);
        writes.Write(Site.ConfigIniPath, kSite, QStringLiteral("NoBase"),
                     QString::number(base + 1));
        writes.Log();
        // The dialog filled the entry when the base was selected; a list filled without it
        // still has the folder just read.
        const QString chosen = Site.BaseConfigFolders[size_t(base)];
        Site.BaseConfigFolders[0] = BlankText::IsBlank(chosen) ? folder : chosen;
    });
    Site.SettledBaseNumber = int16_t(base + 1);
    Site.SiteBaseCount = 1;
    Site.SelectedBase = 0;
    return true;
}

// What the check found wrong with the database file, in the log's words and in the user's.
struct Finding {
    DatabaseFile::Kind kind;
    const char* logged;  // after "Err: Database file "
    const char* told;    // after the file's name, in the question (UTF-8)
};
constexpr std::array kFindings{
    Finding{DatabaseFile::Missing, "not found", "' non trouvé"},
    Finding{DatabaseFile::Damaged, "damaged/unreadable", "' endommagé ou illisible"},
    Finding{DatabaseFile::DiskFull, "on a full disk", "' : le disque qui le contient est plein"},
    Finding{DatabaseFile::Locked, "locked by another program",
            "' verrouillé par un autre programme"},
    Finding{DatabaseFile::AccessDenied, "access denied", "' : accès refusé"},
};

const Finding& FindingOf(DatabaseFile::Kind kind) {
    for (const Finding& finding : kFindings) {
        if (finding.kind == kind) return finding;
    }
    return kFindings[1];
}

QString ProblemLine(const QString& path, const DatabaseFile& found) {
    QString line = QStringLiteral("Err: Database file ") +
                   QLatin1String(FindingOf(found.kind).logged) + QStringLiteral(": ") + path;
    if (!found.reason.isEmpty()) line += QStringLiteral(" (") + found.reason + u')';
    return line;
}

// cause: why the folder is what it is, when a damaged settings file made it its default.
QString DatabaseQuestion(const BaseDescriptor& base, const DatabaseFile& found,
                         const QString& cause) {
    const QString file = QStringLiteral("\r\n\r\nFichier '") + base.DataFolder + kDatabaseFile;
    QString text = found.kind == DatabaseFile::Missing
                       ? QStringLiteral("Impossible de trouver la base de données pour la base: ")
                       : QStringLiteral("Impossible d'ouvrir la base de données pour la base: ");
    text += base.Label + file + QString::fromUtf8(FindingOf(found.kind).told);
    if (found.kind != DatabaseFile::Missing) {
        QString reason = found.reason;
        reason.replace(QStringLiteral("status"), QStringLiteral("statut"));
        text += QStringLiteral(" (") + reason + u')';
    }
    if (!cause.isEmpty()) text += QStringLiteral("\r\n\r\n") + cause;
    return text + QStringLiteral("\r\n\r\n") +
           QStringLiteral(
               "Voulez-vous rechercher manuellement la localisation de la base de "
               "données Ondivox ?");
}

// The database check of a base: false when the user cancelled and the program ends.
bool CheckDatabase(BaseDescriptor& base, const BaseFile& file) {
    QString lastLogged;
    // Said while the folder is the one the damaged file left.
    const QString defaultFolder = base.DataFolder;
    const QString cause = file.DefaultCause(QStringLiteral("Dossier_Data"));
    for (int asked = 0;; ++asked) {
        const QString path = base.DataFolder + kDatabaseFile;
        const DatabaseFile found = Lib_Site::ProbeDatabaseFile(path, kLabel);
        if (found.kind == DatabaseFile::Usable) return true;
        // Another folder would not help: the user is told which package to install, and the
        // base's opening fails the same way without asking again.
        if (found.kind == DatabaseFile::EngineMissing) {
            Lib_Public::ReportLibraryFailures();
            return true;
        }
        // Each new finding once: the question may come again and again for the same file.
        const QString problem = ProblemLine(path, found);
        if (problem != lastLogged) {
            Lib_Public::TraceLog(problem);
            lastLogged = problem;
        }
        if (asked == kMaxDatabaseQuestions) {
            Lib_Public::TraceLog(QStringLiteral("Err: Database file ") +
                                 QLatin1String(FindingOf(found.kind).logged) +
                                 QStringLiteral(", asked %1 times: ").arg(asked) + path);
            return true;
        }
        const MsgBox::Answer answer = Lib_Public::ShowMessageBox(
            DatabaseQuestion(base, found, base.DataFolder == defaultFolder ? cause : QString()),
            MsgBox::Buttons::YesNoCancel, MsgBox::Icon::Question, Program.Caption);
        // Said once: the base's opening does not ask again for each file on that disk.
        if (found.kind == DatabaseFile::DiskFull) Db.DiskFullToldFolder = base.DataFolder;
        if (answer == MsgBox::Answer::No) return true;
        if (answer != MsgBox::Answer::Yes) {
            EndStartUp(QStringLiteral("Exit: database check cancelled"));
            return false;
        }
        QString start = base.DataFolder;
        if (start.size() > 1 && start.endsWith(u'\\')) start.chop(1);
        QString picked = Lib_Systeme::FolderSelect(nullptr, start, QString());
        if (picked != QStringLiteral("*")) {
            picked = Lib_Public::CheckRep(picked);
            if (Lib_Site::ProbeDatabaseFile(picked + kDatabaseFile, kLabel).kind ==
                DatabaseFile::Usable) {
                file.Write(QStringLiteral("Dossier_Data"), picked);
            }
            base.DataFolder = picked;
        }
        Lib_Systeme::PumpPending();
    }
}

// A notes folder missing from the site file, taken from the old-format file of the
// configuration folder, as read.
QString OldNotesFolder(const QString& configFolder, const QString& defaultValue) {
    const QString old = configFolder + QStringLiteral("QZ_SYS.ini");
    const QString key = QStringLiteral("REPBLOCNOTES");
    const bool unc = Lib_Systeme::LectureIni(old, QStringLiteral("UNC_Actif"), key,
                                             QStringLiteral("0FF")) == QStringLiteral("ON");
    return Lib_Systeme::LectureIni(
        old, unc ? QStringLiteral("Repertoires_UNC") : QStringLiteral("Repertoires"), key,
        defaultValue);
}

void ReadSoundFolders(BaseDescriptor& base, const BaseFile& file) {
    QSet<QString> created;
    for (int s = 1; s <= kSoundFolderNumbers; ++s) {
        for (size_t c = 0; c < kSoundCategories.size(); ++c) {
            const QString defaultFolder = QLatin1String(kSoundCategories[c].defaultFolder);
            const QString key = QLatin1String(kSoundCategories[c].name) + u'_' + TwoDigits(s);
            const QString value = Lib_Public::CheckRep(
                file.Read(QStringLiteral("_Sounds_Folders"), key, defaultFolder));
            // "1:" in use, "0:" not: either way the folder is the site's.
            const bool stated =
                value.startsWith(QStringLiteral("0:")) || value.startsWith(QStringLiteral("1:"));
            const QString folder = stated ? value.mid(2) : defaultFolder;
            base.SoundSeries[size_t(s - 1)].Folder[c] = folder;
            if (BlankText::IsBlank(folder) || created.contains(folder.toCaseFolded())) continue;
            CreateFolder(folder);
            created.insert(folder.toCaseFolded());
        }
    }
}

// Reads base index b (and its number in the site files) into Bases; false when the program ends.
bool BuildBase(int16_t b) {
    const int16_t number =
        (b == 0 && Site.SettledBaseNumber > 0) ? Site.SettledBaseNumber : int16_t(b + 1);
    BaseDescriptor& base = Site.Bases[size_t(b)];
    QString path;
    Lib_Public::TrapStep(kLabel, [&] { path = Lib_Site::DetermineFichierSysteme(b); });
    const BaseFile file(path, number);
    auto folderOf = [&](const char* key, const char* defaultValue) {
        return Lib_Public::CheckRep(
            file.Read(QString(), QLatin1String(key), QLatin1String(defaultValue)));
    };
    auto step = [](auto&& f) { Lib_Public::TrapStep(kLabel, f); };

    step([&] {
        base.Label = file.Read(QString(), QStringLiteral("Lib"),
                               QStringLiteral("Base ") + QString::number(number));
    });
    step([&] {
        base.StationCount = Lib_Site::ClampToTable(
            Lib_Site::NumericInt16(
                file.Read(QString(), QStringLiteral("NbStation"), QStringLiteral("1"))),
            Lib_Site::MaxStations, QStringLiteral("NbStation"));
    });
    step([&] {
        base.ConfigFolder =
            Lib_Public::DetermineDossierConfig_Fichier(Lib_Public::DetermineDossierConfig(), 1);
    });
    step([&] {
        base.LogFolder = folderOf("Dossier_Log", "C:\\BrevLog\\");
        CreateFolder(base.LogFolder);
    });
    step([&] {
        base.LocalFolder = folderOf("Dossier_Local", "C:\\Brevanta\\Ondivox\\Settings\\_Local\\");
        CreateFolder(base.LocalFolder);
    });
    step([&] {
        base.LocalIniFolder =
            base.LocalFolder + QStringLiteral("Serveur_Ini\\Zunder\\") + TwoDigits(b) + u'\\';
        CreateFolder(base.LocalIniFolder);
        Lib_Public::TraceLog(b, -1, -1, QStringLiteral("Local_INI_Folder: ") + base.LocalIniFolder);
    });
    step([&] {
        base.SharedFolder = folderOf("Dossier_Shared", "C:\\Brevanta\\Ondivox\\Shared\\");
        CreateFolder(base.SharedFolder);
    });
    step([&] {
        const QString images = base.SharedFolder + QStringLiteral("Image\\");
        base.ArtistImageFolder = images + QStringLiteral("Artiste\\");
        CreateFolder(base.ArtistImageFolder);
        base.TrackImageFolder = images + QStringLiteral("Morceau\\");
        CreateFolder(base.TrackImageFolder);
        base.CategoryImageFolder = images + QStringLiteral("Categorie\\");
        CreateFolder(base.CategoryImageFolder);
    });
    step([&] {
        base.DataFolder = folderOf("Dossier_Data", "C:\\KX_Data\\");
        CreateFolder(base.DataFolder);
    });
    bool goOn = true;
    step([&] { goOn = CheckDatabase(base, file); });
    if (!goOn) return false;
    step([&] {
        base.BackupFolder = Lib_Public::CheckRep(file.Read(QStringLiteral("_Settings_Folders"),
                                                           QStringLiteral("Backup"),
                                                           QStringLiteral("C:\\KX_Data\\_Bkp\\")));
        CreateFolder(base.BackupFolder);
    });
    step([&] {
        base.NotesFolder = folderOf("Dossier_Notes", "");
        if (base.NotesFolder.isEmpty()) {
            base.NotesFolder =
                OldNotesFolder(base.ConfigFolder, QStringLiteral("C:\\Brevanta\\Ondivox\\Notes\\"));
            if (!base.NotesFolder.isEmpty())
                file.Write(QStringLiteral("Dossier_Notes"), base.NotesFolder);
        }
        CreateFolder(base.NotesFolder);
        Lib_Public::TraceLog(b, -1, -1, QStringLiteral("Notes_Folder: ") + base.NotesFolder);
        CreateFolder(base.NotesFolder + QStringLiteral("Artiste\\"));
        CreateFolder(base.NotesFolder + QStringLiteral("Disque\\"));
    });
    step([&] {
        base.ScheduleNotesFolder = folderOf("Dossier_Notes_Schedule", "");
        if (base.ScheduleNotesFolder.isEmpty()) {
            base.ScheduleNotesFolder = OldNotesFolder(
                base.ConfigFolder, QStringLiteral("C:\\Brevanta\\Ondivox\\Notes\\Conducteur\\"));
            if (!base.ScheduleNotesFolder.isEmpty())
                file.Write(QStringLiteral("Dossier_Notes_Schedule"), base.ScheduleNotesFolder);
        }
        CreateFolder(base.ScheduleNotesFolder);
        Lib_Public::TraceLog(b, -1, -1,
                             QStringLiteral("Schedule_Notes_Folder: ") + base.ScheduleNotesFolder);
    });
    step([&] { ReadSoundFolders(base, file); });
    step([&] {
        for (int16_t k = 0; k < base.StationCount; ++k) {
            base.Stations[size_t(k)].Label =
                file.Read(QStringLiteral("_Station_") + TwoDigits(k + 1), QStringLiteral("Lib"),
                          QStringLiteral("Station ") + QString::number(k + 1));
        }
    });
    return true;
}

}  // namespace

namespace Lib_Site {

QString StationLabel(int16_t base, int16_t station) {
    if (base < 0 || size_t(base) >= Site.Bases.size() || station < 1 ||
        size_t(station) > Site.Bases[size_t(base)].Stations.size()) {
        return {};
    }
    return Site.Bases[size_t(base)].Stations[size_t(station - 1)].Label;
}

void InitGeneralSite() {
    Lib_Public::EntryTrace(kLabel);
    // The site file of the suite, which this program writes too, ends every line as it does.
    Lib_Public::TrapStep(
        kLabel, [] { Lib_Systeme::IniDamage::HoldToLineEnds(Lib_Public::SiteConfigFile()); });
    Lib_Public::TrapStep(kLabel, [] { DetermineFichierSysteme(0); });
    // A count beyond 16 bits is reported; the site then has the one base its file describes.
    Site.SiteBaseCount = 1;
    Lib_Public::TrapStep(kLabel, [] {
        int16_t count = NumericInt16(ReadSite(QStringLiteral("NbBase"), QStringLiteral("1")));
        // A site file that counts no base still has the base its folders describe.
        if (count < 1) {
            Lib_Public::TraceLog(
                QStringLiteral("Warning: NbBase %1 below 1: base 1 is used").arg(count));
            count = 1;
        }
        Site.SiteBaseCount = ClampToTable(count, MaxBases, QStringLiteral("NbBase"));
    });
    if (Site.SiteBaseCount >= 2 && !SettleBase()) return;
    Lib_Public::TrapStep(kLabel, [] {
        CreateFolder(Lib_Public::CheckRep(
            ReadSite(QStringLiteral("Settings_Local_Folder"),
                     QStringLiteral("C:\\Brevanta\\Ondivox\\Settings\\_Local\\"))));
    });
    for (int16_t b = 0; b < Site.SiteBaseCount && b < MaxBases; ++b) {
        if (!BuildBase(b)) return;
    }
}

}  // namespace Lib_Site
