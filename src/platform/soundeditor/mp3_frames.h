// The MPEG audio facts the parallel export relies on: the bit rates a layer III stream may use,
// how often its CBR frame sizes repeat, and where in a frame its main data lies.
#pragma once

#include <QByteArray>
#include <cstdint>

namespace SoundEditor::Engine {

// MPEG-1 for 32 kHz and above, MPEG-2 and 2.5 below: samples per frame.
int SamplesPerFrame(int rate);

// The legal bit rate nearest to bitRate (bit/s) at this rate, as the encoder would choose it.
int NearestBitRate(int rate, int bitRate);

// After how many frames the padding of a CBR stream repeats: encoders started on a multiple of it
// pad the same frames.
int64_t PaddingPeriod(int rate, int bitRate);

// What a layer III frame says of its main data, which may begin in the frames before it (the
// bit reservoir): how far before its own data it begins and how many bits it has.
struct FrameLayout {
    int dataOffset = 0;     // where the frame's data follows its header and side information
    int mainDataBegin = 0;  // bytes before that where its main data begins
    int64_t mainDataBits = 0;
    int reach = 0;  // the farthest any frame of this stream may begin before its data
};

// False when the bytes are not a whole layer III frame.
bool ReadFrameLayout(const QByteArray& frame, FrameLayout& layout);

}  // namespace SoundEditor::Engine
