// The temporary installation of temp_site.h.
#include "support/temp_site.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/daily_log.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/settings_files.h"
#include "core/site_files.h"
#include "core/site_model.h"
#include "core/sound_folders.h"
#include "dialogs/frm_selectbase.h"
#include "mainwindow/app_state.h"
#include "options/setup_state.h"
#include "platform/msgbox/msgbox.h"
#include "platform/paths/path_mapper.h"
#include "system/folders.h"
#include "system/frm_mainbis.h"
#include "system/frm_menu.h"
#include "system/frm_msg.h"
#include "system/look.h"
#include "system/systray.h"

void ResetProgramState() {
    // A program folder under the temporary root: nothing a test writes lands in the current folder.
    RootFolder = QStringLiteral("C:\\Prog\\");
    SettingsFolder.clear();
    CommandLine.clear();
    InstanceNo = 0;
    CurrentBase = 0;
    CurrentStation = 1;
    ProgramClosing = false;
    QuitConfirmed = false;
    DevEnvironmentRun = false;
    FrmSetupLoaded = false;
    TraceLogActive = false;
    DebugScreenActive = false;
    TechLogFolder.clear();
    FrmSetup_Shared::ListeLog.clear();
    Frm_Main_Shared::ListeIncidents.assign(1, QStringList());
    Frm_Main_Shared::CheckIncidents_Click = nullptr;
    Frm_Main_Shared::Quitter = nullptr;
    LastError = ErrObject();
    LogState = LogStateRecord();
    DailyLogState = DailyLogStateRecord();
    Frm_MainBis::Unload();
    FrmMsg::Unload();
    FrmMenu::Unload();
    // Before the tray unloads: a stand-by left open must not renew the start-up entry.
    FrmSetup_Shared::StartWithSession = false;
    FrmSetup_Shared::StartDelayText = QStringLiteral("10000");
    FrmSysTray::Unload();
    StandbyActive = false;
    Lib_SysTray::SetTrayAvailability(nullptr);
    LookStyle = 0;
    LookVariant = 0;
    DisplayScale = 0.0f;
    Lib_Systeme::ResetFolderMemory();
    ZoneSoundFolder = ZoneSoundFolderTable();
    ZoneLocalFolder.fill(QString());
    ZoneDataFolder.fill(QString());
    Lib_Public::ResetSoundFolderState();
    ConfigIniPath.clear();
    BaseConfigFolders.fill(QString());
    SettledBaseNumber = 0;
    Bases.fill(BaseDescriptor());
    SiteBaseCount = 0;
    SelectedBase = 0;
    SelectedStation = 0;
    FrmSelectBase::OnShowModal = nullptr;
    MsgBox::SetAnswerer(nullptr);
    MsgBox::SetDialogAnswerer(nullptr);
}

namespace {
void RestoreEnv(const char* name, const QByteArray& value) {
    if (value.isEmpty()) {
        qunsetenv(name);
    } else {
        qputenv(name, value);
    }
}
}  // namespace

TempSite::TempSite()
    : previousRoot_(qgetenv("KX7_ROOT")), previousConfig_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("KX7_ROOT", dir_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/config")).toUtf8());
    Paths::ResetRoot();
    ResetProgramState();
}

TempSite::~TempSite() {
    ResetProgramState();
    RestoreEnv("KX7_ROOT", previousRoot_);
    RestoreEnv("XDG_CONFIG_HOME", previousConfig_);
    Paths::ResetRoot();
}

QString TempSite::Native(const QString& windowsPath) const {
    return Paths::ToNative(windowsPath);
}

QString TempSite::AutostartEntry() const {
    return dir_.path() + QStringLiteral("/config/autostart/Ondivox - Zunder.desktop");
}

QStringList TempSite::LogLines() const {
    QStringList lines;
    if (Frm_MainBis::IsLoaded()) lines += Frm_MainBis::Instance().ListeLogTemp;
    lines += FrmSetup_Shared::ListeLog;
    return lines;
}

QStringList TempSite::LogLinesWith(const QString& text) const {
    return LogLines().filter(text);
}

void WriteBytes(const QString& native, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(native).absolutePath());
    QFile file(native);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

QByteArray ReadBytes(const QString& native) {
    QFile file(native);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
