// The log viewer: the log flushed before the file dialog, the day file proposed, the chosen file
// handed to the desktop or shown in the program's own window where the desktop cannot, a
// cancelled dialog that opens and logs nothing, and a dialog wide enough for its columns.
#include "shell/log_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include "core/number_text.h"
#include "platform/msgbox/msgbox.h"
#include "platform/msgbox/qt_translation.h"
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

// A file gone before the window could read it (a purge meanwhile): the window says why in French.
TEST_F(LogViewer, AFileTheWindowCannotReadSaysWhyInFrench) {
    LogWindow* window =
        LogWindow::Open(site.Native(DayFile(QDate(2020, 1, 2))), QStringLiteral("pas de lecteur"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->txtLog->toPlainText().isEmpty());
    EXPECT_TRUE(window->lblReason->text().endsWith(
        QStringLiteral(". Il est affiché ici.\nLe fichier ne peut être lu : Dossier ou fichier "
                       "introuvable.")))
        << window->lblReason->text().toStdString();
    window->close();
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

// What of the detail view of a file dialog listing files is cut: each column that is narrower than
// its header or one of its rows, and columns that run past the view's right edge. Empty when
// nothing is; a text saying so while the files are not all listed yet.
QString CutColumns(const QFileDialog& dialog, int files) {
    const auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr || !view->isVisible()) return QStringLiteral("no detail view shown");
    const QAbstractItemModel* model = view->model();
    const QModelIndex folder = view->rootIndex();
    if (model->rowCount(folder) < files) return QStringLiteral("the files are not listed yet");
    for (int row = 0; row < files; ++row) {
        if (model->index(row, 1, folder).data().toString().isEmpty()) {
            return QStringLiteral("the sizes are not read yet");
        }
    }
    const QHeaderView* header = view->header();
    QString cut;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const int needed =
            std::max(header->sectionSizeHint(column),
                     static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column));
        if (header->sectionSize(column) < needed) {
            cut += QStringLiteral("column \"%1\" is %2 wide and needs %3; ")
                       .arg(model->headerData(column, Qt::Horizontal).toString())
                       .arg(header->sectionSize(column))
                       .arg(needed);
        }
    }
    if (header->length() > view->viewport()->width()) {
        cut += QStringLiteral("the columns need %1 and the view shows %2")
                   .arg(header->length())
                   .arg(view->viewport()->width());
    }
    return cut;
}

// The dialog of "Log technique..." in French on a folder of day files of a few hundred Kio: each
// column holds its header and what its rows show (a size, a date), and they all show.
TEST_F(LogViewer, TheFileDialogOpensWideEnoughForItsColumns) {
    const auto french = MsgBox::InstallQtFrench();
    ASSERT_NE(french, nullptr);
    const ShownUnattendedScope shown(true);
    constexpr int kFiles = 3;
    for (int day = 0; day < kFiles; ++day) {
        WriteBytes(site.Native(DayFile(QDate::currentDate().addDays(-day))),
                   QByteArray(224789 + day * 1000, 'x'));
    }
    // Looked at as it fills, until nothing is cut or too many turns went by.
    QString cut = QStringLiteral("the dialog did not show");
    int turns = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        cut = CutColumns(*dialog, kFiles);
        if (cut.isEmpty() || ++turns > 500) dialog->reject();
    });
    look.start(20);
    Lib_Public::LectureLog(kLogFolder, QString());
    look.stop();

    EXPECT_TRUE(cut.isEmpty()) << cut.toStdString();
    EXPECT_TRUE(OpenedUrls().isEmpty());
}

}  // namespace
