// Cutting and placing clips. A mix taken into another mix is flattened into its clips here, so the
// mixer only ever sees file ranges.
#include "platform/soundeditor/sound.h"

#include <algorithm>

namespace SoundEditor::Engine {

std::shared_ptr<const Sound> WholeFile(std::shared_ptr<const SourceFile> file) {
    auto sound = std::make_shared<Sound>();
    Clip clip;
    clip.lengthMs = file->DurationMs();
    clip.file = std::move(file);
    sound->durationMs = clip.lengthMs;
    sound->clips.push_back(std::move(clip));
    return sound;
}

std::vector<Clip> ClipsInRange(const std::vector<Clip>& clips, int64_t fromMs, int64_t toMs,
                               double gain, int64_t offsetMs) {
    std::vector<Clip> cut;
    for (const Clip& clip : clips) {
        const int64_t from = std::max(fromMs, clip.offsetMs);
        const int64_t to = std::min(toMs, clip.offsetMs + clip.lengthMs);
        if (to <= from) continue;
        Clip kept = clip;
        kept.startMs = clip.startMs + (from - clip.offsetMs);
        kept.lengthMs = to - from;
        kept.gain = clip.gain * gain;
        kept.offsetMs = offsetMs + (from - fromMs);
        cut.push_back(std::move(kept));
    }
    return cut;
}

int64_t EndOf(const std::vector<Clip>& clips) {
    int64_t end = 0;
    for (const Clip& clip : clips) end = std::max(end, clip.offsetMs + clip.lengthMs);
    return end;
}

}  // namespace SoundEditor::Engine
