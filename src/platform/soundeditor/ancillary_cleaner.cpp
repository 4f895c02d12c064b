// Main data is tracked over the stream's data (the frames' bytes after their side information,
// end to end): each frame marks its main data in the frames held, and a frame is cleared and let
// go once the data after it is longer than the farthest a frame may begin before its own.
#include "platform/soundeditor/ancillary_cleaner.h"

#include <algorithm>

#include "platform/soundeditor/mp3_frames.h"

namespace SoundEditor::Engine {

void AncillaryCleaner::Mark(int64_t fromBit, int64_t bits) {
    const int64_t toBit = fromBit + bits;
    for (Held& held : held_) {
        const int64_t first = std::max(fromBit, held.start * 8);
        const int64_t last =
            std::min(toBit, (held.start + static_cast<int64_t>(held.keep.size())) * 8);
        for (int64_t bit = first; bit < last; ++bit) {
            const int64_t at = bit - held.start * 8;
            held.keep[at >> 3] |= static_cast<uint8_t>(0x80 >> (at & 7));
        }
    }
}

void AncillaryCleaner::Release(std::vector<QByteArray>& released) {
    Held& held = held_.front();
    for (size_t i = 0; i < held.keep.size(); ++i) {
        char& byte = held.frame[held.dataOffset + static_cast<qsizetype>(i)];
        byte = static_cast<char>(static_cast<uint8_t>(byte) & held.keep[i]);
    }
    released.push_back(std::move(held.frame));
    held_.pop_front();
}

void AncillaryCleaner::Add(QByteArray frame, std::vector<QByteArray>& released) {
    FrameLayout layout;
    if (!ReadFrameLayout(frame, layout)) {
        // Not a frame this reads: everything held goes out as it is understood so far.
        Finish(released);
        released.push_back(std::move(frame));
        return;
    }
    Held held;
    held.dataOffset = layout.dataOffset;
    held.start = end_;
    held.keep.assign(static_cast<size_t>(frame.size() - layout.dataOffset), 0);
    held.frame = std::move(frame);
    end_ += static_cast<int64_t>(held.keep.size());
    reach_ = layout.reach;
    held_.push_back(std::move(held));
    Mark((held_.back().start - layout.mainDataBegin) * 8, layout.mainDataBits);
    while (held_.size() > 1 &&
           end_ - (held_.front().start + static_cast<int64_t>(held_.front().keep.size())) >=
               reach_) {
        Release(released);
    }
}

void AncillaryCleaner::Finish(std::vector<QByteArray>& released) {
    while (!held_.empty()) Release(released);
}

}  // namespace SoundEditor::Engine
