// A program that does one thing across threads, named by its argument, for the thread sanitizer
// to judge with the suppressions the test runs give it: bytes that a worker changes while the GUI
// thread reads them, without a lock, read directly or in a call the worker queued; a value handed
// over in many queued calls, as the platform layers hand theirs; an image that Qt converts on
// threads of its own. Each work on the bytes goes through Qt's own functions, as the project's do.
#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/eventloop/event_loop.h"
#include "platform/eventloop/handed_over.h"

namespace {

// The bytes the threads share without a lock on purpose, for the sanitizer to judge; this program
// runs one case and ends, so nothing resets them.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
QByteArray shared(4096, 'a');

// A copy made by Qt's own code (its memcpy), as any read of bytes through Qt is.
qsizetype Copied() {
    return QByteArray(shared.constData(), shared.size()).count('b');
}

// Runs the event loop until a call arrives from the worker, with a bound of its own.
int RunUntilCalled(QApplication& app) {
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &app, [] {
        std::fprintf(stderr, "no call arrived\n");
        QCoreApplication::exit(2);
    });
    bound.start(60000);
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    EventLoop::ChooseQtOwnLoop();
    QApplication app(argc, argv);
    EventLoop::ChoiceMade();
    const char* what = argc > 1 ? argv[1] : "";
    int result = 0;
    if (std::strcmp(what, "unlocked-bytes") == 0) {
        std::thread worker([] { shared.fill('b'); });
        const qsizetype seen = Copied();
        worker.join();
        std::printf("%lld\n", static_cast<long long>(seen));
    } else if (std::strcmp(what, "unlocked-bytes-in-queued-call") == 0) {
        // The call reads once the post has returned on the worker: a call run while the post
        // still wakes the loop up would share a lock with the worker after its read, and that
        // lock would order the worker's change after the read. The flag itself orders nothing.
        static std::atomic<bool> posted{false};
        std::thread worker([&app] {
            EventLoop::PostTo(&app, [] {
                while (!posted.load(std::memory_order_relaxed)) std::this_thread::yield();
                std::printf("%lld\n", static_cast<long long>(Copied()));
                QCoreApplication::exit(0);
            });
            posted.store(true, std::memory_order_relaxed);
            shared.fill('b');
        });
        result = RunUntilCalled(app);
        worker.join();
    } else if (std::strcmp(what, "queued-calls") == 0) {
        // Many, so that Qt's queue grows and shrinks under both threads as under a transfer's
        // progress news.
        std::thread worker([&app] {
            constexpr int kCalls = 2000;
            for (int i = 1; i <= kCalls; ++i) {
                QByteArray bytes(64, 'b');
                EventLoop::PostTo(
                    &app,
                    [](const QByteArray& carried, bool last) {
                        if (last) QCoreApplication::exit(carried.count('b') == 64 ? 0 : 3);
                    },
                    bytes, i == kCalls);
            }
        });
        result = RunUntilCalled(app);
        worker.join();
    } else if (std::strcmp(what, "image-on-qt-threads") == 0) {
        QImage image(2048, 2048, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QImage converted = image.convertToFormat(QImage::Format_RGB16);
        std::printf("%d\n", converted.width());
    } else {
        std::fprintf(stderr, "unknown: %s\n", what);
        result = 2;
    }
    return result;
}
