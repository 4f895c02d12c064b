// Building waveform summaries, reading columns from them and combining a mix's from its clips.
#include "platform/soundeditor/peaks.h"

#include <algorithm>
#include <cmath>

namespace SoundEditor::Engine {
namespace {

Peak Merge(Peak a, const Peak& b) {
    a.low = std::min(a.low, b.low);
    a.high = std::max(a.high, b.high);
    return a;
}

// The buckets of summary covering fromMs..toMs, at least one.
Peak Span(const PeakSummary& summary, double fromMs, double toMs) {
    // The range is rounded outwards to whole buckets: with 10 ms buckets, 25 to 31 ms gives first
    // 2 and last 4, so buckets 2 and 3 are merged. Taking at least first + 1 lets a range narrower
    // than a bucket still read one.
    const auto count = static_cast<int64_t>(summary.buckets.size());
    int64_t first = static_cast<int64_t>(std::floor(fromMs / summary.bucketMs));
    int64_t last = std::max(first + 1, static_cast<int64_t>(std::ceil(toMs / summary.bucketMs)));
    // Clamping comes after the widening, so a range wholly past the end becomes empty and yields a
    // default Peak instead of reading outside the vector.
    first = std::clamp<int64_t>(first, 0, count);
    last = std::clamp<int64_t>(last, 0, count);
    Peak peak;
    for (int64_t b = first; b < last; ++b) peak = Merge(peak, summary.buckets[b]);
    return peak;
}

}  // namespace

// The division rounds up so the expected frames fit the bound: an hour at 44100 Hz is 158760000
// frames, giving 4845 per bucket instead of 441. The minimum of 1 keeps Add's loop advancing at
// very low rates.
PeakBuilder::PeakBuilder(int rate, int64_t expectedFrames)
    : rate_(rate),
      framesPerBucket_(std::max<int64_t>({1, rate / 100,
                                          (expectedFrames + static_cast<int64_t>(kMaxBuckets) - 1) /
                                              static_cast<int64_t>(kMaxBuckets)})) {}

void PeakBuilder::Halve() {
    // Called when the count reaches the (even) bound, so the buckets pair up exactly.
    static_assert(kMaxBuckets % 2 == 0);
    const size_t pairs = buckets_.size() / 2;
    // Merging in place works because slot i is written only after it has been read, the sources 2i
    // and 2i + 1 never lying before it.
    for (size_t i = 0; i < pairs; ++i) buckets_[i] = Merge(buckets_[2 * i], buckets_[2 * i + 1]);
    buckets_.resize(pairs);
    framesPerBucket_ *= 2;
}

// All channels fold into one peak. A bucket may span calls, its partial state waiting in current_
// and inBucket_.
void PeakBuilder::Add(const float* const* planes, int channels, int frames) {
    int at = 0;
    while (at < frames) {
        // Stops at the bucket's edge: with 400 of 441 frames filled, a block of 100 is split into
        // 41 and 59.
        const int n =
            static_cast<int>(std::min<int64_t>(frames - at, framesPerBucket_ - inBucket_));
        for (int c = 0; c < channels; ++c) {
            const float* samples = planes[c] + at;
            float low = current_.low;
            float high = current_.high;
            for (int i = 0; i < n; ++i) {
                low = std::min(low, samples[i]);
                high = std::max(high, samples[i]);
            }
            current_.low = low;
            current_.high = high;
        }
        at += n;
        inBucket_ += n;
        if (inBucket_ == framesPerBucket_) {
            buckets_.push_back(current_);
            current_ = Peak();
            inBucket_ = 0;
            // Runs only after inBucket_ is reset, so no partly filled bucket is caught by the
            // change of length.
            if (buckets_.size() >= kMaxBuckets) Halve();
        }
    }
}

PeakSummary PeakBuilder::Finish() {
    // The last, partly filled bucket is kept so the sound's tail is not lost.
    if (inBucket_ > 0) buckets_.push_back(current_);
    PeakSummary summary;
    // Taken from the real frame count, since 10 ms may not be whole frames: 220 frames at 22050 Hz
    // last about 9.98 ms.
    summary.bucketMs = 1000.0 * static_cast<double>(framesPerBucket_) / rate_;
    summary.buckets = std::move(buckets_);
    return summary;
}

QVector<Peak> Columns(const PeakSummary& summary, int64_t fromMs, int64_t toMs, int columns) {
    QVector<Peak> result;
    if (columns <= 0 || toMs <= fromMs || summary.buckets.empty()) return result;
    result.reserve(columns);
    // Kept fractional so rounding does not add up across the columns; when columns are narrower
    // than a bucket, neighbours repeat it.
    const double width = static_cast<double>(toMs - fromMs) / columns;
    for (int c = 0; c < columns; ++c) {
        result.push_back(Span(summary, fromMs + width * c, fromMs + width * (c + 1)));
    }
    return result;
}

PeakSummary CombineSummaries(const std::vector<SummaryClip>& clips, int64_t durationMs) {
    PeakSummary mix;
    // Buckets stay at 10 ms up to 327.68 s of mix, then widen to keep within the bound.
    mix.bucketMs = std::max(10.0, static_cast<double>(durationMs) / PeakBuilder::kMaxBuckets);
    mix.buckets.assign(static_cast<size_t>(std::ceil(durationMs / mix.bucketMs)), Peak());
    for (const SummaryClip& clip : clips) {
        if (clip.source == nullptr) continue;
        const auto first = static_cast<size_t>(clip.offsetMs / mix.bucketMs);
        const auto end = std::min(
            mix.buckets.size(),
            static_cast<size_t>(std::ceil((clip.offsetMs + clip.lengthMs) / mix.bucketMs)));
        for (size_t b = first; b < end; ++b) {
            // The stretch of the clip's source under this bucket of the mix.
            const double from = std::max<double>(b * mix.bucketMs, clip.offsetMs);
            const double to =
                std::min<double>((b + 1) * mix.bucketMs, clip.offsetMs + clip.lengthMs);
            // For a clip at offset 25 with startMs 1000, the mix bucket 20 to 30 ms is cut to 25
            // to 30 and reads source 1000 to 1005.
            const double at = clip.startMs + from - clip.offsetMs;
            const Peak peak = Span(*clip.source, at, at + (to - from));
            mix.buckets[b].low += static_cast<float>(clip.gain) * peak.low;
            mix.buckets[b].high += static_cast<float>(clip.gain) * peak.high;
        }
    }
    // Summed clips can pass full scale: two highs of 0.8 at gain 1 make 1.6, held here to 1.
    for (Peak& peak : mix.buckets) {
        peak.low = std::max(peak.low, -1.0f);
        peak.high = std::min(peak.high, 1.0f);
    }
    return mix;
}

}  // namespace SoundEditor::Engine
