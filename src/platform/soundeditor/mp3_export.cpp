// The export: this thread is the encoder's and does nothing else, while the mixer and the parts'
// decoders run on theirs, so the encoder's own speed is the only limit on the export's.
#include "platform/soundeditor/mp3_export.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstdio>

#include "platform/soundeditor/ffmpeg_handles.h"
#include "platform/soundeditor/mixer.h"
#include "platform/soundeditor/sound_editor.h"

namespace SoundEditor::Engine {
namespace {

constexpr const char* kEncoder = "libmp3lame";
constexpr int kLowestBitRate = 8000;
constexpr int kHighestBitRate = 320000;

// The temporary file beside the target; removed unless the export completed.
class TemporaryFile {
public:
    explicit TemporaryFile(const QString& target) {
        static std::atomic<int> counter{0};
        const QFileInfo info(target);
        path_ = QStringLiteral("%1/.%2.%3-%4.part")
                    .arg(info.absolutePath(), info.fileName())
                    .arg(QCoreApplication::applicationPid())
                    .arg(counter++);
    }
    ~TemporaryFile() {
        if (!kept_) QFile::remove(path_);
    }
    const QString& Path() const { return path_; }
    bool RenameTo(const QString& target) {
        kept_ = std::rename(QFile::encodeName(path_).constData(),
                            QFile::encodeName(target).constData()) == 0;
        return kept_;
    }

private:
    QString path_;
    bool kept_ = false;
};

bool RateSupported(const AVCodec& codec, int rate) {
    if (codec.supported_samplerates == nullptr) return rate > 0;
    for (const int* r = codec.supported_samplerates; *r != 0; ++r) {
        if (*r == rate) return true;
    }
    return false;
}

// Sends what the encoder has ready to the file.
int32_t WritePackets(AVCodecContext& encoder, AVFormatContext& output, AVPacket& packet) {
    while (true) {
        const int received = avcodec_receive_packet(&encoder, &packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return Result::Ok;
        if (received < 0) return Result::EncoderFailed;
        av_packet_rescale_ts(&packet, encoder.time_base, output.streams[0]->time_base);
        packet.stream_index = 0;
        if (av_write_frame(&output, &packet) < 0) return Result::CreateFailed;
    }
}

}  // namespace

int32_t CheckExportSettings(const ExportSettings& settings) {
    const AVCodec* codec = avcodec_find_encoder_by_name(kEncoder);
    if (codec == nullptr) return Result::EncoderFailed;
    const bool valid = (settings.channels == 1 || settings.channels == 2) &&
                       RateSupported(*codec, settings.rate) && settings.bitRate >= kLowestBitRate &&
                       settings.bitRate <= kHighestBitRate;
    return valid ? Result::Ok : Result::InvalidExport;
}

int32_t ExportMp3(const std::vector<Part>& parts, int64_t lengthMs, const ExportSettings& settings,
                  const QString& nativePath, JobContext& job) {
    const AVCodec* codec = avcodec_find_encoder_by_name(kEncoder);
    if (codec == nullptr) return Result::EncoderFailed;
    CodecPtr encoder(avcodec_alloc_context3(codec));
    if (!encoder) return Result::EncoderFailed;
    encoder->sample_rate = settings.rate;
    av_channel_layout_default(&encoder->ch_layout, settings.channels);
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->bit_rate = settings.bitRate;
    encoder->time_base = AVRational{1, settings.rate};
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0) return Result::InvalidExport;

    TemporaryFile temporary(nativePath);
    AVFormatContext* made = nullptr;
    if (avformat_alloc_output_context2(&made, nullptr, "mp3", nullptr) < 0) {
        return Result::EncoderFailed;
    }
    const OutputPtr output(made);
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    if (stream == nullptr || avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0) {
        return Result::EncoderFailed;
    }
    stream->time_base = encoder->time_base;
    output->pb = OpenOutputFile(temporary.Path());
    if (output->pb == nullptr) return Result::CreateFailed;
    if (avformat_write_header(output.get(), nullptr) < 0) return Result::CreateFailed;

    const PacketPtr packet(av_packet_alloc());
    Mixer mixer(parts, lengthMs, settings.rate, settings.channels, encoder->frame_size);
    const double total = static_cast<double>(mixer.TotalFrames());
    while (const FramePtr frame = mixer.Next()) {
        if (job.Cancelled()) return kCancelled;
        if (avcodec_send_frame(encoder.get(), frame.get()) < 0) return Result::EncoderFailed;
        if (const int32_t written = WritePackets(*encoder, *output, *packet);
            written != Result::Ok) {
            return written;
        }
        job.Progress((frame->pts + frame->nb_samples) / total);
    }
    if (job.Cancelled()) return kCancelled;
    if (mixer.Failed()) return Result::InvalidFile;
    if (avcodec_send_frame(encoder.get(), nullptr) < 0) return Result::EncoderFailed;
    if (const int32_t written = WritePackets(*encoder, *output, *packet); written != Result::Ok) {
        return written;
    }
    if (av_write_trailer(output.get()) < 0 || output->pb->error < 0) return Result::CreateFailed;
    if (avio_closep(&output->pb) < 0) return Result::CreateFailed;
    return temporary.RenameTo(nativePath) ? Result::Ok : Result::CreateFailed;
}

}  // namespace SoundEditor::Engine
