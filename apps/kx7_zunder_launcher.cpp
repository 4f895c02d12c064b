// KX7_Zunder_Launcher: restarts the main program. Started by the main program just before it
// ends, it waits ten seconds and starts KX7_Zunder again from its own folder.
#include <QApplication>

#include "launcher/frm_main_launch.h"
#include "platform/eventloop/event_loop.h"
#include "platform/msgbox/qt_translation.h"

int main(int argc, char** argv) {
    EventLoop::ChooseQtOwnLoop();
    QApplication app(argc, argv);
    EventLoop::ChoiceMade();
    // Standard buttons, file dialogs, calendars and numbers in French, as the rest of the program.
    const auto qtFrench = MsgBox::InstallQtFrench();
    const MsgBox::FrenchLocale frenchFormats;
    MsgBox::DrawTextPlainly();
    Frm_Main_Launch window;
    window.Form_Load();
    return QApplication::exec();
}
