// The site set-up harness of site_run.h.
#include "support/site_run.h"

#include <QDir>

#include "mainwindow/app_state.h"
#include "mainwindow/restart.h"
#include "platform/text/cp1252.h"
#include "system/ini.h"
#include "system/versions.h"

namespace {

int endedWith = -1;

void RecordEnd(int code) {
    endedWith = code;
}

}  // namespace

SiteRun::SiteRun()
    : rootFolder_(RootFolder),
      commandLine_(CommandLine),
      versionCode_(WindowsVersionCode),
      endProcess_(Frm_Main_Shared::EndProcess) {
    RootFolder = QStringLiteral("C:\\Prog\\");
    CommandLine.clear();
    WindowsVersionCode = 10;
    endedWith = -1;
    Frm_Main_Shared::EndProcess = &RecordEnd;
    // Drives D: and E: are there, as on a station's computer; the program never makes a drive.
    for (const char* drive : {"D:\\", "E:\\"}) {
        QDir().mkpath(site.Native(QString::fromLatin1(drive)));
    }
}

SiteRun::~SiteRun() {
    RootFolder = rootFolder_;
    CommandLine = commandLine_;
    WindowsVersionCode = versionCode_;
    Frm_Main_Shared::EndProcess = endProcess_;
}

int SiteRun::EndedWith() {
    return endedWith;
}

void WriteIni(const TempSite& site, const QString& windowsPath, const QString& text) {
    QString crlf = text;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    WriteBytes(site.Native(windowsPath), Cp1252::Encode(crlf));
}

QString IniValue(const QString& windowsPath, const QString& section, const QString& key) {
    return Lib_Systeme::LectureIni(windowsPath, section, key, QStringLiteral("<absent>"));
}
