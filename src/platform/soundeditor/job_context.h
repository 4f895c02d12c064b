// What a job sees from its worker thread: whether it was cancelled (the editor is going away)
// and a way to report its progress, passed on only when the percentage changes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/soundeditor/sound_editor.h"

namespace SoundEditor::Engine {

// The answer of a cancelled job. It never reaches anyone: only an editor going away cancels.
inline constexpr int32_t kCancelled = Result::Busy;

class JobContext {
public:
    JobContext(const std::atomic<bool>& cancelled, std::function<void(int)> report)
        : cancelled_(cancelled), report_(std::move(report)) {}

    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

    // fraction 0..1 of the whole job.
    void Progress(double fraction) {
        const int percent =
            fraction <= 0 ? 0 : (fraction >= 1 ? 100 : static_cast<int>(fraction * 100));
        if (percent == last_) return;
        last_ = percent;
        if (report_) report_(percent);
    }

private:
    const std::atomic<bool>& cancelled_;
    std::function<void(int)> report_;
    int last_ = -1;
};

}  // namespace SoundEditor::Engine
