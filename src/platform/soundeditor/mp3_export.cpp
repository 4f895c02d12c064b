// The export: the MP3 stream is encoded in segments side by side, each by its own libmp3lame
// encoder (libmp3lame itself runs on one thread), joined where their frames meet, and written
// through libavformat's muxer under a temporary name renamed once complete. A file that cannot be
// made or written fails the export with the system's reason.
#include "platform/soundeditor/mp3_export.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/files/whole_file.h"
#include "platform/soundeditor/export_files.h"
#include "platform/soundeditor/mp3_frames.h"
#include "platform/soundeditor/segment_encoder.h"
#include "platform/soundeditor/sound_editor.h"

namespace SoundEditor::Engine {
namespace {

constexpr int kLowestBitRate = 8000;
constexpr int kHighestBitRate = 320000;
// A segment lasts at least this long, so that the frames encoded twice where two segments meet
// (usually under a second, at times half a minute) stay a small share of the work.
constexpr int64_t kShortestSegmentMs = 60000;
// Each segment has its encoder, mixer and decoders: more would cost memory for little speed.
constexpr int64_t kMostSegments = 8;
constexpr auto kProgressTick = std::chrono::milliseconds(100);
// FFmpeg gives a system error e as -e; its own results lie far below.
constexpr int kLastSystemError = 4096;

// The MP3 encoder; null when FFmpeg has none (or could not be loaded).
const AVCodec* Mp3Encoder() {
    return Av().loaded ? Av().avcodec_find_encoder_by_name(kMp3Encoder) : nullptr;
}

// The system's words for an FFmpeg result that carries a system error; FFmpeg's own results say
// nothing of the file.
QString SystemReason(int averror) {
    const int err = -averror;
    return err > 0 && err < kLastSystemError ? Files::ErrorText(err) : QString();
}

bool RateSupported(const AVCodec& codec, int rate) {
    if (codec.supported_samplerates == nullptr) return rate > 0;
    for (const int* r = codec.supported_samplerates; *r != 0; ++r) {
        if (*r == rate) return true;
    }
    return false;
}

// The first frame of each segment: on the padding period, so the encoders pad alike, and no more
// segments than there are processors to spare.
std::vector<int64_t> SegmentStarts(int64_t frames, const ExportPlan& plan) {
    const int64_t period = PaddingPeriod(plan.settings.rate, plan.settings.bitRate);
    const int64_t shortest = std::max<int64_t>(
        period, MsToFrames(kShortestSegmentMs, plan.settings.rate) / plan.frameSize);
    const int64_t processors = std::max(1u, std::thread::hardware_concurrency());
    const int64_t count = std::clamp<int64_t>(
        frames / shortest, 1, std::clamp<int64_t>(processors - 1, 1, kMostSegments));
    std::vector<int64_t> starts;
    for (int64_t k = 0; k < count; ++k) {
        const int64_t start = k * frames / count / period * period;
        if (starts.empty() || start > starts.back()) starts.push_back(start);
    }
    return starts;
}

// Runs the segments' encoders side by side, reporting their progress, until all have ended.
void RunSegments(const ExportPlan& plan, const Segments& segments, int64_t frames, JobContext& job,
                 std::atomic<bool>& stop) {
    std::atomic<int64_t> encoded{0};
    std::mutex mutex;
    std::condition_variable ended;
    size_t done = 0;
    std::vector<std::thread> threads;
    for (const auto& segment : segments) {
        threads.emplace_back([&, encoder = segment.get()] {
            encoder->Run(plan, segments, stop, encoded);
            std::lock_guard lock(mutex);
            ++done;
            ended.notify_all();
        });
    }
    {
        std::unique_lock lock(mutex);
        while (!ended.wait_for(lock, kProgressTick, [&] { return done == segments.size(); })) {
            if (job.Cancelled()) stop = true;
            // Frames encoded twice where segments meet count too: the joining that follows
            // takes the last hundredth.
            job.Progress(std::min(0.99, 0.99 * encoded / static_cast<double>(frames)));
        }
    }
    for (std::thread& thread : threads) thread.join();
}

// The encoder's delay on the first frame and its padding on the last: the muxer writes them into
// the header that gives players the exact length, as it would from the encoder's own frames.
bool MarkSkippedSamples(AVPacket& packet, int start, int end) {
    uint8_t* skip = Av().av_packet_new_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, 10);
    if (skip == nullptr) return false;
    std::memset(skip, 0, 10);
    for (int i = 0; i < 4; ++i) {
        skip[i] = static_cast<uint8_t>(static_cast<uint32_t>(start) >> (8 * i));
        skip[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(end) >> (8 * i));
    }
    return true;
}

// Writes the joined stream through the muxer into the open output.
ExportOutcome WriteStream(const Segments& segments, AVFormatContext& output, int frameSize) {
    StreamReader stream(segments, 0);
    const PacketPtr packet(Av().av_packet_alloc());
    const AVCodecParameters& format = *output.streams[0]->codecpar;
    const AVRational sampleBase{1, format.sample_rate};
    const QByteArray* next = stream.At(0);
    for (int64_t frame = 0; next != nullptr; ++frame) {
        if (Av().av_new_packet(packet.get(), static_cast<int>(next->size())) < 0) {
            return {Result::EncoderFailed};
        }
        std::memcpy(packet->data, next->constData(), next->size());
        packet->pts = packet->dts = frame * frameSize;
        packet->duration = frameSize;
        Av().av_packet_rescale_ts(packet.get(), sampleBase, output.streams[0]->time_base);
        packet->stream_index = 0;
        next = stream.At(frame + 1);
        const bool last = next == nullptr && stream.Complete();
        if ((frame == 0 || last) &&
            !MarkSkippedSamples(*packet, frame == 0 ? format.initial_padding : 0,
                                last ? segments[stream.Segment()]->DiscardPadding() : 0)) {
            return {Result::EncoderFailed};
        }
        if (const int written = Av().av_write_frame(&output, packet.get()); written < 0) {
            return {Result::CreateFailed, SystemReason(written)};
        }
        Av().av_packet_unref(packet.get());
    }
    return {stream.Complete() ? Result::Ok : Result::EncoderFailed};
}

}  // namespace

