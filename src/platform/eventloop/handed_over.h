// A call that a worker thread queues to an object of another thread, shown to the thread
// sanitizer for what it is. Qt's event queue orders the two threads (what the worker did before
// queuing the call happens before it runs), but it does so inside Qt, which the sanitizer does not
// see unless Qt itself is built for it: without this mark every value the call carries, and its
// freeing on whichever thread drops the last hold on it, would read as a race. Outside the
// sanitizer's build the mark is nothing.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace EventLoop {

// The call as Qt's queue holds it. Each copy marks, at its own address, what its thread did up to
// its making; the call and the destructor take that over before they touch the call's values.
// Qt frees the call on the thread that lets it go last, the worker included, so the run marks
// what it did for the destructor in turn.
template <class F>
class HandedOver {
public:
    explicit HandedOver(F call) : call_(std::move(call)) { Release(); }
    HandedOver(HandedOver&& other) noexcept(std::is_nothrow_move_constructible_v<F>)
        : call_(std::move(other.call_)) {
        Release();
    }
    HandedOver(const HandedOver& other) : call_(other.call_) { Release(); }
    HandedOver& operator=(const HandedOver&) = delete;
    HandedOver& operator=(HandedOver&&) = delete;
    ~HandedOver() { Acquire(); }

    void operator()() {
        Acquire();
        call_();
        Release();
    }

private:
    void Release() {
#if defined(__SANITIZE_THREAD__)
        __tsan_release(this);
#endif
    }
    void Acquire() {
#if defined(__SANITIZE_THREAD__)
        __tsan_acquire(this);
#endif
    }

    F call_;
};

// Queues call to run on context's thread once the events already queued there have run, as
// QMetaObject::invokeMethod does; it is dropped if context goes first.
template <class F>
void PostTo(QObject* context, F&& call) {
    QMetaObject::invokeMethod(context, HandedOver<std::decay_t<F>>(std::forward<F>(call)),
                              Qt::QueuedConnection);
}

// A text for a call to carry that shares no bytes with the one the worker keeps. Qt counts a
// shared text's holders inside its own code: where the worker let go last, after the receiving
// thread's hold, by a later write of its own copy, the sanitizer would see the freeing unordered
// with that hold.
inline QString OwnText(const QString& text) {
    return QString(text.constData(), text.size());
}

}  // namespace EventLoop
