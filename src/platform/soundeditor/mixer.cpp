// The mix thread: for each output frame, the clips under it add their samples, then the sum is
// held to full scale. Cutting the peaks rather than scaling keeps every clip at the volume it was
// given; only the peaks that would overflow are lost.
#include "platform/soundeditor/mixer.h"

#include <algorithm>

#include "platform/soundeditor/track_reader.h"

namespace SoundEditor::Engine {
namespace {

// A clip's decoder starts this long before it is heard, so its queue is full when it is needed.
constexpr int64_t kLeadMs = 2000;
// Mixed frames waiting for the encoder: a few tenths of a second.
constexpr size_t kFrameDepth = 16;

}  // namespace

Mixer::Mixer(std::vector<Clip> clips, int64_t lengthMs, int rate, int channels, int frameSize,
             int64_t first)
    : rate_(rate),
      channels_(channels),
      frameSize_(frameSize),
      total_(MsToFrames(lengthMs, rate)),
      start_(first),
      frames_(kFrameDepth) {
    std::stable_sort(clips.begin(), clips.end(),
                     [](const Clip& a, const Clip& b) { return a.offsetMs < b.offsetMs; });
    for (Clip& clip : clips) {
        Placed placed;
        placed.first = MsToFrames(clip.offsetMs, rate);
        placed.end = std::min(total_, placed.first + MsToFrames(clip.lengthMs, rate));
        placed.clip = std::move(clip);
        if (placed.end > std::max(placed.first, start_)) placed_.push_back(std::move(placed));
    }
    thread_ = std::thread([this] { Run(); });
}

Mixer::~Mixer() {
    Stop();
    thread_.join();
    placed_.clear();  // joins the decoders still running
}

void Mixer::Stop() {
    stopped_ = true;
    frames_.Close();
    std::lock_guard lock(readersMutex_);
    for (Placed& placed : placed_) {
        if (placed.reader) placed.reader->Cancel();
    }
}

FramePtr Mixer::Next() {
    FramePtr frame;
    if (!frames_.Pop(frame)) return nullptr;
    return frame;
}

bool Mixer::MixInto(AVFrame& frame, int64_t position) {
    const int64_t end = position + frame.nb_samples;
    const int64_t lead = MsToFrames(kLeadMs, rate_);
    while (nextToStart_ < placed_.size() && placed_[nextToStart_].first <= end + lead) {
        Placed& placed = placed_[nextToStart_++];
        std::lock_guard lock(readersMutex_);
        if (stopped_) return false;
        // A clip already under way where the mix starts is read from that point.
        placed.reader = std::make_unique<TrackReader>(placed.clip.file->path, placed.clip.startMs,
                                                      placed.clip.lengthMs, rate_, channels_,
                                                      std::max<int64_t>(0, start_ - placed.first));
    }
    float* planes[2] = {};
    for (Placed& placed : placed_) {
        if (!placed.reader) continue;
        const int64_t from = std::max(position, placed.first);
        const int64_t to = std::min(end, placed.end);
        if (to > from) {
            for (int c = 0; c < channels_; ++c) {
                planes[c] = reinterpret_cast<float*>(frame.extended_data[c]) + (from - position);
            }
            if (!placed.reader->AddInto(planes, static_cast<int>(to - from),
                                        static_cast<float>(placed.clip.gain))) {
                failed_ = true;
                return false;
            }
        }
        if (placed.end <= end) {
            // The clip is over: its decoder ends now rather than with the mix.
            std::unique_ptr<TrackReader> over;
            std::lock_guard lock(readersMutex_);
            over = std::move(placed.reader);
        }
    }
    for (int c = 0; c < channels_; ++c) {
        float* samples = reinterpret_cast<float*>(frame.extended_data[c]);
        for (int i = 0; i < frame.nb_samples; ++i) {
            samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
        }
    }
    return true;
}

void Mixer::Run() {
    for (int64_t position = start_; position < total_ && !stopped_;) {
        FramePtr frame(Av().av_frame_alloc());
        frame->nb_samples = static_cast<int>(std::min<int64_t>(frameSize_, total_ - position));
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = rate_;
        Av().av_channel_layout_default(&frame->ch_layout, channels_);
        if (Av().av_frame_get_buffer(frame.get(), 0) < 0) {
            failed_ = true;
            break;
        }
        for (int c = 0; c < channels_; ++c) {
            std::fill_n(reinterpret_cast<float*>(frame->extended_data[c]), frame->nb_samples, 0.0f);
        }
        frame->pts = position;
        if (!MixInto(*frame, position)) break;
        position += frame->nb_samples;
        if (!frames_.Push(std::move(frame))) break;
    }
    frames_.Close();
}

}  // namespace SoundEditor::Engine
