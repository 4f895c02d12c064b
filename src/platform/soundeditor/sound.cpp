// Cutting and placing parts. A mix taken into another mix is flattened into its parts here, so the
// mixer only ever sees file ranges.
#include "platform/soundeditor/sound.h"

#include <algorithm>

namespace SoundEditor::Engine {

std::shared_ptr<const Sound> WholeFile(std::shared_ptr<const SourceFile> file) {
    auto sound = std::make_shared<Sound>();
    Part part;
    part.lengthMs = file->DurationMs();
    part.file = std::move(file);
    sound->durationMs = part.lengthMs;
    sound->parts.push_back(std::move(part));
    return sound;
}

std::vector<Part> PartsInRange(const std::vector<Part>& parts, int64_t fromMs, int64_t toMs,
                               double gain, int64_t offsetMs) {
    std::vector<Part> cut;
    for (const Part& part : parts) {
        const int64_t from = std::max(fromMs, part.offsetMs);
        const int64_t to = std::min(toMs, part.offsetMs + part.lengthMs);
        if (to <= from) continue;
        Part piece = part;
        piece.startMs = part.startMs + (from - part.offsetMs);
        piece.lengthMs = to - from;
        piece.gain = part.gain * gain;
        piece.offsetMs = offsetMs + (from - fromMs);
        cut.push_back(std::move(piece));
    }
    return cut;
}

int64_t EndOf(const std::vector<Part>& parts) {
    int64_t end = 0;
    for (const Part& part : parts) end = std::max(end, part.offsetMs + part.lengthMs);
    return end;
}

}  // namespace SoundEditor::Engine
