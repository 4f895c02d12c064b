// A call that a worker thread queues to an object of another thread, shown to the thread
// sanitizer for what it is. Qt's event queue orders the two threads (what the worker did before
// queuing the call happens before it runs), but it does so inside Qt, which the sanitizer does not
// see unless Qt itself is built for it: without this mark every value the call carries, and its
// freeing on whichever thread drops the last hold on it, would read as a race. Outside the
// sanitizer's build the mark is nothing.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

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

// Whether a value may cross to the receiving thread as it is: its bytes are all it is, with no
// count of holders that Qt's code keeps. A type whose parts all cross as they are, or are held
// by a std::shared_ptr that no thread changes any more, may say so where it is posted.
template <class T>
inline constexpr bool kCrossesAsItIs = std::is_trivially_copyable_v<T>;

template <class T>
struct IsCarriedList : std::false_type {};
template <class T>
struct IsCarriedList<QList<T>> : std::true_type {};
template <class T>
struct IsCarriedList<std::vector<T>> : std::true_type {};

template <class T>
struct IsSharedHold : std::false_type {};
template <class T>
struct IsSharedHold<std::shared_ptr<T>> : std::true_type {};

// A copy of value that shares no bytes with it. Qt counts a shared text's holders inside its own
// code: where the sending thread let go last, after the receiving thread's hold, by a later write
// of its own copy, the sanitizer would see the freeing unordered with that hold. A shared
// pointer's count is the standard library's, in code the sanitizer sees, and what it points to is
// the receiver's from then on.
template <class T>
T Owned(const T& value) {
    if constexpr (std::is_same_v<T, QString>) {
        return value.isNull() ? QString() : QString(value.constData(), value.size());
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        return value.isNull() ? QByteArray() : QByteArray(value.constData(), value.size());
    } else if constexpr (IsCarriedList<T>::value) {
        T copy;
        copy.reserve(value.size());
        for (const auto& item : value) copy.push_back(Owned(item));
        return copy;
    } else if constexpr (IsSharedHold<T>::value) {
        return value;
    } else {
        static_assert(kCrossesAsItIs<T>,
                      "a value posted to another thread is a text, a list, a shared pointer or "
                      "plain bytes: pass its parts");
        return value;
    }
}

// Queues call(carried...) to run on context's thread once the events already queued there have
// run, as QMetaObject::invokeMethod does; it is dropped if context goes first. Each value carried
// is made the receiver's own here (Owned), so the call itself may hold nothing else than plain
// bytes (pointers, numbers): a text it captured would share its bytes with the sender's.
template <class F, class... Carried>
void PostTo(QObject* context, F&& call, const Carried&... carried) {
    using Call = std::decay_t<F>;
    static_assert(std::is_trivially_copyable_v<Call>,
                  "a posted call captures no text nor other shared value: it takes them as "
                  "arguments, which PostTo makes the receiver's own");
    auto run = [call = Call(std::forward<F>(call)),
                values = std::tuple<Carried...>(Owned(carried)...)]() mutable {
        std::apply(call, values);
    };
    QMetaObject::invokeMethod(context, HandedOver<decltype(run)>(std::move(run)),
                              Qt::QueuedConnection);
}

}  // namespace EventLoop
