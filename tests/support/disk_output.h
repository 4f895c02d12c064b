// What SDL's disk driver wrote: everything a device played, as interleaved stereo float frames
// at the device's rate, read back from its file for the tests to look at the sound itself.
#pragma once

#include <QFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

struct DiskOutput {
    std::vector<float> samples;

    // The file's frames; none when it cannot be read.
    static DiskOutput Read(const QString& nativePath) {
        DiskOutput output;
        QFile file(nativePath);
        if (!file.open(QIODevice::ReadOnly)) return output;
        const QByteArray bytes = file.readAll();
        output.samples.resize(static_cast<size_t>(bytes.size()) / sizeof(float));
        std::memcpy(output.samples.data(), bytes.constData(),
                    output.samples.size() * sizeof(float));
        return output;
    }

    int64_t Frames() const { return static_cast<int64_t>(samples.size() / 2); }
    float Left(int64_t frame) const { return samples[static_cast<size_t>(frame) * 2]; }
    float Right(int64_t frame) const { return samples[static_cast<size_t>(frame) * 2 + 1]; }

    // The first and the last frame that is not silent, -1 when all is.
    int64_t FirstSound() const {
        for (int64_t i = 0; i < Frames(); ++i) {
            if (!Silent(i)) return i;
        }
        return -1;
    }
    int64_t LastSound() const {
        for (int64_t i = Frames() - 1; i >= 0; --i) {
            if (!Silent(i)) return i;
        }
        return -1;
    }

    // The frames as the streams gave them. A stream whose decoder runs late leaves the rest of
    // that device buffer silent and goes on where it was at the next one: each run of two or more
    // silent frames between the first sound and the last is such a gap (or a pause), taken out
    // here; a tone has no two silent frames in a row. What is taken out is what GapFrames counts;
    // a player that drops sound leaves such gaps too, but within a buffer (see
    // FramesOfGapsWithinBuffers).
    DiskOutput WithoutGaps() const {
        const int64_t first = FirstSound();
        const int64_t last = LastSound();
        DiskOutput played;
        played.samples.reserve(samples.size());
        for (int64_t i = 0; i < Frames(); ++i) {
            if (InGap(i, first, last)) continue;
            played.samples.push_back(Left(i));
            played.samples.push_back(Right(i));
        }
        return played;
    }
    // The frames within from..to that are not in such a gap.
    int64_t PlayedFrames(int64_t from, int64_t to) const {
        const int64_t first = FirstSound();
        const int64_t last = LastSound();
        int64_t played = 0;
        for (int64_t i = std::max<int64_t>(from, 0); i < std::min(to, Frames()); ++i) {
            if (!InGap(i, first, last)) ++played;
        }
        return played;
    }

    // The frames within from..to that are in such a gap: none from a player whose streams are on
    // time.
    int64_t GapFrames(int64_t from, int64_t to) const {
        const int64_t frames = std::min(to, Frames()) - std::max<int64_t>(from, 0);
        return std::max<int64_t>(frames, 0) - PlayedFrames(from, to);
    }
    int64_t GapFrames() const { return GapFrames(0, Frames()); }

    // A run of gap frames: where it starts and how long it is.
    struct Gap {
        int64_t start = -1;
        int64_t length = 0;
    };
    // The gaps between the first sound and the last, in order.
    std::vector<Gap> Gaps() const {
        const int64_t first = FirstSound();
        const int64_t last = LastSound();
        std::vector<Gap> gaps;
        for (int64_t i = first + 1; i < last; ++i) {
            if (!InGap(i, first, last)) continue;
            if (!gaps.empty() && gaps.back().start + gaps.back().length == i) {
                ++gaps.back().length;
            } else {
                gaps.push_back({i, 1});
            }
        }
        return gaps;
    }
    // The first gap that comes once about `played` frames of sound have gone before it (within
    // slack): where a stream paused after playing that much fell silent. None when no gap does.
    Gap GapAfter(int64_t played, int64_t slack) const {
        const int64_t first = FirstSound();
        for (const Gap& gap : Gaps()) {
            const int64_t before = PlayedFrames(first, gap.start);
            if (before > played + slack) break;
            if (before >= played - slack) return gap;
        }
        return {};
    }
    // The frames of the gaps that end within a device buffer of bufferFrames, not at its end. A
    // stream whose decoder runs late, as on a loaded machine, leaves the rest of a buffer silent
    // and goes on at the next one; sound that stops and goes on within one buffer is lost by the
    // player itself, whatever the machine's load. The frame a gap ends on may be a silent frame of
    // the sound itself.
    int64_t FramesOfGapsWithinBuffers(int64_t bufferFrames) const {
        int64_t frames = 0;
        for (const Gap& gap : Gaps()) {
            if ((gap.start + gap.length) % bufferFrames > 1) frames += gap.length;
        }
        return frames;
    }

    // The largest magnitude of the left channel over frames from..to.
    float PeakOver(int64_t from, int64_t to) const {
        float peak = 0;
        for (int64_t i = std::max<int64_t>(from, 0); i < std::min(to, Frames()); ++i) {
            peak = std::max(peak, std::fabs(Left(i)));
        }
        return peak;
    }
    // The level around a frame: the peak over the 5 ms centred on it.
    float LevelAt(int64_t frame) const { return PeakOver(frame - 120, frame + 120); }

    bool Silent(int64_t frame) const { return Left(frame) == 0 && Right(frame) == 0; }
    bool InGap(int64_t frame, int64_t first, int64_t last) const {
        return frame > first && frame < last && Silent(frame) &&
               (Silent(frame - 1) || Silent(frame + 1));
    }
};
