// The editor's worker thread: one job at a time, started by the editor on its own thread and
// joined before the next job starts or the editor goes. Cancelling only raises the job's flag; the
// job looks at it between blocks and returns, which bounds how long a going editor waits.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "platform/soundeditor/job_context.h"

namespace SoundEditor::Engine {

class JobThread {
public:
    JobThread() = default;
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // Runs work on a new thread; report receives its progress (on that thread).
    void Start(std::function<void(JobContext&)> work, std::function<void(int)> report);
    void Cancel() { cancelled_ = true; }
    // Waits for the thread, which has ended or is ending.
    void Join();

private:
    std::thread thread_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace SoundEditor::Engine
