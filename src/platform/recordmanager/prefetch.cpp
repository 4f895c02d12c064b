// The opening ahead of prefetch.h. Each file is opened as an Open would open it (at its
// OpenedFilePath, writable when this process may write it); its connection is handed over whole,
// the worker never touching it again, so that one thread at a time uses it.
#include "platform/recordmanager/prefetch.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/recordmanager/btrcall.h"
#include "platform/recordmanager/file_names.h"

namespace RecordManager {

namespace {

struct Ahead {
    std::string native;
    bool done = false;  // the worker is through with it (opened, failed or passed over)
    bool taken = false;
    std::string path;
    bool writable = false;
    std::shared_ptr<OpenFile> file;  // set when the opening succeeded
};

class Prefetcher {
public:
    ~Prefetcher() { End(); }

    void Start(std::vector<std::string> natives) {
        End();
        for (std::string& native : natives) {
            list_.emplace_back();
            list_.back().native = std::move(native);
        }
        if (list_.empty()) return;
        // SQLite takes its process-wide settings only before it starts, from one thread.
        ConfigureSqlite();
        stop_ = false;
        worker_ = std::thread([this] { Run(); });
    }

    std::shared_ptr<OpenFile> Take(const std::string& native, const std::string& path,
                                   bool writable) {
        std::unique_lock lock(mutex_);
        const auto it = std::find_if(list_.begin(), list_.end(), [&](const Ahead& ahead) {
            return !ahead.taken && ahead.native == native;
        });
        if (it == list_.end()) return nullptr;
        done_.wait(lock, [&] { return it->done; });
        it->taken = true;
        std::shared_ptr<OpenFile> file = std::move(it->file);
        const bool same = it->path == path && it->writable == writable;
        lock.unlock();
        // Whatever is not used closes here, on the caller's thread.
        if (!file || !same || !file->InPlace(true)) return nullptr;
        return file;
    }

    void End() {
        if (worker_.joinable()) {
            {
                const std::lock_guard lock(mutex_);
                stop_ = true;
            }
            worker_.join();
        }
        list_.clear();
    }

private:
    void Run() {
        for (size_t i = 0;; ++i) {
            std::string native;
            {
                const std::lock_guard lock(mutex_);
                if (i == list_.size()) return;
                if (stop_) {
                    for (; i < list_.size(); ++i) list_[i].done = true;
                    done_.notify_all();
                    return;
                }
                native = list_[i].native;
            }
            std::string path = OpenedFilePath(native);
            bool writable = false;
            std::shared_ptr<OpenFile> file;
            if (!path.empty()) {
                writable = ::access(path.c_str(), W_OK) == 0;
                if (OpenFile::Open(path, writable, file) != Status::Ok) file.reset();
            }
            {
                const std::lock_guard lock(mutex_);
                Ahead& ahead = list_[i];
                ahead.path = std::move(path);
                ahead.writable = writable;
                ahead.file = std::move(file);
                ahead.done = true;
            }
            done_.notify_all();
        }
    }

    // The list is filled before the worker starts and emptied after it ends; in between, each
    // entry is read and written under the mutex.
    std::vector<Ahead> list_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool stop_ = false;
    std::thread worker_;
};

Prefetcher& Instance() {
    static Prefetcher prefetcher;
    return prefetcher;
}

}  // namespace

void StartPrefetch(std::vector<std::string> nativeNames) {
    Instance().Start(std::move(nativeNames));
}

std::shared_ptr<OpenFile> TakePrefetched(const std::string& native, const std::string& path,
                                         bool writable) {
    return Instance().Take(native, path, writable);
}

void EndPrefetchNow() {
    Instance().End();
}

}  // namespace RecordManager
