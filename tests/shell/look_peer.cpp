// A program that dresses a window with tab strips under two application objects in turn, the
// second made after the first has gone: what the look shares between windows must not outlive
// the application object it belongs to. Prints "dressed" after each round.
#include <QApplication>
#include <QTabWidget>
#include <cstdio>

#include "platform/eventloop/event_loop.h"
#include "shell/look.h"
#include "shell/skin_table.h"
#include "state/shell_state.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A skin whose tab strips are painted: their windows need no sheet.
    Shell.LookStyle = Lib_Look::kDefaultSkin;
    for (int round = 0; round < 2; ++round) {
        EventLoop::ChooseQtOwnLoop();
        QApplication app(argc, argv);
        EventLoop::ChoiceMade();
        QWidget window;
        auto* tabs = new QTabWidget(&window);
        tabs->addTab(new QWidget, QStringLiteral("Bya"));
        tabs->addTab(new QWidget, QStringLiteral("Podcast"));
        Lib_Look::LookFenetre(&window);
        window.show();
        QApplication::processEvents();
        window.repaint();
        std::printf("dressed\n");
        std::fflush(stdout);
    }
    return 0;
}
