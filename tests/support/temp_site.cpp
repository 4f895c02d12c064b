// The temporary installation of temp_site.h.
#include "support/temp_site.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/daily_log.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "mainwindow/app_state.h"
#include "options/setup_state.h"
#include "platform/msgbox/msgbox.h"
#include "platform/paths/path_mapper.h"
#include "system/folders.h"
#include "system/frm_mainbis.h"

void ResetProgramState() {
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
    Lib_Systeme::ResetFolderMemory();
    MsgBox::SetAnswerer(nullptr);
    MsgBox::SetDialogAnswerer(nullptr);
}

TempSite::TempSite() : previousRoot_(qgetenv("KX7_ROOT")) {
    qputenv("KX7_ROOT", dir_.path().toUtf8());
    Paths::ResetRoot();
    ResetProgramState();
}

TempSite::~TempSite() {
    ResetProgramState();
    if (previousRoot_.isEmpty()) {
        qunsetenv("KX7_ROOT");
    } else {
        qputenv("KX7_ROOT", previousRoot_);
    }
    Paths::ResetRoot();
}

QString TempSite::Native(const QString& windowsPath) const {
    return Paths::ToNative(windowsPath);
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
