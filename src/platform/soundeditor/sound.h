// What an editor holds: a sound made of clips, each a range of a sound file at a gain, placed at
// an offset. A loaded file is a sound of one clip; a mix is the clips its items gave. Only the
// file's facts are kept, never its samples: they are decoded again whenever they are needed.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/soundeditor/peaks.h"
#include "platform/soundeditor/sample_reader.h"

namespace SoundEditor::Engine {

// A sound file's facts, fixed once it is loaded; its waveform summary once analysed.
struct SourceFile {
    QString path;
    int rate = 0;
    int channels = 0;
    int64_t frames = 0;
    std::shared_ptr<const PeakSummary> peaks;

    int64_t DurationMs() const { return FramesToMs(frames, rate); }
};

struct Clip {
    std::shared_ptr<const SourceFile> file;
    int64_t startMs = 0;   // where the range starts in the file
    int64_t lengthMs = 0;  // how long it lasts
    double gain = 1;       // linear: 1 keeps the level
    int64_t offsetMs = 0;  // where it starts in the sound
};

struct Sound {
    std::vector<Clip> clips;
    int64_t durationMs = 0;
    bool mixed = false;
};

// The sound of one whole file.
std::shared_ptr<const Sound> WholeFile(std::shared_ptr<const SourceFile> file);

// What of the clips falls within fromMs..toMs, at gain times their own, placed from offsetMs
// on: what a range of one sound becomes inside another.
std::vector<Clip> ClipsInRange(const std::vector<Clip>& clips, int64_t fromMs, int64_t toMs,
                               double gain, int64_t offsetMs);

// Where the last of the clips ends.
int64_t EndOf(const std::vector<Clip>& clips);

}  // namespace SoundEditor::Engine
