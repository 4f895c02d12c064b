// The frame-by-frame decoder. Positions are counted in decoded samples from the start of the
// sound, the same count that gives a sound its length, so a range read later falls exactly where
// the length said it would; only uncompressed sound, whose timestamps are exact, is ever seeked.
#include "platform/soundeditor/decoder.h"

namespace SoundEditor::Engine {
namespace {

bool IsUncompressed(AVCodecID id) {
    return id >= AV_CODEC_ID_PCM_S16LE && id < AV_CODEC_ID_ADPCM_IMA_QT;
}

}  // namespace

bool Decoder::Open(const QString& nativePath) {
    input_ = OpenInput(nativePath);
    if (!input_) return false;
    stream_ = Av().av_find_best_stream(input_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream_ < 0) return false;
    const AVStream* stream = input_->streams[stream_];
    const AVCodec* codec = Av().avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) return false;
    codec_.reset(Av().avcodec_alloc_context3(codec));
    if (!codec_ || Av().avcodec_parameters_to_context(codec_.get(), stream->codecpar) < 0)
        return false;
    codec_->pkt_timebase = stream->time_base;
    if (Av().avcodec_open2(codec_.get(), codec, nullptr) < 0) return false;
    if (codec_->sample_rate <= 0 || codec_->ch_layout.nb_channels <= 0) return false;
    // A layout the file does not name is taken as the usual one for its channel count.
    if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        Av().av_channel_layout_default(&layout_, codec_->ch_layout.nb_channels);
    } else if (Av().av_channel_layout_copy(&layout_, &codec_->ch_layout) < 0) {
        return false;
    }
    for (unsigned i = 0; i < input_->nb_streams; ++i) {
        if (static_cast<int>(i) != stream_) input_->streams[i]->discard = AVDISCARD_ALL;
    }
    if (IsUncompressed(codec->id) && stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        exactFrames_ = Av().av_rescale_q(stream->duration, stream->time_base,
                                         AVRational{1, codec_->sample_rate});
    }
    fileSize_ = input_->pb != nullptr ? Av().avio_size(input_->pb) : 0;
    packet_.reset(Av().av_packet_alloc());
    frame_.reset(Av().av_frame_alloc());
    return packet_ && frame_;
}

int64_t Decoder::EstimatedFrames() const {
    if (exactFrames_ >= 0) return exactFrames_;
    if (input_->duration == AV_NOPTS_VALUE || input_->duration <= 0) return 0;
    return Av().av_rescale(input_->duration, codec_->sample_rate, AV_TIME_BASE);
}

void Decoder::SeekTo(int64_t first) {
    if (exactFrames_ < 0 || first <= 0) return;
    const AVStream* stream = input_->streams[stream_];
    int64_t target =
        Av().av_rescale_q(first, AVRational{1, codec_->sample_rate}, stream->time_base);
    if (stream->start_time != AV_NOPTS_VALUE) target += stream->start_time;
    if (Av().av_seek_frame(input_.get(), stream_, target, AVSEEK_FLAG_BACKWARD) < 0) return;
    Av().avcodec_flush_buffers(codec_.get());
    positionFromTimestamp_ = true;
}

bool Decoder::ReceiveFrame() {
    // A damaged frame is skipped, but a decoder that only fails ends the sound.
    constexpr int kMaxFailures = 1000;
    int failures = 0;
    while (true) {
        const int received = Av().avcodec_receive_frame(codec_.get(), frame_.get());
        if (received >= 0) return true;
        if (received == AVERROR_EOF || (received != AVERROR(EAGAIN) && ++failures > kMaxFailures)) {
            decoderEnded_ = true;
            return false;
        }
        if (inputEnded_) {
            decoderEnded_ = true;
            return false;
        }
        const int read = Av().av_read_frame(input_.get(), packet_.get());
        if (read < 0) {
            inputEnded_ = true;
            Av().avcodec_send_packet(codec_.get(), nullptr);
            continue;
        }
        if (packet_->stream_index == stream_) Av().avcodec_send_packet(codec_.get(), packet_.get());
        Av().av_packet_unref(packet_.get());
    }
}

const AVFrame* Decoder::Next(int64_t& position) {
    if (decoderEnded_ || !ReceiveFrame()) return nullptr;
    if (positionFromTimestamp_) {
        positionFromTimestamp_ = false;
        const AVStream* stream = input_->streams[stream_];
        int64_t stamp = frame_->best_effort_timestamp;
        if (stamp == AV_NOPTS_VALUE) {
            // Without a timestamp the seek cannot be placed: read from the start instead.
            const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
            Av().av_seek_frame(input_.get(), stream_, start, AVSEEK_FLAG_BACKWARD);
            Av().avcodec_flush_buffers(codec_.get());
            nextPosition_ = 0;
            if (!ReceiveFrame()) return nullptr;
        } else {
            if (stream->start_time != AV_NOPTS_VALUE) stamp -= stream->start_time;
            nextPosition_ =
                Av().av_rescale_q(stamp, stream->time_base, AVRational{1, codec_->sample_rate});
        }
    }
    position = nextPosition_;
    nextPosition_ += frame_->nb_samples;
    return frame_.get();
}

double Decoder::ReadFraction() const {
    if (fileSize_ <= 0 || input_->pb == nullptr) return 0;
    // Where the reading stands (FFmpeg's avio_tell, an inline call on this one).
    const double fraction =
        static_cast<double>(Av().avio_seek(input_->pb, 0, SEEK_CUR)) / fileSize_;
    return fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
}

}  // namespace SoundEditor::Engine
