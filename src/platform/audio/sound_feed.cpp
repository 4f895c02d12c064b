// The feed's decoder thread and the output's side of its ring. The sound editor's range reader
// does the decoding and the conversion; a file whose positions cannot be sought is decoded from
// its start, the frames before the position left out here, between two looks at the cancel flag.
#include "platform/audio/sound_feed.h"

#include <algorithm>
#include <vector>

#include "platform/soundeditor/sample_reader.h"

namespace Audio::Engine {

using SoundEditor::Engine::FramesToMs;
using SoundEditor::Engine::MsToFrames;
using SoundEditor::Engine::SampleReader;

namespace {

constexpr int kBlockFrames = 2048;

std::unique_ptr<SampleReader> OpenReader(const QString& nativePath, int64_t fromMs) {
    auto reader = std::make_unique<SampleReader>();
    if (!reader->Open(nativePath, fromMs, SampleReader::kToTheEnd, kOutputRate, kOutputChannels)) {
        return nullptr;
    }
    return reader;
}

}  // namespace

std::unique_ptr<Feed> Feed::Start(const QString& nativePath, int64_t fromMs, size_t ringFrames,
                                  int64_t* statedMs) noexcept {
    try {
        auto reader = OpenReader(nativePath, 0);
        if (!reader) return nullptr;
        const auto& file = reader->File();
        // Only a file whose length is exact is sought; any other is decoded from its start.
        const bool seekable = file.ExactFrames() >= 0;
        if (statedMs != nullptr) *statedMs = FramesToMs(file.EstimatedFrames(), file.Rate());
        int64_t skip = 0;
        if (fromMs > 0 && seekable) {
            reader = OpenReader(nativePath, fromMs);
            if (!reader) return nullptr;
        } else if (fromMs > 0) {
            skip = MsToFrames(fromMs, kOutputRate);
        }
        std::unique_ptr<Feed> feed(new Feed(std::move(reader), ringFrames, !seekable));
        feed->thread_ = std::thread(&Feed::Run, feed.get(), skip);
        return feed;
    } catch (...) {
        // No memory or no thread left: the load fails like an unreadable file.
        return nullptr;
    }
}

Feed::Feed(std::unique_ptr<SampleReader> reader, size_t ringFrames, bool countsLength)
    : reader_(std::move(reader)),
      ring_(ringFrames),
      wakeRoom_(std::max<size_t>(ring_.Capacity() / 4, 1)),
      countsLength_(countsLength) {}

Feed::~Feed() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    roomMade_.notify_all();
    if (thread_.joinable()) thread_.join();
}

size_t Feed::Read(float* interleaved, size_t frames) {
    const size_t count = ring_.Read(interleaved, frames);
    if (waiting_.load() && ring_.Room() >= wakeRoom_) {
        std::lock_guard lock(mutex_);
        roomMade_.notify_one();
    }
    return count;
}

bool Feed::Put(const float* left, const float* right, size_t frames) {
    size_t done = 0;
    while (true) {
        done += ring_.Write(left + done, right + done, frames - done);
        if (done == frames) return true;
        std::unique_lock lock(mutex_);
        waiting_ = true;
        roomMade_.wait(lock, [this] { return cancelled_.load() || ring_.Room() >= wakeRoom_; });
        waiting_ = false;
        if (cancelled_) return false;
    }
}

void Feed::Run(int64_t skip) {
    std::vector<float> left(kBlockFrames);
    std::vector<float> right(kBlockFrames);
    float* const planes[] = {left.data(), right.data()};
    while (!cancelled_) {
        const int got = reader_->Read(planes, kBlockFrames);
        if (got <= 0) break;
        const int64_t dropped = std::min<int64_t>(skip, got);
        skip -= dropped;
        if (!Put(left.data() + dropped, right.data() + dropped, got - dropped)) break;
    }
    if (!cancelled_ && countsLength_) {
        decodedMs_ = FramesToMs(reader_->SourceFramesSeen(), reader_->File().Rate());
    }
    finished_ = true;
}

}  // namespace Audio::Engine
