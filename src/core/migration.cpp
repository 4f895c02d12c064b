// The site configuration INI path of migration.h, and the one-time writing of the site files from
// the previous generation's settings. No program of the suite writes the site files on this
// platform, so they are written whenever the site configuration INI is missing; without the old
// settings every value is its default, which gives a working one-base site.
#include "core/migration.h"

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "core/site_files.h"
#include "core/text_cleaning.h"
#include "platform/msgbox/msgbox.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/folders.h"
#include "system/ini.h"
#include "system/ini_writes.h"
#include "system/registry.h"
#include "system/versions.h"

namespace {

const QString kLabel = QStringLiteral("Lib_Public:DetermineDossierConfig");

constexpr int32_t kTypeMismatch = 13;

const QString kOldSection = QStringLiteral("Brevanta");
const QString kOff = QStringLiteral("0FF");  // a zero, then two F: the old files' "off"
const QString kOn = QStringLiteral("ON");
const QString kDefaultSiteLabel = QStringLiteral("Nom de la radio");

// An old folder key of "Qz_sys.ini" and the key it becomes in the base's "KX7_Systeme.ini".
struct FolderRow {
    const char* oldKey;
    const char* defaultValue;  // nullptr: RootFolder
    const char* newKey;
};
constexpr std::array kFolderRows{
    FolderRow{"REPLOG", "C:\\BrevLog\\", "Dossier_Log"},
    FolderRow{"REPLOGPUB", "C:\\BrevLog\\Pub\\", "Dossier_Log_Pub"},
    FolderRow{"REPBLOCNOTES", "C:\\Brevanta\\Ondivox\\Notes\\", "Dossier_Notes"},
    FolderRow{"REPLOCAL", nullptr, "Dossier_Local"},
    FolderRow{"REPPARTAGE", nullptr, "Dossier_Shared"},
    FolderRow{"REPBTR", "C:\\BTRieve\\Data\\", "Dossier_Data"},
    FolderRow{"REPSAUVEGARDE", "C:\\BTRieve\\Data\\", "Dossier_Data_Backup"},
};

// A sound category's old key prefix and the section its folders go to.
struct SoundRow {
    const char* oldPrefix;
    const char* newSection;
};
constexpr std::array kSoundRows{
    SoundRow{"000_", "Dossiers_Sons_Mus"}, SoundRow{"JIN_", "Dossiers_Sons_Jin"},
    SoundRow{"LIN_", "Dossiers_Sons_Lin"}, SoundRow{"RUB_", "Dossiers_Sons_Rub"},
    SoundRow{"INF_", "Dossiers_Sons_Inf"}, SoundRow{"PUB_", "Dossiers_Sons_Pub"},
    SoundRow{"PRE_", "Dossiers_Sons_Pre"}, SoundRow{"TMP_", "Dossiers_Sons_Tmp"},
};
constexpr int kOldSoundFolders = 10;

const QString kThemeKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager");
const QString kStyleAdvice = QStringLiteral(
    "Le poste utilise le style 'Windows standard'\r\n\r\n"
    "Pour une avoir une interface optimisée, nous vous conseillons d'utiliser un style "
    "'Windows XP'\r\n\r\n"
    "Pour faire le changement,  cliquez droit sur le bureau de windows et choisissez "
    "'Propriétés'");

QString Digits(int value, int16_t width) {
    return Lib_Public::N2S(value, width, 0, QStringLiteral("0"));
}

bool IsVistaOrLater(int32_t code) {
    return code >= 6 && code <= 11;
}

// A text that must be a number as a whole (blanks around it allowed), rounded to 16 bits; a text
// that is not a number is reported and gives nothing.
std::optional<int16_t> WholeInt16(const QString& text) {
    bool ok = false;
    const double value = std::nearbyint(BlankText::Trim(text).toDouble(&ok));
    if (!ok) {
        Lib_Public::ReportError(kLabel, kTypeMismatch, QStringLiteral("Type mismatch: ") + text);
        return std::nullopt;
    }
    if (!(value >= INT16_MIN && value <= INT16_MAX)) {
        throw std::overflow_error("Overflow: " + text.toStdString());
    }
    return int16_t(value);
}

// Everything read from one base's old files and written into its new one.
class BaseMigration {
public:
    BaseMigration(const QString& winIni, const QString& config, int16_t count,
                  Lib_Systeme::IniWrites& writes)
        : winIni_(winIni), config_(config), count_(count), writes_(writes) {}

