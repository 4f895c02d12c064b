// The main of every test program: an offscreen QApplication on the programs' event loop, so that
// windows, timers and sockets work as in the programs, and message boxes answered automatically
// unless a test installs its own answerer.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/eventloop/event_loop.h"
#include "platform/msgbox/qt_translation.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EventLoop::ChooseQtOwnLoop();
    QApplication app(argc, argv);
    EventLoop::ChoiceMade();
    QApplication::setApplicationName(QStringLiteral("KX7_Zunder"));
    MsgBox::DrawTextPlainly();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
