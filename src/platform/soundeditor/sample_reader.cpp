// The range reader: decoded frames are cut to the range, converted by libswresample and handed
// out in the sizes the caller asks for.
#include "platform/soundeditor/sample_reader.h"

#include <algorithm>
#include <cstring>

namespace SoundEditor::Engine {
namespace {

// matrix[in + inChannels * out] for the sounds of one or two channels. A stereo sound folded to
// mono is the mean of its sides and a mono sound spread to stereo keeps its level on each side:
// the library's own mapping would make a folded or spread sound 3 dB louder or softer.
constexpr double kMonoToMono[] = {1};
constexpr double kMonoToStereo[] = {1, 1};
constexpr double kStereoToMono[] = {0.5, 0.5};
constexpr double kStereoToStereo[] = {1, 0, 0, 1};

const double* ChannelMatrix(int in, int out) {
    if (in == 1) return out == 1 ? kMonoToMono : kMonoToStereo;
    return out == 1 ? kStereoToMono : kStereoToStereo;
}

}  // namespace

bool SampleReader::Open(const QString& nativePath, int64_t startMs, int64_t lengthMs, int outRate,
                        int outChannels, int64_t skip) {
    if (!decoder_.Open(nativePath)) return false;
    const int rate = decoder_.Rate();
    outRate_ = outRate > 0 ? outRate : rate;
    outChannels_ = outChannels > 0 ? outChannels : std::min(decoder_.Channels(), 2);
    const int64_t start = MsToFrames(std::max<int64_t>(startMs, 0), rate);
    first_ = start + (skip * rate + outRate_ / 2) / outRate_;
    if (lengthMs != kToTheEnd) {
        end_ = start + MsToFrames(lengthMs, rate);
        total_ = std::max<int64_t>(0, MsToFrames(lengthMs, outRate_) - skip);
    }
    pending_.assign(outChannels_, {});
    outPointers_.resize(outChannels_);
    decoder_.SeekTo(first_);
    return true;
}

bool SampleReader::Prepare(const AVFrame& frame) {
    AVChannelLayout out{};
    Av().av_channel_layout_default(&out, outChannels_);
    AVChannelLayout in{};
    Av().av_channel_layout_copy(&in, &decoder_.Layout());
    SwrContext* raw = nullptr;
    const int made = Av().swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_FLTP, outRate_, &in,
                                              static_cast<AVSampleFormat>(frame.format),
                                              decoder_.Rate(), 0, nullptr);
    Av().av_channel_layout_uninit(&out);
    Av().av_channel_layout_uninit(&in);
    if (made < 0) return false;
    resampler_.reset(raw);
    const int inChannels = decoder_.Channels();
    if (inChannels <= 2) {
        if (Av().swr_set_matrix(raw, ChannelMatrix(inChannels, outChannels_), inChannels) < 0) {
            return false;
        }
    } else {
        // Many channels fold down the library's way, kept from getting louder than the source.
        Av().av_opt_set_double(raw, "rematrix_maxval", 1.0, 0);
    }
    return Av().swr_init(raw) >= 0;
}

void SampleReader::Reserve(int frames) {
    if (pendingFrom_ > 0) {
        const int kept = pendingTo_ - pendingFrom_;
        for (auto& plane : pending_) {
            std::memmove(plane.data(), plane.data() + pendingFrom_, kept * sizeof(float));
        }
        pendingFrom_ = 0;
        pendingTo_ = kept;
    }
    const size_t needed = static_cast<size_t>(pendingTo_) + frames;
    for (auto& plane : pending_) {
        if (plane.size() < needed) plane.resize(needed);
    }
}

int SampleReader::Convert(const uint8_t** in, int count) {
    Reserve(Av().swr_get_out_samples(resampler_.get(), count) + 16);
    for (int c = 0; c < outChannels_; ++c) {
        outPointers_[c] = reinterpret_cast<uint8_t*>(pending_[c].data() + pendingTo_);
    }
    const int room = static_cast<int>(pending_[0].size()) - pendingTo_;
    const int made = Av().swr_convert(resampler_.get(), outPointers_.data(), room, in, count);
    if (made > 0) pendingTo_ += made;
    return made;
}

void SampleReader::ConvertMore() {
    int64_t position = 0;
    const AVFrame* frame = sourceEnded_ ? nullptr : decoder_.Next(position);
    if (frame != nullptr) sourceSeen_ = position + frame->nb_samples;
    if (frame != nullptr && position < end_) {
        const int64_t from = std::max(position, first_);
        const int64_t to = std::min(position + frame->nb_samples, end_);
        if (to <= from) return;  // before the range
        const auto format = static_cast<AVSampleFormat>(frame->format);
        if (!resampler_) {
            if (!Prepare(*frame)) {
                sourceEnded_ = true;
                return;
            }
            format_ = format;
        }
        // A stream that changes its sample layout midway has the changed frames left out.
        if (format != format_ || frame->ch_layout.nb_channels != decoder_.Channels()) return;
        const size_t skip =
            static_cast<size_t>(from - position) * Av().av_get_bytes_per_sample(format);
        const int channels = decoder_.Channels();
        inPointers_.resize(channels);
        for (int c = 0; c < channels; ++c) {
            inPointers_[c] = Av().av_sample_fmt_is_planar(format)
                                 ? frame->extended_data[c] + skip
                                 : frame->extended_data[0] + skip * channels;
        }
        Convert(inPointers_.data(), static_cast<int>(to - from));
        return;
    }
    // The end of the file or of the range: what the resampler still holds comes out.
    sourceEnded_ = true;
    if (resampler_) {
        while (Convert(nullptr, 0) > 0) {
        }
    }
}

int SampleReader::Read(float* const* planes, int capacity) {
    if (total_ >= 0) capacity = static_cast<int>(std::min<int64_t>(capacity, total_ - delivered_));
    if (capacity <= 0) return 0;
    while (pendingTo_ - pendingFrom_ < capacity && !sourceEnded_) ConvertMore();
    const int ready = std::min(capacity, pendingTo_ - pendingFrom_);
    // Nothing converted yet leaves the buffers without storage: memcpy may not be given a null
    // pointer even for no bytes.
    for (int c = 0; ready > 0 && c < outChannels_; ++c) {
        std::memcpy(planes[c], pending_[c].data() + pendingFrom_, ready * sizeof(float));
    }
    pendingFrom_ += ready;
    int given = ready;
    if (given < capacity && sourceEnded_ && total_ >= 0) {
        // The file ended before the range did: the rest is silence.
        for (int c = 0; c < outChannels_; ++c) {
            std::fill(planes[c] + given, planes[c] + capacity, 0.0f);
        }
        given = capacity;
    }
    delivered_ += given;
    return given;
}

}  // namespace SoundEditor::Engine