    void Run(int16_t number, const QString& folder, int16_t& stations) {
        const QString nn = Digits(number, 2);
        oldSys_ = folder + QStringLiteral("Qz_sys.ini");
        sys_ = folder + QStringLiteral("KX7_Systeme.ini");
        section_ = QStringLiteral("Base_") + nn;
        bbb_ = Digits(number, 3);
        if (BlankText::IsBlank(folder)) {
            // Without a folder there is no file to read or write: only the site learns the base.
            Lib_Public::TraceLog(QStringLiteral("Warning: Win.ini [Brevanta] Ini_Base_") + nn +
                                 QStringLiteral(" is empty: base ") + nn +
                                 QStringLiteral(" has no site file"));
            Step([&] { Write(config_, section_, "Dossier_Config_Global", folder); });
            return;
        }
        // A count that cannot be read leaves the one of the previous base.
        Step([&] {
            const auto read = WholeInt16(Read(oldSys_, "Stations", "Nb_Max", QStringLiteral("1")));
            if (read) stations = *read;
        });
        // The new file holds what the site can use, the first stations of the base: two-digit
        // section numbers could not tell more than 99 apart in any case.
        Step([&] {
            stations =
                Lib_Site::ClampToTable(stations, Lib_Site::MaxStations, QStringLiteral("Nb_Max"));
        });
        Step([&] { WriteBaseSection(nn, stations); });
        Step([&] { Write(config_, section_, "Dossier_Config_Global", folder); });
        for (const FolderRow& row : kFolderRows) Step([&] { MigrateFolder(row); });
        for (int16_t m = 1; m <= stations; ++m) Step([&] { MigrateStation(m); });
        for (const SoundRow& row : kSoundRows) {
            for (int k = 0; k < kOldSoundFolders; ++k) Step([&] { MigrateSoundFolder(row, k); });
        }
    }

private:
    template <class F>
    static void Step(F&& f) {
        Lib_Public::TrapStep(kLabel, std::forward<F>(f));
    }

    static QString Read(const QString& file, const QString& section, const char* key,
                        const QString& defaultValue = {}) {
        return Lib_Systeme::LectureIni(file, section, QLatin1String(key), defaultValue);
    }
    void Write(const QString& file, const QString& section, const char* key, const QString& value) {
        writes_.Write(file, section, QLatin1String(key), value);
    }

    void WriteBaseSection(const QString& nn, int16_t stations) {
        const QString label =
            count_ == 1
                ? Read(oldSys_, "Div_radio", "Nom_Radio", kDefaultSiteLabel)
                : Lib_Systeme::LectureIni(winIni_, kOldSection, QStringLiteral("Base_") + nn,
                                          QStringLiteral("Base ") + nn);
        Write(sys_, section_, "Lib", label);
        Write(sys_, section_, "Actif", QStringLiteral("1"));
        Write(sys_, section_, "NbStation", QString::number(stations));
        Write(sys_, section_, "NoStation", QStringLiteral("1"));
    }

    void MigrateFolder(const FolderRow& row) {
        const bool unc = Read(oldSys_, "UNC_Actif", row.oldKey, kOff) == kOn;
        const QString defaultValue = row.defaultValue != nullptr
                                         ? QString::fromLatin1(row.defaultValue)
                                         : Program.RootFolder;
        const QString value =
            Read(oldSys_, unc ? QStringLiteral("Repertoires_UNC") : QStringLiteral("Repertoires"),
                 row.oldKey, defaultValue);
        Write(sys_, section_, row.newKey, value);
    }

    void MigrateStation(int16_t m) {
        const QString section = section_ + QStringLiteral("_Station_") + Digits(m, 2);
        const QString key = QStringLiteral("Station_") + Digits(m, 3);
        const QString label = Lib_Systeme::LectureIni(oldSys_, QStringLiteral("Div_Radio"), key,
                                                      QStringLiteral("Station ") + Digits(m, 2));
        Write(sys_, section, "Lib", label);
        Write(sys_, section, "Actif", QStringLiteral("1"));
    }

    void MigrateSoundFolder(const SoundRow& row, int k) {
        const QString key = QLatin1String(row.oldPrefix) + Digits(k, 2);
        const bool unc =
            Lib_Systeme::LectureIni(oldSys_, QStringLiteral("UNC_Actif") + bbb_, key, kOff) == kOn;
        const QString section = (unc ? QStringLiteral("Repertoire_Station_UNC_")
                                     : QStringLiteral("Repertoire_Station_")) +
                                bbb_;
        const QString value = Lib_Systeme::LectureIni(oldSys_, section, key);
        if (BlankText::IsBlank(value)) return;
        // The state character and its separator go; the folder stays as it was written.
        writes_.Write(sys_, QLatin1String(row.newSection), Digits(k, 2), value.mid(2));
    }

