// One sound file decoded frame by frame: its facts (rate, channels, length) and its samples in
// the decoder's own format, each frame with the index of its first sample in the file. Memory
// stays that of one packet and one frame whatever the file's length.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/soundeditor/ffmpeg_handles.h"

namespace SoundEditor::Engine {

class Decoder {
public:
    Decoder() = default;
    // A decoder opens nothing without FFmpeg, so its layout holds nothing to free then.
    ~Decoder() {
        if (Av().loaded) Av().av_channel_layout_uninit(&layout_);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Opens the file's best sound stream and its decoder; false when the file is not sound.
    bool Open(const QString& nativePath);

    int Rate() const { return codec_->sample_rate; }
    int Channels() const { return codec_->ch_layout.nb_channels; }
    const AVChannelLayout& Layout() const { return layout_; }
    AVSampleFormat Format() const { return codec_->sample_fmt; }
    // The length in frames when the container states it exactly (uncompressed sound), else -1:
    // a compressed file's length is known only once decoded.
    int64_t ExactFrames() const { return exactFrames_; }
    // The container's estimate of the length in frames, 0 when it gives none.
    int64_t EstimatedFrames() const;

    // Starts the reading near frame `first`. Where the format seeks exactly the next frame
    // starts at or before it; elsewhere the reading goes on from where it is and the caller
    // drops what lies before.
    void SeekTo(int64_t first);
    // The next decoded frame, or null at the end of the sound. `position` receives the index of
    // its first sample. Damaged packets are skipped, as players do.
    const AVFrame* Next(int64_t& position);
    // How much of the file has been read, 0 to 1, for progress.
    double ReadFraction() const;

private:
    bool ReceiveFrame();

    InputPtr input_;
    CodecPtr codec_;
    PacketPtr packet_;
    FramePtr frame_;
    AVChannelLayout layout_{};
    int stream_ = -1;
    int64_t exactFrames_ = -1;
    int64_t fileSize_ = 0;
    int64_t nextPosition_ = 0;
    bool positionFromTimestamp_ = false;
    bool inputEnded_ = false;
    bool decoderEnded_ = false;
};

}  // namespace SoundEditor::Engine
