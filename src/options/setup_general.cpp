// The general settings of the options dialog: the computer settings file (sound card and output
// pipe 0, start with the session, stand-by, history days, the three work folders), the base's
// Music Story key pair and shared folder, the change marks of these controls, the start-up entry
// applied at once, and the two entry-trace switches, which are not stored.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cmath>
#include <source_location>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/number_text.h"
#include "core/settings_files.h"
#include "core/site_files.h"
#include "core/text_cleaning.h"
#include "options/box_values.h"
#include "options/checked_box.h"
#include "options/frm_setup.h"
#include "options/music_labels.h"
#include "options/sound_settings.h"
#include "sound/output_pipes.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/site_state.h"
#include "state/sound_state.h"
#include "system/folders.h"
#include "system/ini.h"
#include "system/processes.h"

namespace {

const QString kInitLabel = QStringLiteral("FrmSetup:InitSettings");
const QString kSaveLabel = QStringLiteral("FrmSetup:SaveSettings");
const QString kParametersLabel = QStringLiteral("FrmSetup:SaveSettingsParametres");
const QString kRebootLabel = QStringLiteral("FrmSetup:CheckReboot_Click");

// Keys of the computer settings file.
const QString kSoundCardSection = QStringLiteral("SoundCard");
const QString kActiveKey = QStringLiteral("Active");
const QString kOutSection = QStringLiteral("General_Out");
const QString kPipeNatureKey = QStringLiteral("Pipe_00_Nature");
const QString kPlayerSection = QStringLiteral("DirectX_Player_00");
const QString kDeviceKey = QStringLiteral("Device");
const QString kWindowsSection = QStringLiteral("Windows");
const QString kRebootKey = QStringLiteral("Reboot");
const QString kRebootTempoKey = QStringLiteral("RebootTempo");
const QString kRebootVeilleKey = QStringLiteral("RebootVeille");
const QString kHistorySection = QStringLiteral("Historique");
const QString kHistoryKey = QStringLiteral("NbJours");
const QString kDefaultDays = QStringLiteral("30");
const QString kFolderKey = QStringLiteral("Dossier");
// Keys of the base's files.
const QString kMsSection = QStringLiteral("MS");
constexpr std::array kMsKeys{"PbKey", "PvKey"};
const QString kSharedSection = QStringLiteral("MusicStory");
const QString kSharedKey = QStringLiteral("DossierPartage");

// The work folders, by index of TexteDossier: their section, their default under the program's
// "Local\KX7_Zunder\" folder, and the log line that names them at load.
struct WorkFolder {
    const char* section;
    const char* defaultFolder;
    const char* logName;
};
constexpr std::array<WorkFolder, 3> kWorkFolders{{
    {"Bya", "Bya\\", "Local_Web_Folder_Bya: "},
    {"MusicStory", "MusicStory\\", "Local_Web_Folder_MusicStory: "},
    {"Podcast", "Podcast\\", "Local_Web_Folder_Podcast: "},
}};

// The Bya service's settings, by index of TexteBya, in the computer settings file's [Bya]
// section beside the work folder. The defaults only hold the place of the station's own values:
// the key's form is "1-" and 62 hexadecimal digits, the account's four digits.
struct ByaSetting {
    const char* key;
    const char* fallback;
};
constexpr std::array<ByaSetting, 3> kByaSettings{{
    {"URL", "http://bya.example.com/BROWSER"},
    {"Cle", "1-00000000000000000000000000000000000000000000000000000000000000"},
    {"Compte", "0000"},
}};
const QString kByaSection = QStringLiteral("Bya");

// The Music Story relay's settings, by index of TexteMSRelais, in the computer settings file's
// [MusicStory] section beside the work folder. The defaults hold the place of the station's own
// values: the consumer key and secret are 40 lower-case hexadecimal digits each. The video host
// is the one whose links play as videos; its embed page is opened in the web browser.
constexpr std::array<ByaSetting, 5> kRelaySettings{{
    {"Relais", "http://relay.example.com/QKV/MusicStory"},
    {"API", "http://api.example.com/fr/"},
    {"ConsumerKey", "0000000000000000000000000000000000000000"},
    {"ConsumerSecret", "0000000000000000000000000000000000000000"},
    {"Video", "www.youtube.com"},
}};
const QString kRelaySection = QStringLiteral("MusicStory");

QString ComputerSettingsFile() {
    return Lib_Public::NomFichierSettings({}, QStringLiteral(".Ini"));
}

// The base's system file, or empty when the base has no configuration folder (a bare file name
// would be looked for in the current folder).
QString BaseSystemFile() {
    const QString file = Lib_Site::DetermineFichierSysteme(Program.CurrentBase);
    return file.contains(u'\\') ? file : QString();
}

QString Read(const QString& file, const QString& section, const QString& key,
             const QString& fallback) {
    return Lib_Systeme::LectureIni(file, section, key, fallback);
}

void ReadBox(QCheckBox* box, const QString& file, const QString& section, const QString& key,
             const QString& fallback) {
    BoxValues::SetValue(box, Lib_Site::NumericInt16(Read(file, section, key, fallback)));
}

}  // namespace

