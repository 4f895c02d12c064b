// A segment's run and the reading of the streams after it. Frames are stored as a 4-byte length
// and the frame, written in batches and announced once on disk, so a reader never sees half of one.
//
// Why a hand-over is exact: a layer III frame's main data may start up to 511 bytes before the
// frame, in the frames before it, and a decoder's state after a frame depends on that frame alone.
// Once an encoder's frames are byte for byte those of the stream after it (their ancillary bits
// cleared), over enough frames that the last one's main data lies among them, the next frame of
// that stream finds in the joined stream every byte and every state it would have found in its
// own. Two encoders fed the same sound from the same grid of frames come to that within a second
// or so, their bit reservoirs and psychoacoustic states having forgotten where they started.
#include "platform/soundeditor/segment_encoder.h"

#include <QtEndian>
#include <cerrno>
#include <cstring>

#include "platform/files/whole_file.h"
#include "platform/soundeditor/mixer.h"
#include "platform/soundeditor/sound_editor.h"

namespace SoundEditor::Engine {
namespace {

// The farthest a frame's main data starts before it, in bytes (MPEG-1; MPEG-2 reaches less far).
constexpr int64_t kReservoirReach = 511;
// A frame's header and side information (at most), which hold no main data.
constexpr int64_t kFrameOverhead = 4 + 32;
// Frames written to the file at once.
constexpr int64_t kBatch = 32;

}  // namespace

SegmentEncoder::SegmentEncoder(int index, int64_t firstFrame, const QString& path)
    : index_(index), first_(firstFrame), path_(path), frame_(firstFrame) {}

bool SegmentEncoder::WaitFor(int64_t frame) {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [&] { return finished_ || first_ + published_ > frame; });
    return first_ + published_ > frame;
}

// A batch that cannot be written whole leaves nothing of itself; a reader sees whole frames only.
bool SegmentEncoder::Publish(Output& output) {
    if (batched_ == 0) return true;
    const bool written = Files::AppendWhole(output.file, output.batch, &reason_);
    output.batch.clear();
    {
        std::lock_guard lock(mutex_);
        if (written) published_ += batched_;
    }
    batched_ = 0;
    written_.notify_all();
    return written;
}

void SegmentEncoder::Finish() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    written_.notify_all();
}

// Stores one frame, compared first with the stream after this one; false once it has handed over.
bool SegmentEncoder::Keep(const QByteArray& frame, Output& output) {
    const auto following = static_cast<size_t>(index_) + 1;
    if (!output.next && following < output.all.size() &&
        frame_ >= output.all[following]->FirstFrame()) {
        output.next = std::make_unique<StreamReader>(output.all, static_cast<int>(following));
    }
    if (output.next) {
        const QByteArray* theirs = output.next->At(frame_);
        if (theirs != nullptr && *theirs == frame) {
            if (identical_ > 0) identicalBytes_ += lastBytes_;
            lastBytes_ = frame.size() - kFrameOverhead;
            ++identical_;
        } else {
            identical_ = 0;
            identicalBytes_ = 0;
        }
    }
    char length[4];
    qToLittleEndian<quint32>(static_cast<quint32>(frame.size()), length);
    output.batch.append(length, sizeof length);
    output.batch.append(frame);
    ++batched_;
    ++frame_;
    if (identical_ >= 2 && identicalBytes_ >= kReservoirReach) {
        handsOverTo_ = output.next->Segment();
        handOverFrame_ = frame_;
        return false;
    }
    if (batched_ >= kBatch && !Publish(output)) result_ = Result::CreateFailed;
    return result_ == Result::Ok;
}

bool SegmentEncoder::KeepReleased(Output& output) {
    bool going = true;
    for (const QByteArray& frame : output.released) {
        if (going) going = Keep(frame, output);
    }
    output.released.clear();
    return going;
}