    QString winIni_;
    QString config_;
    int16_t count_;
    QString oldSys_;
    QString sys_;
    QString section_;
    QString bbb_;
    Lib_Systeme::IniWrites& writes_;
};

void MigrateSite(const QString& config) {
    const QString winIni =
        Lib_Public::CheckRep(Lib_Systeme::GetWinDir()) + QStringLiteral("Win.ini");
    auto readOld = [&](const QString& key, const QString& defaultValue) {
        return Lib_Systeme::LectureIni(winIni, kOldSection, key, defaultValue);
    };

    QString firstFolder;
    int16_t count = 1;
    Lib_Public::TrapStep(kLabel, [&] {
        const bool unc = readOld(QStringLiteral("UNC_Actif"), kOff) == kOn;
        firstFolder = Lib_Public::CheckRep(
            readOld(unc ? QStringLiteral("INI_ONDIVOX_UNC") : QStringLiteral("INI_ONDIVOX"),
                    Program.RootFolder + QStringLiteral("Config\\")));
    });
    Lib_Public::TrapStep(kLabel, [&] {
        count = Lib_Site::NumericInt16(readOld(QStringLiteral("Nb_Base"), QStringLiteral("0")));
        if (count < 1) count = 1;
        // The first bases only, as for the stations of a base.
        count = Lib_Site::ClampToTable(count, Lib_Site::MaxBases, QStringLiteral("Nb_Base"));
    });
    // What could not be written is told once the whole site is done.
    Lib_Systeme::IniWrites writes;
    Lib_Public::TrapStep(kLabel, [&] {
        const QString site = QStringLiteral("Site");
        writes.Write(config, site, QStringLiteral("Lib"),
                     Lib_Systeme::LectureIni(firstFolder + QStringLiteral("Qz_sys.ini"),
                                             QStringLiteral("Div_radio"),
                                             QStringLiteral("Nom_Radio"), kDefaultSiteLabel));
        writes.Write(config, site, QStringLiteral("Actif"), QStringLiteral("1"));
        writes.Write(config, site, QStringLiteral("NbBase"), QString::number(count));
        writes.Write(config, site, QStringLiteral("NoBase"), QStringLiteral("1"));
    });

    BaseMigration migration(winIni, config, count, writes);
    int16_t stations = 0;
    for (int16_t n = 1; n <= count; ++n) {
        QString folder = firstFolder;
        if (count > 1) folder = readOld(QStringLiteral("Ini_Base_") + Digits(n, 2), QString());
        migration.Run(n, folder, stations);
    }
    writes.Log();
}

void AdviseThemedStyle(const QString& config) {
    QString theme;
    Lib_Systeme::Reg_GetValue(Lib_Systeme::RegRoot::CurrentUser, kThemeKey,
                              QStringLiteral("ThemeActive"), theme);
    if (Lib_Public::Val(theme) != 0) return;
    const QString section = QStringLiteral("ThemeWindows");
    if (Lib_Systeme::LectureIni(config, section, QStringLiteral("Msg"), QStringLiteral("0")) !=
        QStringLiteral("0")) {
        return;
    }
    Lib_Public::ShowMessageBox(kStyleAdvice, MsgBox::Buttons::Ok, MsgBox::Icon::Information,
                               Program.Caption);
    Lib_Systeme::IniWrites writes;
    writes.Write(config, section, QStringLiteral("Msg"), QStringLiteral("1"));
    writes.Log();
}

}  // namespace

namespace Lib_Public {

QString SiteConfigFile() {
    return Program.RootFolder + QStringLiteral("Settings\\KX7_Config.ini");
}

QString DetermineDossierConfig() {
    EntryTrace(kLabel);
    const QString config = SiteConfigFile();
    TrapStep(kLabel, [] {
        if (Program.WindowsVersionCode == 0) Lib_Systeme::GetOSDisplayString();
    });
    TrapStep(kLabel, [] {
        Lib_Systeme::VerificationEtCreationRepertoire(
            Program.RootFolder + QStringLiteral("Settings\\"), true);
    });
    bool exists = true;
    TrapStep(kLabel, [&] { exists = Lib_Systeme::File_Exist(config, kLabel, false); });
    if (!exists) MigrateSite(config);
    // The advice concerns the classic style of older systems only.
    if (!IsVistaOrLater(Program.WindowsVersionCode))
        TrapStep(kLabel, [&] { AdviseThemedStyle(config); });
    return config;
}

}  // namespace Lib_Public
