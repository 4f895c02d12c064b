// KX7_Zunder_Montage, the montage program: started and driven by the main program to mix up to
// four tracks and export the result. Its command line is one text of tokens ("<IP:...>").
#include <QApplication>
#include <QStringList>

#include "core/library_failures.h"
#include "montage/frm_main_montage.h"
#include "montage/montage_log.h"
#include "platform/eventloop/event_loop.h"
#include "platform/libraries/loaded_library.h"
#include "platform/msgbox/qt_translation.h"
#include "state/program_news.h"
#include "system/stop_signals.h"

int main(int argc, char** argv) {
    EventLoop::ChooseQtOwnLoop();
    QApplication app(argc, argv);
    EventLoop::ChoiceMade();
    QApplication::setApplicationName(QStringLiteral("KX7_Zunder_Montage"));
    // Standard buttons, file dialogs, calendars and numbers in French, as the rest of the program.
    const auto qtFrench = MsgBox::InstallQtFrench();
    const MsgBox::FrenchLocale frenchFormats;
    MsgBox::DrawTextPlainly();
    // The window may be hidden from start to end: only its unload ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    Lib_Zunder_Montage::InstallMontageLog();
    // A library it cannot load (FFmpeg) is written to its log alone: the montage program shows
    // no boxes of its own, and its driver hears of each job that failed through its reply.
    Libraries::SetFailureNotice([] { Lib_Public::ReportLibraryFailures(false); });

    Frm_Main_Montage window;
    // Queued: the event loop may not run yet (an unload during the start-up), and the handler
    // that unloaded the window may still be on the stack.
    QObject::connect(&window, &Frm_Main_Montage::UnloadDone, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    // A stop from the system (the driver's SIGTERM) unloads the window as its "Fermer" does.
    Lib_Systeme::StopSignals stops;
    QObject::connect(&ProgramNews::Instance(), &ProgramNews::StopAsked, &window,
                     [&window](int) { window.StopFromSystem(); });
    window.Form_Load(QApplication::arguments().mid(1).join(u' '));
    return app.exec();
}
