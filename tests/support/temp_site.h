// A temporary installation for one test: KX7_ROOT points at a fresh temporary folder, and the
// program-wide state (closing flags, log lists, incidents, remembered folders, last error) starts
// as in a new run. Log lines written during the test can be read back.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TempSite {
public:
    TempSite();
    ~TempSite();

    // The native root folder (KX7_ROOT).
    QString Root() const { return dir_.path(); }
    // The native path of a Windows-form path under this root.
    QString Native(const QString& windowsPath) const;
    // The desktop's autostart entry of the program: XDG_CONFIG_HOME points into this site, so no
    // test ever writes the user's own autostart folder.
    QString AutostartEntry() const;

    // Every log line written since the site was made, in order (start-up list, then log list).
    QStringList LogLines() const;
    // The log lines that contain text.
    QStringList LogLinesWith(const QString& text) const;

private:
    QTemporaryDir dir_;
    QByteArray previousRoot_;
    QByteArray previousConfig_;
};

// A native file's bytes, written (with its folders) and read back; an unreadable file reads empty.
void WriteBytes(const QString& native, const QByteArray& bytes);
QByteArray ReadBytes(const QString& native);

// The environment of a real program started on site: its KX7_ROOT, its desktop configuration in
// the site, runtime files in runtimeFolder, the offscreen platform.
QProcessEnvironment ProgramEnvironment(const TempSite& site, const QString& runtimeFolder);

// The lines of the day files ("yyyyMMdd.Log") of a log folder, the oldest day first: a run that
// goes past midnight carries on in the next day's file.
QStringList DayFilesLines(const QString& nativeFolder);

// The daily log of the main program on a site a real program ran on (root: its KX7_ROOT),
// wherever its log folder is; empty while there is none.
QStringList DayLogLines(const QString& root);

// Program-wide state back to that of a new run: every state record, every module's own variables
// (FreshRun) and every hook.
void ResetProgramState();
