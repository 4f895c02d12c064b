#include "platform/eventloop/event_loop.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <thread>

#include "platform/eventloop/handed_over.h"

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

// What a call posted from another thread carries arrives with the same value and shares no bytes
// with what the sender keeps; a null text stays null, an empty one empty.
TEST(EventLoop, APostedCallGetsTextsOfItsOwn) {
    struct Seen {
        QString text;
        QByteArray bytes;
        QStringList list;
        QString null;
        QString empty;
        bool ran = false;
    } seen;
    const QString text = QStringLiteral("journal entry %1").arg(7);
    const QByteArray bytes("reply 226");
    const QStringList list{QStringLiteral("a.mp3"), QStringLiteral("b.xml")};
    std::thread sender([&] {
        EventLoop::PostTo(
            QCoreApplication::instance(),
            [out = &seen](const QString& t, const QByteArray& b, const QStringList& l,
                          const QString& n, const QString& e) { *out = Seen{t, b, l, n, e, true}; },
            text, bytes, list, QString(), QStringLiteral(""));
    });
    sender.join();
    for (int turn = 0; turn < 100 && !seen.ran; ++turn) QCoreApplication::processEvents();
    ASSERT_TRUE(seen.ran);
    EXPECT_EQ(seen.text, text);
    EXPECT_NE(seen.text.constData(), text.constData());
    EXPECT_EQ(seen.bytes, bytes);
    EXPECT_NE(seen.bytes.constData(), bytes.constData());
    ASSERT_EQ(seen.list, list);
    EXPECT_NE(seen.list.constData(), list.constData());
    EXPECT_NE(seen.list.front().constData(), list.front().constData());
    EXPECT_TRUE(seen.null.isNull());
    EXPECT_TRUE(seen.empty.isEmpty());
    EXPECT_FALSE(seen.empty.isNull());
}

}  // namespace
