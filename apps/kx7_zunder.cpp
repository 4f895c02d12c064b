// KX7_Zunder, the main program: publishes the station's podcasts on command, edits its artist
// and track records and downloads music for the production program.
#include <QApplication>
#include <QThreadPool>
#include <cstdio>

#include "mainwindow/frm_main.h"
#include "platform/eventloop/event_loop.h"
#include "platform/memory/heap_pages.h"
#include "platform/msgbox/qt_translation.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "system/stop_signals.h"

int main(int argc, char** argv) {
    // Before Qt allocates anything: the start writes thousands of fresh pages, the window's first
    // paint among them.
    HeapPages::UseLargePages();
    // Until the window takes them, from the start on: a stop then cuts the start short.
    Lib_Systeme::HoldStopSignals();
    EventLoop::ChooseQtOwnLoop();
    QApplication app(argc, argv);
    EventLoop::ChoiceMade();
    // Qt's raster painter splits each tall fill (a scroll bar, a frame, a line down the window)
    // across its global thread pool and waits for the pieces. The pieces of our windows are a few
    // hundred pixels each: waking a thread costs more than drawing them, and the first paint
    // would start a thread per core on the way. One helper thread draws them in turn.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QApplication::setApplicationName(QStringLiteral("KX7_Zunder"));
    // Standard buttons, file dialogs, calendars and numbers in French, as the rest of the program.
    const auto qtFrench = MsgBox::InstallQtFrench();
    const MsgBox::FrenchLocale frenchFormats;
    MsgBox::DrawTextPlainly();
    // The program ends through its shutdown sequence only: a last window closing (the about box
    // while the program waits in the tray) must not end it on the way.
    QApplication::setQuitOnLastWindowClosed(false);
    Program.CommandLine = QApplication::arguments().mid(1).join(u' ');

    // A run from the build tree is a development run, on the fixed installation folder.
    const QString programFolder = QApplication::applicationDirPath();
    Program.DevEnvironmentRun = programFolder.startsWith(QStringLiteral(KX7_BUILD_DIR));
    Program.RootFolder = Program.DevEnvironmentRun ? QStringLiteral("C:\\Brevanta\\Ondivox\\")
                                                   : Paths::ToWindows(programFolder + u'/');

    Frm_Main window;
    // A start cut short by a close (a stop from the system) still goes into the loop: the close
    // runs from there.
    if (!window.Form_Load()) {
        std::fprintf(stderr, "KX7_Zunder: start refused: %s.\n", qPrintable(window.UnloadReason));
        return 1;
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && !Program.ProgramClosing) {
        std::fprintf(stderr, "KX7_Zunder runs without a display (offscreen platform).\n");
    }
    return app.exec();
}