QString FrmSetup::ProgramSettingsFile(const QString& label) {
    if (Program.CurrentBase < 0 || Program.CurrentBase >= Lib_Site::MaxBases) {
        Lib_Public::ReportError(
            label, ErrNo::OutOfRange,
            QStringLiteral("Subscript out of range: base %1").arg(Program.CurrentBase));
        return {};
    }
    const QString& folder = Site.BaseConfigFolders[size_t(Program.CurrentBase)];
    if (BlankText::IsBlank(folder)) Lib_Site::InitGeneralPath(Program.CurrentBase);
    if (BlankText::IsBlank(folder)) {
        Lib_Public::ReportError(label, ErrNo::PathNotFound,
                                QStringLiteral("Path not found: configuration folder of base %1")
                                    .arg(Program.CurrentBase));
        return {};
    }
    return Lib_Public::CheckRep(folder) + QStringLiteral("KX7_Zunder.Ini");
}

QString FrmSetup::ProgramSettingsFileKnown() {
    if (Program.CurrentBase < 0 || Program.CurrentBase >= Lib_Site::MaxBases) return {};
    const QString& folder = Site.BaseConfigFolders[size_t(Program.CurrentBase)];
    if (BlankText::IsBlank(folder)) return {};
    return Lib_Public::CheckRep(folder) + QStringLiteral("KX7_Zunder.Ini");
}

