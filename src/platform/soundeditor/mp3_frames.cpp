// The layer III bit rate tables, the padding rule of the encoder (a frame is padded when the
// running fraction of a slot, (version + 1) * 72000 * kbit/s modulo the rate, wraps around) and
// the reading of a frame's side information as ISO/IEC 11172-3 and 13818-3 lay it out.
#include "platform/soundeditor/mp3_frames.h"

#include <array>
#include <cstdlib>
#include <numeric>

namespace SoundEditor::Engine {
namespace {

constexpr std::array<int, 14> kMpeg1KbitRates = {32,  40,  48,  56,  64,  80,  96,
                                                 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 14> kMpeg2KbitRates = {8,  16, 24, 32,  40,  48,  56,
                                                 64, 80, 96, 112, 128, 144, 160};

bool IsMpeg1(int rate) {
    return rate >= 32000;
}

// Reads bits from the front, most significant first.
class BitReader {
public:
    BitReader(const QByteArray& bytes, int from) : bytes_(bytes), bit_(from * 8) {}
    int Take(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i, ++bit_) {
            value =
                value << 1 | ((static_cast<uint8_t>(bytes_[bit_ >> 3]) >> (7 - (bit_ & 7))) & 1);
        }
        return value;
    }
    void Skip(int count) { bit_ += count; }

private:
    const QByteArray& bytes_;
    int bit_;
};

// Side information, per version: bits of main_data_begin, private bits (mono, stereo), bits of
// scfsi per channel, granules, and the bits of one granule and channel after part2_3_length.
struct SideLayout {
    int beginBits;
    int privateMono;
    int privateStereo;
    int scfsiBits;
    int granules;
    int afterLength;
    int bytesMono;
    int bytesStereo;
    int reach;
};
constexpr SideLayout kMpeg1Side = {9, 5, 3, 4, 2, 47, 17, 32, 511};
constexpr SideLayout kMpeg2Side = {8, 1, 2, 0, 1, 51, 9, 17, 255};

}  // namespace

int SamplesPerFrame(int rate) {
    return IsMpeg1(rate) ? 1152 : 576;
}

int NearestBitRate(int rate, int bitRate) {
    const auto& table = IsMpeg1(rate) ? kMpeg1KbitRates : kMpeg2KbitRates;
    int nearest = table.front();
    for (const int kbit : table) {
        if (std::abs(kbit * 1000 - bitRate) < std::abs(nearest * 1000 - bitRate)) nearest = kbit;
    }
    return nearest * 1000;
}

int64_t PaddingPeriod(int rate, int bitRate) {
    const int64_t version = IsMpeg1(rate) ? 1 : 0;
    const int64_t fraction = (version + 1) * 72000 * (bitRate / 1000) % rate;
    return fraction == 0 ? 1 : rate / std::gcd(fraction, int64_t{rate});
}

bool ReadFrameLayout(const QByteArray& frame, FrameLayout& layout) {
    if (frame.size() < 4) return false;
    const auto byte = [&frame](int i) { return static_cast<uint8_t>(frame[i]); };
    const bool sync = byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0;
    const bool layer3 = ((byte(1) >> 1) & 3) == 1;
    if (!sync || !layer3) return false;
    const SideLayout& side = ((byte(1) >> 3) & 3) == 3 ? kMpeg1Side : kMpeg2Side;
    const bool mono = (byte(3) >> 6) == 3;
    const bool protectedByCrc = (byte(1) & 1) == 0;
    layout.dataOffset = 4 + (protectedByCrc ? 2 : 0) + (mono ? side.bytesMono : side.bytesStereo);
    layout.reach = side.reach;
    if (frame.size() < layout.dataOffset) return false;
    BitReader bits(frame, 4 + (protectedByCrc ? 2 : 0));
    layout.mainDataBegin = bits.Take(side.beginBits);
    const int channels = mono ? 1 : 2;
    bits.Skip((mono ? side.privateMono : side.privateStereo) + side.scfsiBits * channels);
    layout.mainDataBits = 0;
    for (int granule = 0; granule < side.granules; ++granule) {
        for (int channel = 0; channel < channels; ++channel) {
            layout.mainDataBits += bits.Take(12);
            bits.Skip(side.afterLength);
        }
    }
    return true;
}

}  // namespace SoundEditor::Engine
