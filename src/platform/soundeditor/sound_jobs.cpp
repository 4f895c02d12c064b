// Loading, checking and analysing sounds. A scan decodes a file once, block by block, into its
// waveform summary and its exact length; a mix is analysed from its files' summaries, so only a
// file never scanned before is decoded.
#include "platform/soundeditor/sound_jobs.h"

#include <map>

#include "platform/soundeditor/decoder.h"
#include "platform/soundeditor/sound_editor.h"

namespace SoundEditor::Engine {
namespace {

constexpr int kScanFrames = 8192;

struct Scan {
    int64_t frames = 0;
    std::shared_ptr<const PeakSummary> peaks;
};

// Decodes the whole file into its summary; progress from `from` over `span` of the job.
int32_t ScanFile(const QString& nativePath, JobContext& job, double from, double span, Scan& scan) {
    SampleReader reader;
    if (!reader.Open(nativePath, 0, SampleReader::kToTheEnd, 0, 0)) return Result::InvalidFile;
    const int channels = reader.Channels();
    PeakBuilder builder(reader.Rate(), reader.File().EstimatedFrames());
    std::vector<float> buffer(static_cast<size_t>(channels) * kScanFrames);
    float* planes[2] = {buffer.data(), buffer.data() + (channels > 1 ? kScanFrames : 0)};
    while (const int frames = reader.Read(planes, kScanFrames)) {
        if (job.Cancelled()) return kCancelled;
        builder.Add(planes, channels, frames);
        job.Progress(from + span * reader.ReadFraction());
    }
    scan.frames = reader.SourceFramesSeen();
    scan.peaks = std::make_shared<const PeakSummary>(builder.Finish());
    return Result::Ok;
}

}  // namespace

int32_t LoadFile(const QString& nativePath, JobContext& job,
                 std::shared_ptr<const SourceFile>& loaded) {
    Decoder decoder;
    if (!decoder.Open(nativePath)) return Result::InvalidFile;
    auto file = std::make_shared<SourceFile>();
    file->path = nativePath;
    file->rate = decoder.Rate();
    file->channels = decoder.Channels();
    file->frames = decoder.ExactFrames();
    if (file->frames <= 0) {
        // A compressed file's length is known only by decoding it; its summary comes with it.
        Scan scan;
        const int32_t scanned = ScanFile(nativePath, job, 0, 1, scan);
        if (scanned != Result::Ok) return scanned;
        file->frames = scan.frames;
        file->peaks = scan.peaks;
    }
    if (file->frames <= 0) return Result::InvalidFile;
    job.Progress(1);
    loaded = std::move(file);
    return Result::Ok;
}

int32_t CheckFiles(const std::vector<Clip>& clips, JobContext& job) {
    std::map<QString, bool> checked;
    for (const Clip& clip : clips) checked[clip.file->path] = false;
    size_t done = 0;
    for (auto& [path, ok] : checked) {
        if (job.Cancelled()) return kCancelled;
        Decoder decoder;
        if (!decoder.Open(path)) return Result::InvalidFile;
        job.Progress(static_cast<double>(++done) / checked.size());
    }
    return Result::Ok;
}

int32_t AnalyseSound(const Sound& sound, JobContext& job, std::shared_ptr<const Sound>& analysed,
                     std::shared_ptr<const PeakSummary>& summary) {
    std::map<const SourceFile*, std::shared_ptr<const SourceFile>> scanned;
    for (const Clip& clip : sound.clips) {
        if (!clip.file->peaks) scanned[clip.file.get()] = nullptr;
    }
    size_t done = 0;
    for (auto& [old, replacement] : scanned) {
        Scan scan;
        const double span = 1.0 / scanned.size();
        const int32_t result = ScanFile(old->path, job, span * done++, span, scan);
        if (result != Result::Ok) return result;
        auto file = std::make_shared<SourceFile>(*old);
        file->peaks = scan.peaks;
        replacement = std::move(file);
    }
    auto copy = std::make_shared<Sound>(sound);
    std::vector<SummaryClip> clips;
    for (Clip& clip : copy->clips) {
        if (const auto found = scanned.find(clip.file.get()); found != scanned.end()) {
            clip.file = found->second;
        }
        clips.push_back(
            {clip.file->peaks.get(), clip.startMs, clip.lengthMs, clip.gain, clip.offsetMs});
    }
    // A loaded file is drawn from its own summary; a mix from its clips'.
    summary = copy->mixed
                  ? std::make_shared<const PeakSummary>(CombineSummaries(clips, copy->durationMs))
                  : copy->clips.front().file->peaks;
    job.Progress(1);
    analysed = std::move(copy);
    return Result::Ok;
}

}  // namespace SoundEditor::Engine
