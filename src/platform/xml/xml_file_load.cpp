// The worker-thread load of xml_file_load.h. The worker owns a share of the load's state, so an
// abandoned load costs the caller nothing: the last of the two to let go frees the document. The
// workers are kept in one list, so that the program's end can stop and wait for every one of
// them: none is left reading while the process comes down around it.
#include "platform/xml/xml_file_load.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace XmlFile {

struct Load::Shared {
    Shared() : wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Shared() {
        if (wake >= 0) ::close(wake);
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    // Tells the worker to stop: it drops what it read and ends at its next step.
    void Stop() {
        stop.store(true, std::memory_order_release);
        if (wake >= 0) {
            // An event counter refuses a write only past its maximum, which one a stop never nears.
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
        }
    }

    std::atomic<bool> done = false;
    std::atomic<bool> stop = false;
    // Readable once the worker is told to stop, so that a wait for the file's bytes ends with it.
    const int wake;
    Loaded loaded;  // the worker's until done, the caller's after
};

namespace {

constexpr size_t kChunkBytes = size_t(1) << 20;

// Reads the whole file, a step at a time, until its end or a stop; false when it could not be read
// or the worker was stopped. The file is opened without waiting, so that a pipe with no writer
// does not hold the worker before it can hear a stop; its bytes are then waited for together
// with the stop.
bool ReadAll(const std::string& path, Load::Shared& shared, QByteArray& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool whole = false;
    while (!shared.stop.load(std::memory_order_acquire)) {
        const qsizetype had = bytes.size();
        bytes.resize(had + qsizetype(kChunkBytes));
        const ssize_t got = ::read(fd, bytes.data() + had, kChunkBytes);
        bytes.resize(had + (got > 0 ? qsizetype(got) : 0));
        if (got > 0) continue;
        if (got == 0) {
            whole = true;
            break;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN) break;
        pollfd watched[2] = {{fd, POLLIN, 0}, {shared.wake, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0 && errno != EINTR) break;
    }
    ::close(fd);
    return whole && !shared.stop.load(std::memory_order_acquire);
}

void Read(const std::string& path, unsigned options, Load::Shared& shared) {
    Loaded& loaded = shared.loaded;
    QByteArray bytes;
    if (!ReadAll(path, shared, bytes)) return;
    const pugi::xml_parse_result result =
        loaded.doc.load_buffer(bytes.constData(), size_t(bytes.size()), options);
    loaded.outcome = result && loaded.doc.document_element() ? Outcome::Parsed : Outcome::NotXml;
    if (loaded.outcome == Outcome::NotXml) loaded.doc.reset();
    loaded.bytes = std::move(bytes);
}

// Every worker started and not yet joined. A worker marks itself finished as its last step; the
// next start, and the end, join the finished ones.
class Workers {
public:
    static Workers& Instance() {
        static Workers workers;
        return workers;
    }

    // Starts work on a thread of its own; false when no thread could be had.
    bool Start(std::shared_ptr<Load::Shared> shared, std::function<void()> work) {
        std::lock_guard lock(state_->mutex);
        JoinFinished(*state_);
        Worker& worker = state_->workers.emplace_back();
        worker.shared = std::move(shared);
        try {
            worker.thread = std::thread([state = state_, &worker, work = std::move(work)] {
                work();
                std::lock_guard lock(state->mutex);
                worker.finished = true;
                state->ended.notify_all();
            });
        } catch (const std::system_error&) {
            state_->workers.pop_back();
            return false;
        }
        return true;
    }

    bool EndAll(int boundMs) {
        std::unique_lock lock(state_->mutex);
        for (Worker& worker : state_->workers) worker.shared->Stop();
        const bool ended = state_->ended.wait_for(lock, std::chrono::milliseconds(boundMs), [&] {
            for (const Worker& worker : state_->workers) {
                if (!worker.finished) return false;
            }
            return true;
        });
        JoinFinished(*state_);
        return ended;
    }

    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

private:
    struct Worker {
        std::shared_ptr<Load::Shared> shared;
        std::thread thread;
        bool finished = false;  // under the mutex
    };
    struct State {
        std::mutex mutex;
        std::condition_variable ended;
        std::list<Worker> workers;
    };

    Workers() : state_(std::make_shared<State>()) {}

    // At the program's end, after main has returned. A worker still parsing past the bound (the
    // parser cannot be stopped) is left to the process's end; it holds its own share of the
    // list's state, so nothing it touches goes before it.
    ~Workers() {
        EndAll(kEndBoundMs);
        std::lock_guard lock(state_->mutex);
        for (Worker& worker : state_->workers) worker.thread.detach();
    }

    static void JoinFinished(State& state) {
        for (auto it = state.workers.begin(); it != state.workers.end();) {
            if (!it->finished) {
                ++it;
                continue;
            }
            it->thread.join();
            it = state.workers.erase(it);
        }
    }

    static constexpr int kEndBoundMs = 10000;

    std::shared_ptr<State> state_;
};

}  // namespace

Load::Load(const QString& nativePath, unsigned options) : shared_(std::make_shared<Shared>()) {
    auto work = [shared = shared_, path = QFile::encodeName(nativePath).toStdString(), options] {
        Read(path, options, *shared);
        shared->done.store(true, std::memory_order_release);
    };
    // No thread to be had: the caller's thread does the work.
    if (!Workers::Instance().Start(shared_, work)) work();
}

Load::~Load() {
    // Abandoned: what the worker reads from now on would only be dropped.
    if (!Done()) shared_->Stop();
}

bool Load::Done() const {
    return shared_->done.load(std::memory_order_acquire);
}

Loaded& Load::Result() {
    return shared_->loaded;
}

bool EndAllLoads(int boundMs) {
    return Workers::Instance().EndAll(boundMs);
}

}  // namespace XmlFile
