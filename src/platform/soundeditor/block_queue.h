// A bounded queue between two threads of the engine, so a fast decoder never runs more than a
// few blocks ahead of the encoder. Closing it wakes both sides; that is how a job is cancelled.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace SoundEditor::Engine {

template <class T>
class BlockQueue {
public:
    explicit BlockQueue(size_t capacity)
        : capacity_(capacity), half_(capacity / 2), halfFull_(std::max<size_t>(1, capacity / 2)) {}

    // False (and item kept by the caller) when the queue was closed.
    bool Push(T&& item) {
        std::unique_lock lock(mutex_);
        if (items_.size() >= capacity_) {
            notFull_.wait(lock, [this] { return closed_ || items_.size() <= half_; });
        }
        if (closed_) return false;
        items_.push_back(std::move(item));
        if (items_.size() >= halfFull_) notEmpty_.notify_one();
        return true;
    }

    // False when the queue is closed and nothing is left in it.
    bool Pop(T& item) {
        std::unique_lock lock(mutex_);
        if (items_.empty()) {
            notEmpty_.wait(lock, [this] { return closed_ || items_.size() >= halfFull_; });
        }
        if (items_.empty()) return false;
        item = std::move(items_.front());
        items_.pop_front();
        if (items_.size() <= half_) notFull_.notify_one();
        return true;
    }

    // No more pushes; what is queued can still be popped.
    void Close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        notFull_.notify_all();
        notEmpty_.notify_all();
    }

private:
    const size_t capacity_;
    // A side that had to wait sleeps until the queue is half drained (or half filled): waking
    // the other thread for every block would cost the encoder's thread a system call each time.
    const size_t half_;      // a waiting producer resumes at this count or below
    const size_t halfFull_;  // a waiting consumer resumes at this count or above
    std::mutex mutex_;
    std::condition_variable notFull_;
    std::condition_variable notEmpty_;
    std::deque<T> items_;
    bool closed_ = false;
};

}  // namespace SoundEditor::Engine
