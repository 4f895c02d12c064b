// The log viewer: the log flushed before the file dialog, the day file proposed, the chosen file
// handed to the desktop or shown in the program's own window where the desktop cannot, and a
// cancelled dialog that opens and logs nothing.
#include "shell/log_viewer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUrl>

#include "core/number_text.h"
#include "platform/msgbox/msgbox.h"
#include "platform/text/cp1252.h"
#include "shell/log_window.h"
#include "state/log_state.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/entry_traces.h"
#include "support/hook_scope.h"
#include "support/stand_in_opener.h"
#include "support/temp_site.h"
#include "system/processes.h"

namespace {

const QString kLogFolder = QStringLiteral("C:\\Logs\\");

QString DayFile(const QDate& day) {
    return kLogFolder + Lib_Public::D2S(day) + QStringLiteral(".Log");
}

// The desktop opener of this test: records what it was asked to open.
QList<QUrl>& OpenedUrls() {
    static QList<QUrl> urls;
    return urls;
}
Lib_Systeme::DesktopOpening RecordOpen(const QUrl& url) {
    OpenedUrls() << url;
    return {Lib_Systeme::kDesktopOpened, {}};
}

class LogViewer : public testing::Test {
protected:
    LogViewer() {
        // As if this run had already warned: the machine's own uptime must not add lines.
        LogState.Uptime45Logged = LogState.Uptime48Logged = true;
        Settings.TechLogFolder = kLogFolder;
        QDir().mkpath(site.Native(kLogFolder));
        OpenedUrls().clear();
        urlOpener_.Set(&RecordOpen);
    }
    ~LogViewer() override { LogState = LogStateRecord(); }

    QStringList TodayLines() const {
        QStringList lines = Cp1252::Decode(ReadBytes(site.Native(DayFile(QDate::currentDate()))))
                                .split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    TempSite site;
    UrlOpenerScope urlOpener_;
};

TEST_F(LogViewer, FlushesTheLogThenOpensTheChosenFile) {
    Settings.FrmSetupLoaded = true;
    Settings.ListeLog << QStringLiteral("waiting line");
    MsgBox::DialogRequest asked{};
    const QString chosen = site.Native(DayFile(QDate::currentDate().addDays(-1)));
    WriteBytes(chosen, "yesterday\r\n");
    DialogAnswererScope dialogAnswerer([&](const MsgBox::DialogRequest& request) {
        asked = request;
        return chosen;
    });
    Lib_Public::LectureLog(kLogFolder, QStringLiteral("Q"));

    EXPECT_TRUE(TodayLines().contains("waiting line")) << "flushed before the dialog";
    EXPECT_EQ(asked.kind, MsgBox::DialogKind::OpenFile);
    const QString proposed = kLogFolder + "Q" + Lib_Public::D2S(QDate::currentDate()) + ".Log";
    EXPECT_EQ(asked.start, site.Native(proposed));
    EXPECT_TRUE(asked.filter.contains("*.log"));
    ASSERT_EQ(OpenedUrls().size(), 1);
    EXPECT_EQ(QFileInfo(OpenedUrls()[0].toLocalFile()).canonicalFilePath(),
              QFileInfo(chosen).canonicalFilePath());
}

// A desktop whose opener has no program for the log (xdg-open's status 4): the program shows the
// day's file in its own window, with the reason in French, and the failure is reported.
TEST_F(LogViewer, WhereTheDesktopCannotShowTheLogTheProgramShowsIt) {
    StandInOpener opener("echo 'xdg-open: no application for text/plain' >&2\nexit 4\n");
    Settings.FrmSetupLoaded = true;
    Settings.ListeLog << QStringLiteral("line of the day");
    const QString today = site.Native(DayFile(QDate::currentDate()));
    DialogAnswererScope dialogAnswerer([&](const MsgBox::DialogRequest&) { return today; });
    Lib_Public::LectureLog(kLogFolder, QString());

    EXPECT_EQ(QFileInfo(opener.Asked()).canonicalFilePath(), QFileInfo(today).canonicalFilePath());
    LogWindow* window = LogWindow::Loaded();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->txtLog->toPlainText().contains(QStringLiteral("line of the day")));
    EXPECT_TRUE(window->txtLog->isReadOnly());
    const QString why = QStringLiteral(
        "Il n'y a aucune application associée à ce type de fichier (xdg-open, status 4: "
        "xdg-open: no application for text/plain)");
    EXPECT_EQ(window->lblReason->text(), QStringLiteral("Le bureau n'a pas affiché ce fichier : ") +
                                             why + QStringLiteral(". Il est affiché ici."));
    EXPECT_EQ(TodayLines().filter(QStringLiteral("Err: 1075 (") + why).size(), 1);
    window->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(LogWindow::Loaded(), nullptr);
}

TEST_F(LogViewer, CancellingOpensNothingAndLogsNothing) {
    DialogAnswererScope dialogAnswerer([](const MsgBox::DialogRequest&) { return QString(); });
    const QStringList before = site.LogLines();
    Lib_Public::LectureLog(kLogFolder, QString());
    EXPECT_TRUE(OpenedUrls().isEmpty());
    EXPECT_EQ(site.LogLines(), before);
    EXPECT_EQ(Program.LastError.ErrNumber, 0);
}

TEST_F(LogViewer, WritesOnlyTheScreenEntryTrace) {
    const Traces viewer = TracesOf(QStringLiteral("Lib_Public:LectureLog"),
                                   [] { Lib_Public::LectureLog(kLogFolder, QString()); });
    EXPECT_FALSE(viewer.log);
    EXPECT_TRUE(viewer.screen);
}

}  // namespace
