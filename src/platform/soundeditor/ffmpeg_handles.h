// Owning handles for the FFmpeg objects the engine uses, and the one way it opens a file: only
// the local file itself, through the "file" protocol, as one of the sound containers below.
// Every other file of the engine relies on these so no path can leak a context or reach a network.
#pragma once

#include <QString>
#include <memory>

#include "platform/soundeditor/ffmpeg_calls.h"

namespace SoundEditor::Engine {

struct InputCloser {
    void operator()(AVFormatContext* context) const { Av().avformat_close_input(&context); }
};
struct OutputCloser {
    void operator()(AVFormatContext* context) const;
};
struct CodecCloser {
    void operator()(AVCodecContext* context) const { Av().avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { Av().av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { Av().av_packet_free(&packet); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { Av().swr_free(&context); }
};

using InputPtr = std::unique_ptr<AVFormatContext, InputCloser>;
using OutputPtr = std::unique_ptr<AVFormatContext, OutputCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;

// The "file:" URL of a native path, so that a colon in the name is never taken for a protocol.
QByteArray FileUrl(const QString& nativePath);

// Opens a native sound file for reading; null when it is not one of the sound containers (or
// FFmpeg could not be loaded).
InputPtr OpenInput(const QString& nativePath);

// Opens a native file for writing (created or truncated); null when it cannot be (or FFmpeg could
// not be loaded), FFmpeg's result then in *error.
AVIOContext* OpenOutputFile(const QString& nativePath, int* error = nullptr);

}  // namespace SoundEditor::Engine