void FrmSetup::InitSettings() {
    Lib_Public::EntryTrace(kInitLabel);
    auto step = [](auto&& body, std::source_location where = std::source_location::current()) {
        Lib_Public::TrapStep(kInitLabel, body, where);
    };

    step([this] {
        const QString systemFile = BaseSystemFile();
        if (systemFile.isEmpty()) return;
        texteMSDossier_->setText(
            Lib_Public::CheckRep(Read(systemFile, kSharedSection, kSharedKey, {})));
    });
    const QString file = ComputerSettingsFile();
    step([&] {
        ReadBox(checkSoundCard_, file, kSoundCardSection, kActiveKey, QStringLiteral("1"));
    });
    if (BoxValues::Value(checkSoundCard_) == 1) {
        // The nature comes first: choosing it prepares the device list. Either may be refused
        // by its list (the list keeps its line); that is no fault of the settings.
        auto select = [](QComboBox* combo, const QString& stored) {
            try {
                const int16_t index = Lib_Site::NumericInt16(stored);
                if (index >= 0 && index < combo->count()) combo->setCurrentIndex(index);
            } catch (...) {
            }
        };
        select(comboNature_, Read(file, kOutSection, kPipeNatureKey, QStringLiteral("0")));
        select(comboDevice_, Read(file, kPlayerSection, kDeviceKey, QStringLiteral("0")));
    }
    // The suite closes these two boxes on Windows 8 (version codes 8 to 11, the code this
    // platform reports among them); the session's autostart entry that stands for the start-up
    // shortcut here works on every system, so they are read, shown and stored whatever the code.
    step([&] { ReadBox(checkReboot_[0], file, kWindowsSection, kRebootKey, QStringLiteral("0")); });
    step([&] {
        texteRebootTemporisation_->setText(
            Read(file, kWindowsSection, kRebootTempoKey, QStringLiteral("10000")));
    });
    step([&] {
        ReadBox(checkReboot_[1], file, kWindowsSection, kRebootVeilleKey, QStringLiteral("0"));
    });
    step([&] {
        const int variant =
            Read(file, kRelaySection, QStringLiteral("FicheMorceau"), QStringLiteral("1")).toInt();
        trackSheetVariant_ = variant >= 1 && variant <= 3 ? variant : 1;
    });
    step([&] {
        const QString page =
            BlankText::Trim(Read(file, kRelaySection, QStringLiteral("PageRecherche"), {}));
        webSearchPage_ = page.isEmpty() ? kWebSearchPage : page;
    });
    step([&] {
        updateServer_ =
            BlankText::Trim(Read(file, QStringLiteral("MiseAJour"), QStringLiteral("URL"), {}));
    });
    step([&] {
        // A count that is not a number would have the purge take ten days: it never gets there.
        QString days = Read(file, kHistorySection, kHistoryKey, kDefaultDays);
        if (!CheckedBox::IsNumber(days)) {
            Lib_Public::TraceLog(QStringLiteral("Settings: [Historique] NbJours=\"") + days +
                                 QStringLiteral("\" is not a number: the default ") + kDefaultDays +
                                 QStringLiteral(" is used"));
            days = kDefaultDays;
        }
        texteNbJoursHistorique_->setText(days);
    });
    for (size_t i = 0; i < kWorkFolders.size(); ++i) {
        step([&] {
            const WorkFolder& work = kWorkFolders[i];
            const QString fallback = Lib_Public::CheckRep(Program.RootFolder) +
                                     QStringLiteral("Local\\KX7_Zunder\\") +
                                     QLatin1String(work.defaultFolder);
            const QString folder =
                Lib_Public::CheckRep(Read(file, QLatin1String(work.section), kFolderKey, fallback));
            texteDossier_[i]->setText(folder);
            if (!BlankText::IsBlank(folder)) {
                Lib_Systeme::VerificationEtCreationRepertoire(folder, true);
            }
            Lib_Public::TraceLog(QLatin1String(work.logName) + folder);
        });
    }
    for (size_t i = 0; i < kByaSettings.size(); ++i) {
        step([&] {
            texteBya_[i]->setText(Read(file, kByaSection, QLatin1String(kByaSettings[i].key),
                                       QLatin1String(kByaSettings[i].fallback)));
        });
    }
    for (size_t i = 0; i < kRelaySettings.size(); ++i) {
        step([&] {
            texteMSRelais_[i]->setText(Read(file, kRelaySection,
                                            QLatin1String(kRelaySettings[i].key),
                                            QLatin1String(kRelaySettings[i].fallback)));
        });
    }
    step([this] {
        const QString programFile = ProgramSettingsFile(kInitLabel);
        if (programFile.isEmpty()) return;
        for (size_t i = 0; i < kMsKeys.size(); ++i) {
            texteMS_[i]->setText(Read(programFile, kMsSection, QLatin1String(kMsKeys[i]), {}));
        }
    });
    step([this] { musicLabels_->InitGeneralMus(); });
    Settings.SettingsDirtyFlags.General = false;
}

void FrmSetup::SaveSettings(SettingsSave& save) {
    Lib_Public::EntryTrace(kSaveLabel);
    auto step = [](auto&& body, std::source_location where = std::source_location::current()) {
        Lib_Public::TrapStep(kSaveLabel, body, where);
    };
    // A value out of its range that reached a box without being typed is put back, not stored.
    step([this] {
        checkedDelay_->Check();
        checkedDays_->Check();
    });
    step([&] {
        if (BlankText::IsBlank(texteMSDossier_->text()) || !BaseSystemFile().isEmpty()) return;
        Lib_Public::ReportError(kSaveLabel, ErrNo::PathNotFound,
                                QStringLiteral("Path not found: KX7_Systeme.ini"));
    });
    QString programFile;
    step([&] { programFile = ProgramSettingsFile(kSaveLabel); });
    // A value that did not reach its file keeps the group changed: the next save tries again.
    if (save.WriteAll(kSaveLabel, [&] { return StoredGeneral(programFile); })) {
        Settings.SettingsDirtyFlags.General = false;
    }
}

