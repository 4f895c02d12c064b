// The temporary installation of temp_site.h.
#include "support/temp_site.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/libraries/loaded_library.h"
#include "platform/msgbox/msgbox.h"
#include "platform/paths/path_mapper.h"
#include "platform/text/cp1252.h"
#include "shell/frm_mainbis.h"
#include "shell/frm_menu.h"
#include "shell/frm_msg.h"
#include "shell/systray.h"
#include "state/fresh_run.h"
#include "state/log_state.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"

// Gives a test a private installation: the environment and the program's own state are switched to
// a temporary folder and put back afterwards, and helpers read and write files and logs there.
// TempSite runs this reset at both ends of its life, after its variables are set and again before
// they are restored. The order inside matters: windows unload while the state they use still
// stands, then the state records are reset, and only then is the root folder set, so that the
// reset cannot overwrite it.
void ResetProgramState() {
    // Windows first: a stand-by left open must not renew the start-up entry as the tray unloads.
    Settings.StartWithSession = false;
    Frm_MainBis::Unload();
    FrmMsg::Unload();
    FrmMenu::Unload();
    FrmSysTray::Unload();
    ProgramNews::Instance().disconnect();
    ProgramNews::Instance().ReleaseEnd();

    FreshRun::ResetStateRecords();
    // A program folder under the temporary root: nothing a test writes lands in the current folder.
    Program.RootFolder = QStringLiteral("C:\\Prog\\");
    FreshRun::ResetModules();
    // The message box layer lies below the registrations: its answerers and its stop are put
    // back here.
    MsgBox::SetAnswerer(nullptr);
    MsgBox::SetDialogAnswerer(nullptr);
    MsgBox::SetShownUnattended(false);
    MsgBox::SetStopReporter(nullptr);
    Libraries::SetFailureNotice(nullptr);
    MsgBox::ResetStop();
}

namespace {
// qgetenv gives an empty array for a variable that was not set, so an empty saved value is
// restored by unsetting the name.
void RestoreEnv(const char* name, const QByteArray& value) {
    if (value.isEmpty()) {
        qunsetenv(name);
    } else {
        qputenv(name, value);
    }
}
}  // namespace

// The old values are saved in the initialiser list, before the body overwrites them. The state
// reset comes last, so it already runs under the new root.
TempSite::TempSite()
    : previousRoot_(qgetenv("KX7_ROOT")), previousConfig_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("KX7_ROOT", dir_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/config")).toUtf8());
    Paths::ResetRoot();
    ResetProgramState();
}

// The reset runs while both variables still point into the site, so unloading windows do not see
// the user's own folders. The temporary folder goes after this body, when dir_ is destroyed.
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
    lines += LogState.ListeLogTemp;
    lines += Settings.ListeLog;
    return lines;
}

// The match is a case-sensitive substring, not a whole line.
QStringList TempSite::LogLinesWith(const QString& text) const {
    return LogLines().filter(text);
}

// QFile creates no folders, hence the mkpath; an existing file is replaced, not appended to.
void WriteBytes(const QString& native, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(native).absolutePath());
    QFile file(native);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

QByteArray ReadBytes(const QString& native) {
    QFile file(native);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Works on a copy, so the test program's own environment is unchanged. The configuration folder is
// the one that AutostartEntry looks in.
QProcessEnvironment ProgramEnvironment(const TempSite& site, const QString& runtimeFolder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KX7_ROOT"), site.Root());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), site.Root() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

QStringList DayFilesLines(const QString& nativeFolder) {
    QStringList lines;
    const QDir folder(nativeFolder);
    // Eight-digit dates sort by name in date order: 20240131.Log comes before 20240201.Log.
    const QStringList days =
        folder.entryList({QStringLiteral("????????.Log")}, QDir::Files, QDir::Name);
    for (const QString& day : days) {
        QStringList dayLines =
            Cp1252::Decode(ReadBytes(folder.filePath(day))).split(QStringLiteral("\r\n"));
        // A closing line break leaves one empty piece: "a\r\nb\r\n" splits into "a", "b" and "".
        // Only that one is dropped, so blank lines within the log stay. An empty file also splits
        // into one empty piece, so last() is valid and nothing is added.
        if (dayLines.last().isEmpty()) dayLines.removeLast();
        lines += dayLines;
    }
    return lines;
}

// Searches the folders at any depth below root, not root itself, and stops at the first whose name
// matches in any case.
QStringList DayLogLines(const QString& root) {
    QDirIterator folders(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        const QString path = folders.next();
        if (folders.fileName().compare(QStringLiteral("Histo_KX7_Zunder"), Qt::CaseInsensitive) ==
            0) {
            return DayFilesLines(path);
        }
    }
    return {};
}