// Takes one frame from the encoder; false once the run is over.
bool SegmentEncoder::Take(const AVPacket& packet, Output& output) {
    size_t sideSize = 0;
    if (const uint8_t* skip =
            Av().av_packet_get_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, &sideSize);
        skip != nullptr && sideSize >= 8) {
        discardPadding_ = static_cast<int>(qFromLittleEndian<quint32>(skip + 4));
    }
    cleaner_.Add(QByteArray(reinterpret_cast<const char*>(packet.data), packet.size),
                 output.released);
    return KeepReleased(output);
}

void SegmentEncoder::Run(const ExportPlan& plan, const Segments& all, std::atomic<bool>& stop,
                         std::atomic<int64_t>& encoded) {
    Output output{all, nullptr, QFile(path_), {}, {}};
    const CodecPtr encoder = OpenEncoder(plan.settings);
    const PacketPtr packet(encoder ? Av().av_packet_alloc() : nullptr);
    if (!encoder || encoder->frame_size != plan.frameSize || !packet) {
        result_ = Result::EncoderFailed;
    } else if (!output.file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        reason_ = Files::ErrorText(errno);
        result_ = Result::CreateFailed;
    }
    // Drains the encoder; false when the run is over (handed over, failed or stopped).
    const auto drain = [&] {
        while (result_ == Result::Ok) {
            const int received = Av().avcodec_receive_packet(encoder.get(), packet.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
            if (received < 0) {
                result_ = Result::EncoderFailed;
                break;
            }
            ++encoded;
            const bool going = Take(*packet, output);
            Av().av_packet_unref(packet.get());
            if (!going) break;
        }
        return false;
    };
    if (result_ == Result::Ok) {
        Mixer mixer(plan.clips, plan.lengthMs, plan.settings.rate, plan.settings.channels,
                    plan.frameSize, first_ * plan.frameSize);
        bool going = true;
        while (going) {
            const FramePtr frame = mixer.Next();
            if (stop) {
                going = false;
            } else if (!frame) {
                if (mixer.Failed()) result_ = Result::InvalidFile;
                if (result_ == Result::Ok && Av().avcodec_send_frame(encoder.get(), nullptr) >= 0 &&
                    drain()) {
                    // The end of the stream: the frames the cleaner still holds.
                    cleaner_.Finish(output.released);
                    KeepReleased(output);
                }
                going = false;
            } else if (Av().avcodec_send_frame(encoder.get(), frame.get()) < 0) {
                result_ = Result::EncoderFailed;
                going = false;
            } else {
                going = drain();
            }
        }
    }
    if (result_ == Result::Ok && !Publish(output)) result_ = Result::CreateFailed;
    output.file.close();
    if (result_ != Result::Ok) stop = true;
    Finish();
}

StreamReader::StreamReader(const Segments& all, int first) : all_(all) {
    Open(first, all[first]->FirstFrame());
}

bool StreamReader::Open(int segment, int64_t frame) {
    current_ = segment;
    file_.close();
    file_.setFileName(all_[segment]->Path());
    next_ = all_[segment]->FirstFrame();
    // Unbuffered: the file grows while it is read, and a buffer would hold on to its old end.
    if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    while (next_ < frame) {
        if (!all_[segment]->WaitFor(next_) || !ReadPacket()) return false;
    }
    return true;
}

bool StreamReader::ReadPacket() {
    char length[4];
    if (file_.read(length, sizeof length) != sizeof length) return false;
    const auto size = qFromLittleEndian<quint32>(length);
    packet_.resize(size);
    if (file_.read(packet_.data(), size) != size) return false;
    ++next_;
    return true;
}

const QByteArray* StreamReader::At(int64_t frame) {
    while (current_ >= 0) {
        SegmentEncoder& segment = *all_[current_];
        if (segment.WaitFor(frame)) return next_ == frame && ReadPacket() ? &packet_ : nullptr;
        const int joined = segment.HandsOverTo();
        if (joined < 0 || frame < segment.HandOverFrame()) break;
        if (!Open(joined, frame)) break;
    }
    return nullptr;
}

bool StreamReader::Complete() const {
    return current_ >= 0 && all_[current_]->Result() == Result::Ok &&
           all_[current_]->HandsOverTo() < 0;
}

}  // namespace SoundEditor::Engine
