// The main of every test program: an offscreen QApplication on the programs' event loop, so that
// windows, timers and sockets work as in the programs, and message boxes answered automatically
// unless a test installs its own answerer. A run in which every test that ran passed but some were
// skipped ends with the code that ctest reads as skipped (tests/CMakeLists.txt), so that it shows.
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
    const int result = RUN_ALL_TESTS();
    constexpr int kSkipped = 77;
    if (result == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0) {
        return kSkipped;
    }
    return result;
}
