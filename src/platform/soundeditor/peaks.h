// The waveform summary of a sound: the lowest and highest sample of each short stretch of time,
// never more than a fixed number of stretches, so an hour of sound summarises in a few hundred
// kilobytes. Drawing columns are read from it for any range and width.
#pragma once

#include <QVector>
#include <cstdint>
#include <vector>

#include "platform/soundeditor/sound_editor.h"

namespace SoundEditor::Engine {

struct PeakSummary {
    double bucketMs = 10;       // the time each bucket covers
    std::vector<Peak> buckets;  // from the start of the sound
};

// Builds a summary from samples as they are decoded. The stretch starts at 10 ms (longer when
// the expected length calls for it) and doubles whenever the bucket count would pass its bound,
// so a sound whose length was unknown still ends within it.
class PeakBuilder {
public:
    static constexpr size_t kMaxBuckets = 32768;

    PeakBuilder(int rate, int64_t expectedFrames);
    void Add(const float* const* planes, int channels, int frames);
    PeakSummary Finish();

private:
    void Halve();

    int rate_;
    int64_t framesPerBucket_;
    int64_t inBucket_ = 0;
    Peak current_;
    std::vector<Peak> buckets_;
};

// The low and high of each of `columns` columns over fromMs..toMs.
QVector<Peak> Columns(const PeakSummary& summary, int64_t fromMs, int64_t toMs, int columns);

// One clip of a mix for its summary: the clip's source summary, the range of the source it
// takes, its gain and where it starts in the mix (ms).
struct SummaryClip {
    const PeakSummary* source = nullptr;
    int64_t startMs = 0;
    int64_t lengthMs = 0;
    double gain = 1;
    int64_t offsetMs = 0;
};

// The mix's summary drawn from its clips' summaries without decoding anything: each bucket adds
// up the clips' lows and highs at their gains. That bounds the mixed signal rather than
// measuring it, which is what a drawing of it needs.
PeakSummary CombineSummaries(const std::vector<SummaryClip>& clips, int64_t durationMs);

}  // namespace SoundEditor::Engine
