#include "platform/eventloop/event_loop.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>

namespace {

constexpr char kNoGlib[] = "QT_NO_GLIB";

// The test programs' main makes the programs' choice: the main thread runs on Qt's own loop, and
// the choice is not left in the environment that children get.
TEST(EventLoop, TheMainThreadRunsOnQtsOwnLoop) {
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_TRUE(dispatcher->inherits("QEventDispatcherUNIX"))
        << dispatcher->metaObject()->className();
    EXPECT_FALSE(dispatcher->inherits("QEventDispatcherGlib"));
    EXPECT_FALSE(qEnvironmentVariableIsSet(kNoGlib));
}

TEST(EventLoop, AValueTheUserSetStays) {
    qputenv(kNoGlib, "yes");
    EventLoop::ChooseQtOwnLoop();
    EventLoop::ChoiceMade();
    EXPECT_EQ(qgetenv(kNoGlib), QByteArray("yes"));
    qunsetenv(kNoGlib);
}

}  // namespace
