// The site files of site_files.h: where the site configuration INI and each base's site file are,
// and the table of the bases' configuration folders filled from the site configuration INI.
#include "core/site_files.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/migration.h"
#include "core/number_text.h"
#include "core/site_model.h"
#include "core/text_cleaning.h"
#include "state/program_state.h"
#include "state/site_state.h"
#include "system/folders.h"
#include "system/ini.h"

namespace {

// Resolves a base's configuration folder from INI text and caches it in Site.BaseConfigFolders,
// the table the path functions share. DetermineFichierSysteme returns a path from that table and
// calls InitGeneralPath when the entry is blank; InitGeneralPath sets Site.ConfigIniPath first,
// because the base count and the folders are then read from that file. The table is subscripted by
// base index from 0, while INI sections and the DetermineDossierConfig_ functions use the base
// number from 1, so index 1 goes with [Base_02]. Work runs inside TrapStep, so a failed step
// leaves its result at the initial value and the caller still gets an answer.
const QString kFichierSystemeLabel = QStringLiteral("Lib_Site:DetermineFichierSysteme");
const QString kInitPathLabel = QStringLiteral("Lib_Site:InitGeneralPath");
const QString kBasesDossierLabel =
    QStringLiteral("Lib_Public:DetermineDossierConfig_Bases_Dossier");
const QString kBasesNombreLabel = QStringLiteral("Lib_Public:DetermineDossierConfig_Bases_Nombre");
const QString kFichierLabel = QStringLiteral("Lib_Public:DetermineDossierConfig_Fichier");

const QString kSystemFileName = QStringLiteral("KX7_Systeme.ini");
const QString kDefaultConfigFolder = QStringLiteral("C:\\Brevanta\\Ondivox\\Config\\");
// The same key is read from [Site] and from the [Base_NN] sections; which of them comes first
// depends on the function.
const QString kConfigKey = QStringLiteral("Dossier_Config_Global");

// The keys a base's own section may hold: a section with none of them is taken as absent.
constexpr std::array kBaseSectionKeys{
    "Lib",           "Actif",           "NbStation",     "NoStation",
    "Dossier_Log",   "Dossier_Log_Pub", "Dossier_Notes", "Dossier_Notes_Schedule",
    "Dossier_Local", "Dossier_Shared",  "Dossier_Data",  "Dossier_Data_Backup",
};
// A default no INI value can hold, to tell a missing key from an empty one.
const QString kAbsent = QStringLiteral("\x01");

QString BaseSectionName(int16_t baseNumber) {
    return QStringLiteral("Base_") + Lib_Public::N2S(baseNumber, 2, 0, QStringLiteral("0"));
}

bool IsBaseIndex(int16_t index) {
    return index >= 0 && index < Lib_Site::MaxBases;
}

// Fills one entry and makes sure its folder exists.
void FillBaseFolder(int16_t index) {
    QString& folder = Site.BaseConfigFolders[size_t(index)];
    folder =
        Lib_Public::DetermineDossierConfig_Bases_Dossier(Site.ConfigIniPath, int16_t(index + 1));
    if (BlankText::IsBlank(folder)) return;
    if (!Lib_Systeme::FolderFound(folder)) {
        Lib_Systeme::VerificationEtCreationRepertoire(folder, true);
    }
}

}  // namespace

