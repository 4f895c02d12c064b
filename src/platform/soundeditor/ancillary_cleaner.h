// Clears the bits of an encoder's MP3 frames that are no frame's main data: the ancillary
// stuffing libmp3lame writes there carries a pattern that never repeats the same way in two
// encoders, and it would keep two otherwise identical streams from ever meeting byte for byte.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <deque>
#include <vector>

namespace SoundEditor::Engine {

class AncillaryCleaner {
public:
    // Takes the next frame of the stream. A frame comes out, cleared, once no later frame's main
    // data can begin inside it.
    void Add(QByteArray frame, std::vector<QByteArray>& released);
    // The frames still held, at the end of the stream.
    void Finish(std::vector<QByteArray>& released);

private:
    struct Held {
        QByteArray frame;
        int dataOffset = 0;
        int64_t start = 0;          // where its data lies in the stream's data (bytes)
        std::vector<uint8_t> keep;  // the bits of its data that are main data
    };

    void Mark(int64_t fromBit, int64_t bits);
    void Release(std::vector<QByteArray>& released);

    std::deque<Held> held_;
    int64_t end_ = 0;  // the end of the data so far
    int reach_ = 0;
};

}  // namespace SoundEditor::Engine
