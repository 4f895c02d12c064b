// The tone WAV writer: a plain RIFF header and the samples, written a block at a time.
#include "support/tone_wav.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Writes the header first, with sizes worked out from the duration beforehand, so nothing is
// patched afterwards. The samples follow in blocks of at most 65536 frames, which bounds the
// memory a long file needs. PutLittle puts out header numbers lowest byte first whatever the
// machine's order: 44100 (0xAC44) in 4 bytes gives 44 AC 00 00.
void PutLittle(QByteArray& bytes, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool WriteToneWav(const QString& nativePath, int rate, int channels, int64_t durationMs,
                  const std::vector<ToneSpan>& tones) {
    QFile file(nativePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const int64_t frames = durationMs * rate / 1000;
    const auto dataBytes = static_cast<uint32_t>(frames * channels * 2);
    QByteArray header("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36.
    PutLittle(header, 36 + dataBytes, 4);
    header.append("WAVEfmt ");
    PutLittle(header, 16, 4);
    PutLittle(header, 1, 2);  // PCM
    PutLittle(header, channels, 2);
    PutLittle(header, rate, 4);
    PutLittle(header, rate * channels * 2, 4);
    PutLittle(header, channels * 2, 2);
    PutLittle(header, 16, 2);
    header.append("data");
    PutLittle(header, dataBytes, 4);
    if (file.write(header) != header.size()) return false;

    constexpr int64_t kBlock = 65536;
    QByteArray block;
    for (int64_t at = 0; at < frames; at += kBlock) {
        const int64_t count = std::min(kBlock, frames - at);
        block.resize(static_cast<qsizetype>(count * channels * 2));
        auto* out = reinterpret_cast<qint16*>(block.data());
        for (int64_t i = 0; i < count; ++i) {
            const int64_t frame = at + i;
            const int64_t ms = frame * 1000 / rate;
            double value = 0;
            for (const ToneSpan& tone : tones) {
                // The end is exclusive, so spans 0-500 and 500-900 never sound together.
                if (ms < tone.fromMs || ms >= tone.toMs) continue;
                // The phase counts from the start of the file, not of the span.
                value +=
                    tone.amplitude * std::sin(2 * std::numbers::pi * tone.frequency * frame / rate);
            }
            // Overlapping tones can pass full scale: 0.8 + 0.8 is held at 1.0 and gives 32767.
            const auto sample =
                static_cast<qint16>(std::lround(std::clamp(value, -1.0, 1.0) * 32767));
            for (int c = 0; c < channels; ++c) out[i * channels + c] = qToLittleEndian(sample);
        }
        if (file.write(block) != block.size()) return false;
    }
    return true;
}