namespace Lib_Site {

int16_t NumericInt16(const QString& text) {
    const double value = std::nearbyint(Lib_Public::Val(text));
    // The test comes before the cast because converting a double outside the 16-bit range is
    // undefined. It is written as a negation so that a NaN is refused too. Rounding has already
    // happened: 32767.4 passes as 32767, while 32767.5 becomes 32768 and throws.
    if (!(value >= INT16_MIN && value <= INT16_MAX)) {
        throw std::overflow_error("Overflow: " + text.toStdString());
    }
    return int16_t(value);
}

int16_t ClampToTable(int16_t count, int16_t maximum, const QString& what) {
    // Only the upper bound is applied: with a maximum of 20, 25 gives 20, but 0 and negative
    // counts come back unchanged and are left to the caller.
    if (count <= maximum) return count;
    Lib_Public::TraceLog(QStringLiteral("Warning: %1 %2 above %3: only the first %3 are used")
                             .arg(what)
                             .arg(count)
                             .arg(maximum));
    return maximum;
}

QString BaseSection(const QString& systemFile, int16_t baseNumber) {
    const QString own = BaseSectionName(baseNumber);
    // Base 1 needs no probing, since its section is also the fallback.
    if (baseNumber == 1) return own;
    for (const char* key : kBaseSectionKeys) {
        // One key present is enough, even with an empty value, because only a missing key returns
        // kAbsent.
        if (Lib_Systeme::LectureIni(systemFile, own, QLatin1String(key), kAbsent) != kAbsent) {
            return own;
        }
    }
    return BaseSectionName(1);
}

QString DetermineFichierSysteme(int16_t noBase) {
    Lib_Public::EntryTrace(kFichierSystemeLabel);
    if (!IsBaseIndex(noBase)) {
        Lib_Public::ReportError(kFichierSystemeLabel, ErrNo::OutOfRange,
                                QStringLiteral("Subscript out of range: base %1").arg(noBase));
        return {};
    }
    QString folder;
    Lib_Public::TrapStep(kFichierSystemeLabel, [&] {
        if (BlankText::IsBlank(Site.BaseConfigFolders[size_t(noBase)])) InitGeneralPath(noBase);
    });
    Lib_Public::TrapStep(kFichierSystemeLabel, [&] {
        folder = Site.BaseConfigFolders[size_t(noBase)];
        if (BlankText::IsBlank(folder)) return;
        // Checked even when the entry was already filled, so a folder removed since then is
        // created again.
        if (!Lib_Systeme::FolderFound(folder)) {
            Lib_Systeme::VerificationEtCreationRepertoire(folder, true);
        }
    });
    // With a blank folder this is the bare file name. BaseFile in site_model.cpp takes a path
    // without a backslash as no file, and then reads defaults and writes nothing.
    return folder + kSystemFileName;
}

void InitGeneralPath(int16_t noBase) {
    Lib_Public::EntryTrace(kInitPathLabel);
    Lib_Public::TrapStep(kInitPathLabel,
                         [] { Site.ConfigIniPath = Lib_Public::DetermineDossierConfig(); });

    int16_t first = noBase;
    int16_t last = noBase;
    const bool ok = Lib_Public::TrapStep(kInitPathLabel, [&] {
        if (noBase != -1) return;
        first = 0;
        last = int16_t(Site.SiteBaseCount - 1);
        // A SiteBaseCount of 0 gives -1 here and leads to the INI. NbBase=25 is then capped to 20
        // and last becomes 19; NbBase=0 leaves last at -1 and the loop fills nothing.
        if (last < 0) {
            // The site model is not built yet: the site configuration INI says how many bases.
            const int16_t count = NumericInt16(
                Lib_Systeme::LectureIni(Site.ConfigIniPath, QStringLiteral("Site"),
                                        QStringLiteral("NbBase"), QStringLiteral("1")));
            last = int16_t(ClampToTable(count, MaxBases, QStringLiteral("NbBase")) - 1);
        }
    });
    // Without a readable count there is no range to fill, so the table stays as it was.
    if (!ok) return;
    if (noBase != -1 && !IsBaseIndex(noBase)) {
        Lib_Public::ReportError(kInitPathLabel, ErrNo::OutOfRange,
                                QStringLiteral("Subscript out of range: base %1").arg(noBase));
        return;
    }

    for (int16_t index = first; index <= last && index < MaxBases; ++index) {
        // The base in use, once settled, stays in entry 0: base 1's folder would replace it.
        if (index == 0 && noBase == -1 && Site.SettledBaseNumber > 0) continue;
        // Each base has its own step, so a folder that fails does not keep the following bases
        // from being filled.
        Lib_Public::TrapStep(kInitPathLabel, [&] { FillBaseFolder(index); });
    }
}

}  // namespace Lib_Site

namespace Lib_Public {

QString DetermineDossierConfig_Bases_Dossier(const QString& iniFile, int16_t noBase) {
    EntryTrace(kBasesDossierLabel);
    QString folder;
    TrapStep(kBasesDossierLabel, [&] {
        folder = Lib_Systeme::LectureIni(iniFile, BaseSectionName(noBase), kConfigKey,
                                         kDefaultConfigFolder);
        // A missing key has already given the default folder, so [Site] is consulted only when the
        // base's key is there but blank.
        if (BlankText::IsBlank(folder)) {
            folder = Lib_Systeme::LectureIni(iniFile, QStringLiteral("Site"), kConfigKey);
        }
        folder = CheckRep(folder);
    });
    return folder;
}

int16_t DetermineDossierConfig_Bases_Nombre(const QString& iniFile) {
    EntryTrace(kBasesNombreLabel);
    // Stays 0 when NbBase does not fit 16 bits, as the exception comes before the assignment.
    int16_t count = 0;
    TrapStep(kBasesNombreLabel, [&] {
        count = Lib_Site::NumericInt16(Lib_Systeme::LectureIni(
            iniFile, QStringLiteral("Sites"), QStringLiteral("NbBase"), QStringLiteral("1")));
    });
    return count;
}

QString DetermineDossierConfig_Fichier(const QString& iniFile, int16_t noBase) {
    EntryTrace(kFichierLabel);
    QString folder;
    TrapStep(kFichierLabel, [&] {
        // The order is the reverse of DetermineDossierConfig_Bases_Dossier: [Site] wins here, and
        // the base's own section is read only if that is blank. The /A and /B endings in the log
        // tell which of the two reads gave the folder.
        folder = Lib_Systeme::LectureIni(iniFile, QStringLiteral("Site"), kConfigKey);
        TraceLog(QStringLiteral("Dossier_Config_Global: ") + folder + QStringLiteral(" /A"));
    });
    TrapStep(kFichierLabel, [&] {
        if (!BlankText::IsBlank(folder)) return;
        folder = CheckRep(Lib_Systeme::LectureIni(iniFile, BaseSectionName(noBase), kConfigKey,
                                                  Program.RootFolder + QStringLiteral("Config\\")));
        TraceLog(QStringLiteral("Dossier_Config_Global: ") + folder + QStringLiteral(" /B"));
    });
    return CheckRep(folder);
}

}  // namespace Lib_Public