StoredSettings FrmSetup::StoredGeneral(const QString& programFile) const {
    StoredSettings settings;
    auto add = [&](const QString& file, const QString& section, const QString& key,
                   const QString& value) {
        settings.append({file, section, key, value});
    };
    auto addBox = [&](const QCheckBox* box, const QString& file, const QString& section,
                      const QString& key) {
        add(file, section, key, QString::number(BoxValues::Value(box)));
    };
    // A blank shared folder is never written: the base keeps the one it has.
    if (const QString systemFile = BaseSystemFile();
        !systemFile.isEmpty() && !BlankText::IsBlank(texteMSDossier_->text())) {
        add(systemFile, kSharedSection, kSharedKey, texteMSDossier_->text());
    }
    if (!programFile.isEmpty()) {
        for (size_t i = 0; i < kMsKeys.size(); ++i) {
            add(programFile, kMsSection, QLatin1String(kMsKeys[i]), texteMS_[i]->text());
        }
    }
    const QString file = ComputerSettingsFile();
    // Whatever the version code, as the load reads them.
    addBox(checkReboot_[0], file, kWindowsSection, kRebootKey);
    add(file, kWindowsSection, kRebootTempoKey, texteRebootTemporisation_->text());
    addBox(checkReboot_[1], file, kWindowsSection, kRebootVeilleKey);
    add(file, kHistorySection, kHistoryKey, texteNbJoursHistorique_->text());
    addBox(checkSoundCard_, file, kSoundCardSection, kActiveKey);
    for (size_t i = 0; i < kWorkFolders.size(); ++i) {
        add(file, QLatin1String(kWorkFolders[i].section), kFolderKey, texteDossier_[i]->text());
    }
    for (size_t i = 0; i < kByaSettings.size(); ++i) {
        add(file, kByaSection, QLatin1String(kByaSettings[i].key), texteBya_[i]->text());
    }
    for (size_t i = 0; i < kRelaySettings.size(); ++i) {
        add(file, kRelaySection, QLatin1String(kRelaySettings[i].key), texteMSRelais_[i]->text());
    }
    if (BoxValues::Value(checkSoundCard_) == 1) {
        add(file, kOutSection, kPipeNatureKey, QString::number(comboNature_->currentIndex()));
        add(file, kPlayerSection, kDeviceKey, QString::number(Sound.OutputPipeTable[0].Device));
    }
    return settings;
}

void FrmSetup::SaveSettingsParametres(SettingsSave& /*save*/) {
    Lib_Public::EntryTrace(kParametersLabel);
    Settings.SettingsDirtyFlags.Parameter = false;
}

void FrmSetup::MarkGeneralChanged() {
    if (!Settings.SetupLoading) Settings.SettingsDirtyFlags.General = true;
}

void FrmSetup::CheckReboot_Click(int /*index*/) {
    Settings.StartWithSession = BoxValues::Value(checkReboot_[0]) == 1;
    if (Settings.SetupLoading) return;
    // The start-up entry follows box 0 whichever box was clicked; its own failures are its
    // routine's, and a failure here changes nothing worth a report.
    try {
        const double asked = std::nearbyint(Lib_Public::Val(texteRebootTemporisation_->text()));
        int32_t delay = int32_t(std::clamp(asked, double(INT32_MIN), double(INT32_MAX)));
        Lib_Systeme::CreateShortCutStartUp(Settings.StartWithSession, delay, kRebootLabel);
    } catch (...) {
    }
    Settings.SettingsDirtyFlags.General = true;
}

void FrmSetup::TexteRebootTemporisation_Change() {
    Settings.StartDelayText = texteRebootTemporisation_->text();
    MarkGeneralChanged();
}

void FrmSetup::ComboNatureTrancheOut_Click() {
    // The nature means nothing while the sound card is not used.
    if (BoxValues::Value(checkSoundCard_) != 1) return;
    MarkGeneralChanged();
    if (sound_ != nullptr) sound_->ComboNatureTrancheOut_Click();
}

void FrmSetup::ComboPeripheriqueOut_Click() {
    MarkGeneralChanged();
    if (sound_ != nullptr) sound_->ComboPeripheriqueOut_Click();
}

void FrmSetup::CheckLogDebug_Click() {
    Settings.TraceLogActive = BoxValues::Value(checkLogDebug_) == 1;
}

void FrmSetup::CheckDebugEcran_Click() {
    Settings.DebugScreenActive = BoxValues::Value(checkDebugEcran_) == 1;
}
