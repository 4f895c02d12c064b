// The site set-up harness of site_run.h.
#include "support/site_run.h"

#include <QDir>

#include "platform/text/cp1252.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "system/ini.h"
#include "system/versions.h"

namespace {

// Sets up the program-wide values of a start-up and records the code of an asked program end.
// StartRun does this for both the constructor and NewRun, each time putting the recorded code back
// to -1. That code is one static value, shared by all instances.
int& Ended() {
    static int code = -1;
    return code;
}

}  // namespace

// The site member is built first, so the root folder saved here is the one in force after its
// construction.
SiteRun::SiteRun()
    : rootFolder_(Program.RootFolder),
      commandLine_(Program.CommandLine),
      versionCode_(Program.WindowsVersionCode) {
    StartRun();
    // Drives D: and E: are there, as on a station's computer; the program never makes a drive.
    for (const char* drive : {"D:\\", "E:\\"}) {
        QDir().mkpath(site.Native(QString::fromLatin1(drive)));
    }
}

SiteRun::~SiteRun() {
    Program.RootFolder = rootFolder_;
    Program.CommandLine = commandLine_;
    Program.WindowsVersionCode = versionCode_;
    QObject::disconnect(ending_);
}

void SiteRun::StartRun() {
    Program.RootFolder = QStringLiteral("C:\\Prog\\");
    Program.CommandLine.clear();
    Program.WindowsVersionCode = 10;
    Ended() = -1;
    // Drops the previous receiver, so that a repeated start does not leave two connected.
    QObject::disconnect(ending_);
    ending_ = QObject::connect(&ProgramNews::Instance(), &ProgramNews::ProcessEndAsked,
                               [](int code) { Ended() = code; });
}

void SiteRun::NewRun() {
    ResetProgramState();
    StartRun();
}

int SiteRun::EndedWith() {
    return Ended();
}

void WriteIni(const TempSite& site, const QString& windowsPath, const QString& text) {
    // Expects bare "\n" ends: a "\r\n" in the text would become "\r\r\n".
    QString crlf = text;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    WriteBytes(site.Native(windowsPath), Cp1252::Encode(crlf));
}

QString IniValue(const QString& windowsPath, const QString& section, const QString& key) {
    return Lib_Systeme::LectureIni(windowsPath, section, key, QStringLiteral("<absent>"));
}
