// The encoders of a parallel export. Each encodes the mix from its own first frame on into a
// file of its own and hands over to the stream after it once its frames have become the very
// same bytes as that stream's, so the joined stream is one valid MP3 stream without a seam.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/soundeditor/ancillary_cleaner.h"
#include "platform/soundeditor/mp3_export.h"
#include "platform/soundeditor/sound.h"

namespace SoundEditor::Engine {

// What every encoder of an export works from.
struct ExportPlan {
    std::vector<Clip> clips;
    int64_t lengthMs = 0;
    ExportSettings settings;  // the bit rate one the encoder uses as it stands
    int frameSize = 0;        // samples per MP3 frame
};

class SegmentEncoder;
class StreamReader;
using Segments = std::vector<std::unique_ptr<SegmentEncoder>>;

class SegmentEncoder {
public:
    // Starts at MP3 frame firstFrame; its frames go to the file at path.
    SegmentEncoder(int index, int64_t firstFrame, const QString& path);

    // Encodes until it hands over or the mix ends (on a thread of its own). Sets stop when it
    // fails; stops when stop is set. Counts the frames it makes into encoded.
    void Run(const ExportPlan& plan, const Segments& all, std::atomic<bool>& stop,
             std::atomic<int64_t>& encoded);

    // What came of the run, and the system's reason when its file could not be written.
    int32_t Result() const { return result_; }
    const QString& Reason() const { return reason_; }
    int64_t FirstFrame() const { return first_; }
    const QString& Path() const { return path_; }
    // The segment whose stream it joined and the first frame taken from it; -1 when it ran to
    // the end of the mix.
    int HandsOverTo() const { return handsOverTo_; }
    int64_t HandOverFrame() const { return handOverFrame_; }
    // The samples of silence the encoder added after the end of the mix, when it ran to the end.
    int DiscardPadding() const { return discardPadding_; }

    // For the readers of its file: waits until frame is written or the encoder has finished
    // without it; whether it is written.
    bool WaitFor(int64_t frame);

private:
    // What the run works with: the stream after it (once reached), the frames not yet written.
    struct Output {
        const Segments& all;
        std::unique_ptr<StreamReader> next;
        QFile file;
        QByteArray batch;
        std::vector<QByteArray> released;
    };

    bool Take(const AVPacket& packet, Output& output);
    bool Keep(const QByteArray& frame, Output& output);
    bool KeepReleased(Output& output);
    bool Publish(Output& output);
    void Finish();

    const int index_;
    const int64_t first_;
    const QString path_;
    int32_t result_ = 0;
    QString reason_;
    int handsOverTo_ = -1;
    int64_t handOverFrame_ = -1;
    int discardPadding_ = 0;
    AncillaryCleaner cleaner_;
    int64_t frame_ = 0;    // the next frame it keeps
    int64_t batched_ = 0;  // frames in the batch not yet written
    // The run of frames that were the same as the following stream's, and the bytes of main
    // data they hold before the last one.
    int identical_ = 0;
    int64_t identicalBytes_ = 0;
    int64_t lastBytes_ = 0;

    std::mutex mutex_;
    std::condition_variable written_;
    int64_t published_ = 0;  // frames written to the file
    bool finished_ = false;
};

// The stream that follows from one segment on: its frames up to where it hands over, then those
// of the segment it joined, and so on. Read frame after frame, waiting for the encoders as needed.
class StreamReader {
public:
    StreamReader(const Segments& all, int first);

    // The frame at `frame` (consecutive calls from the first segment's first frame on), null
    // when the stream has no such frame.
    const QByteArray* At(int64_t frame);
    // The segment the last frame came from.
    int Segment() const { return current_; }
    // Whether the stream ended at the end of the mix (rather than at a failed encoder).
    bool Complete() const;

private:
    bool Open(int segment, int64_t frame);
    bool ReadPacket();

    const Segments& all_;
    int current_ = -1;
    QFile file_;
    int64_t next_ = 0;  // the frame the file is at
    QByteArray packet_;
};

}  // namespace SoundEditor::Engine
