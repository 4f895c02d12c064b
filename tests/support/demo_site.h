// A demo site for the main window: a temporary site with an empty station database of one station
// (with samples) in the default data folder, a settings file whose one receive row listens on a
// free port of 127.0.0.1 (as a station is set up: a start that hears nothing is told), its own
// runtime folder for the single-instance lock, boxes recorded and answered (the quit question as
// the test says), and an end of the program that is only recorded. The window it starts is shut
// down, forced, when the test did not.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/single_instance.h"
#include "mainwindow/frm_main.h"
#include "platform/msgbox/msgbox.h"
#include "platform/text/cp1252.h"
#include "shell/systray.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/shell_state.h"
#include "support/empty_base_site.h"
#include "support/hook_scope.h"
#include "support/supervisor.h"
#include "support/temp_site.h"

class DemoSite {
public:
    // stations: how many stations the database is made for (the site's base describes one);
    // serverConnection: the server that keeps the base, none for a base on this computer.
    explicit DemoSite(const QString& commandLine = {}, int stations = 1,
                      const QString& serverConnection = {})
        : base(stations, true, serverConnection),
          receivePort(UdpTest::FreeUdpPort()),
          previousRuntime_(qgetenv("XDG_RUNTIME_DIR")) {
        WriteBytes(base.site.Native(kSettingsFile), UdpTest::ListeningRow(receivePort));
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        Program.CommandLine = commandLine;
        ResetWindowState();
        answerer_.Set([this](const MsgBox::Request& request) {
            boxes.push_back(request);
            return request.buttons == MsgBox::Buttons::YesNo
                       ? answer
                       : MsgBox::DefaultAnswer(request.buttons);
        });
    }
    ~DemoSite() {
        if (window != nullptr && Program.FrmMainLoaded) window->Quitter(true);
        window.reset();
        SingleInstance::ReleaseLock();
        ResetWindowState();
        qputenv("XDG_RUNTIME_DIR", previousRuntime_);
    }
    DemoSite(const DemoSite&) = delete;
    DemoSite& operator=(const DemoSite&) = delete;

    // Creates the main window and runs its load.
    Frm_Main* Start() {
        window = std::make_unique<Frm_Main>();
        loaded = window->Form_Load();
        return window.get();
    }

    // The texts of the boxes shown so far.
    QStringList BoxTexts() const {
        QStringList texts;
        for (const MsgBox::Request& box : boxes) texts << box.text;
        return texts;
    }

    // The lines of today's daily log file, followed by those still waiting for their write (lines
    // logged in quick succession reach the file a few milliseconds later), and the empty text
    // after the last line end: the list only grows at its end, as the file does.
    QStringList DailyLogLines() const {
        return DayFilesLines(base.site.Native(Settings.TechLogFolder)) + Settings.ListeLog +
               QStringList{QString()};
    }

    // Whether any file of the base's list is open for station 1 of base 0.
    static bool AnyBaseFileOpen() {
        for (int16_t file : Frm_Main::BaseFileList()) {
            if (Db.DbFileOpen[0][1][size_t(file)]) return true;
        }
        return false;
    }

    // The program's settings file, whose receive row listens on receivePort.
    static inline const QString kSettingsFile =
        QStringLiteral("C:\\Prog\\Settings\\KX7_Zunder\\KX7_Zunder.Ini");
    EmptyBaseSite base;
    quint16 receivePort = 0;
    MsgBox::Answer answer = MsgBox::Answer::Yes;
    std::vector<MsgBox::Request> boxes;
    std::unique_ptr<Frm_Main> window;
    bool loaded = false;

private:
    static void ResetWindowState() {
        Program.StartupInProgress = false;
        Program.FrmMainLoaded = false;
        Shell.StandbyActive = false;
        Program.MsDataFolder.clear();
        Program.MsBlankPage.clear();
        Settings.ZoneCount = 1;
    }

    QTemporaryDir runtime_;
    QByteArray previousRuntime_;
    BoxAnswererScope answerer_;
};

// How many lines hold the text.
inline qsizetype CountWith(const QStringList& lines, const QString& text) {
    return lines.filter(text).size();
}

// The last lines of a log, one a line, for a failed wait on it to show where the run stood.
inline std::string LastLines(const QStringList& lines, qsizetype count = 40) {
    const QStringList tail = lines.mid(std::max<qsizetype>(0, lines.size() - count));
    return "the log's last lines:\n" + tail.join(u'\n').toStdString();
}

// Each text is in the log once, and after the texts before it.
inline void ExpectOnceInOrder(const QStringList& log, const QStringList& texts) {
    qsizetype previous = -1;
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(CountWith(log, text), 1);
        qsizetype at = -1;
        for (qsizetype i = 0; i < log.size() && at < 0; ++i) {
            if (log[i].contains(text)) at = i;
        }
        EXPECT_GT(at, previous);
        previous = at;
    }
}
