// A run of the options dialog under test: a temporary site whose program folder is "C:\Prog\"
// and whose one base keeps its configuration in "C:\Cfg\", an end of the process that is only
// recorded, and message boxes answered by the test. The dialog is unloaded at the end.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "options/frm_setup.h"
#include "platform/msgbox/msgbox.h"
#include "support/hook_scope.h"
#include "support/site_run.h"

class SetupRun {
public:
    SetupRun();
    ~SetupRun();

    // The site's folders and files, Windows form.
    static inline const QString kConfigFolder = QStringLiteral("C:\\Cfg\\");
    static inline const QString kLocalIniFolder = QStringLiteral("C:\\Prog\\Local\\Ini\\");
    static QString SettingsFile();  // the computer settings file
    static QString ProgramFile();   // the base's program settings file
    static QString SystemFile();    // the base's system file

    // Loads the dialog as the main window's start-up does.
    FrmSetup& Load();
    // Unloads the dialog (answering the question with No), then starts again as a new run of
    // the program on the same site, and loads the dialog; beforeLoad runs in the new run, before
    // the load (the hooks a test sets for the load go there).
    FrmSetup& Restart(const std::function<void()>& beforeLoad = {});
    // Unloads the dialog; a question is answered with answer.
    void Unload(MsgBox::Answer answer = MsgBox::Answer::No);

    // The log lines that contain text, whether written to the day's file or still in memory.
    QStringList LogLinesWith(const QString& text) const;

    // The message boxes shown since the site was made.
    QList<MsgBox::Request> boxes;
    SiteRun run;

private:
    void PrepareSite();
    MsgBox::Answer answer_ = MsgBox::Answer::No;
    BoxAnswererScope answerer_;
};

// Writes a Windows-form INI file of the site from lines separated by "\n".
void WriteSiteIni(const SetupRun& setup, const QString& windowsPath, const QString& text);
