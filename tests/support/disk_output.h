// What SDL's disk driver wrote: everything a device played, as interleaved stereo float frames
// at the device's rate, read back from its file for the tests to look at the sound itself.
#pragma once

#include <QFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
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
    // here; a tone has no two silent frames in a row. What is taken out is what GapFrames counts,
    // which a test bounds: a player that drops sound leaves such gaps too.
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

    // The longest run of silent frames within from..to: its start and its length.
    std::pair<int64_t, int64_t> LongestSilence(int64_t from, int64_t to) const {
        std::pair<int64_t, int64_t> longest{-1, 0};
        int64_t start = -1;
        for (int64_t i = from; i <= to; ++i) {
            const bool silent = Silent(i);
            if (silent && start < 0) start = i;
            if (!silent && start >= 0) {
                if (i - start > longest.second) longest = {start, i - start};
                start = -1;
            }
        }
        return longest;
    }
};
