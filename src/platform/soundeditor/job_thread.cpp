// The worker thread's start and end.
#include "platform/soundeditor/job_thread.h"

namespace SoundEditor::Engine {

// Raises the flag before waiting, since Join alone would sit out the whole job.
JobThread::~JobThread() {
    Cancel();
    Join();
}

void JobThread::Start(std::function<void(JobContext&)> work, std::function<void(int)> report) {
    Join();
    // Lowered only after the join, so a cancelled earlier job cannot miss its flag.
    cancelled_ = false;
    thread_ = std::thread([this, work = std::move(work), report = std::move(report)] {
        JobContext job(cancelled_, report);
        work(job);
    });
}

void JobThread::Join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace SoundEditor::Engine