int32_t CheckExportSettings(const ExportSettings& settings) {
    const AVCodec* codec = Mp3Encoder();
    if (codec == nullptr) return Result::EncoderFailed;
    const bool valid = (settings.channels == 1 || settings.channels == 2) &&
                       RateSupported(*codec, settings.rate) && settings.bitRate >= kLowestBitRate &&
                       settings.bitRate <= kHighestBitRate;
    return valid ? Result::Ok : Result::InvalidExport;
}

CodecPtr OpenEncoder(const ExportSettings& settings) {
    const AVCodec* codec = Mp3Encoder();
    if (codec == nullptr) return nullptr;
    CodecPtr encoder(Av().avcodec_alloc_context3(codec));
    if (!encoder) return nullptr;
    encoder->sample_rate = settings.rate;
    Av().av_channel_layout_default(&encoder->ch_layout, settings.channels);
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->bit_rate = settings.bitRate;
    encoder->time_base = AVRational{1, settings.rate};
    if (Av().avcodec_open2(encoder.get(), codec, nullptr) < 0) return nullptr;
    return encoder;
}

ExportOutcome ExportMp3(const std::vector<Clip>& clips, int64_t lengthMs,
                        const ExportSettings& settings, const QString& nativePath,
                        JobContext& job) {
    RemoveLeftovers(QFileInfo(nativePath).absolutePath());
    ExportPlan plan{clips, lengthMs, settings, 0};
    // The bit rate the encoder would pick anyway, so the padding period is reckoned on it.
    plan.settings.bitRate = NearestBitRate(settings.rate, settings.bitRate);
    const CodecPtr reference = OpenEncoder(plan.settings);
    if (!reference) return {Result::InvalidExport};
    plan.frameSize = reference->frame_size;

    TemporaryFile temporary(nativePath, {});
    AVFormatContext* made = nullptr;
    if (Av().avformat_alloc_output_context2(&made, nullptr, "mp3", nullptr) < 0) {
        return {Result::EncoderFailed};
    }
    const OutputPtr output(made);
    AVStream* stream = Av().avformat_new_stream(output.get(), nullptr);
    if (stream == nullptr ||
        Av().avcodec_parameters_from_context(stream->codecpar, reference.get()) < 0) {
        return {Result::EncoderFailed};
    }
    stream->time_base = reference->time_base;
    int opened = 0;
    output->pb = OpenOutputFile(temporary.Path(), &opened);
    if (output->pb == nullptr) return {Result::CreateFailed, SystemReason(opened)};

    const int64_t frames =
        (MsToFrames(lengthMs, plan.settings.rate) + plan.frameSize - 1) / plan.frameSize;
    std::vector<std::unique_ptr<TemporaryFile>> files;
    Segments segments;
    for (const int64_t start : SegmentStarts(frames, plan)) {
        files.push_back(std::make_unique<TemporaryFile>(
            nativePath, QStringLiteral(".%1").arg(segments.size())));
        // Made before any encoder runs, so a reader may open it whenever it comes to it.
        QFile file(files.back()->Path());
        if (!file.open(QIODevice::WriteOnly)) {
            return {Result::CreateFailed, Files::ErrorText(errno)};
        }
        segments.push_back(std::make_unique<SegmentEncoder>(static_cast<int>(segments.size()),
                                                            start, files.back()->Path()));
    }
    std::atomic<bool> stop{false};
    RunSegments(plan, segments, frames, job, stop);
    if (job.Cancelled()) return {kCancelled};
    for (const auto& segment : segments) {
        if (segment->Result() != Result::Ok) return {segment->Result(), segment->Reason()};
    }

    if (const int header = Av().avformat_write_header(output.get(), nullptr); header < 0) {
        return {Result::CreateFailed, SystemReason(header)};
    }
    if (ExportOutcome written = WriteStream(segments, *output, plan.frameSize);
        written.result != Result::Ok) {
        return written;
    }
    // The muxer writes through a buffer: a full disk may show only at the trailer or the close.
    if (const int trailer = Av().av_write_trailer(output.get()); trailer < 0) {
        return {Result::CreateFailed, SystemReason(trailer)};
    }
    if (output->pb->error < 0) return {Result::CreateFailed, SystemReason(output->pb->error)};
    if (const int closed = Av().avio_closep(&output->pb); closed < 0) {
        return {Result::CreateFailed, SystemReason(closed)};
    }
    job.Progress(1);
    QString reason;
    if (!temporary.RenameTo(nativePath, reason)) return {Result::CreateFailed, reason};
    return {};
}

}  // namespace SoundEditor::Engine
