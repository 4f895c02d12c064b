// Bytes that no text file holds, as another program's garbage or a crash leaves them over a
// settings file: a fixed pseudo-random run, so that every run of a test sees the same file.
#pragma once

#include <QByteArray>
#include <cstdint>

// count bytes of the run started by seed, with line placed after their middle (its own line).
inline QByteArray GarbageBytesAround(const QByteArray& line, uint32_t seed, int count = 3000) {
    QByteArray bytes;
    uint32_t x = seed;
    for (int i = 0; i < count; ++i) {
        x = x * 1664525U + 1013904223U;
        bytes += char(x >> 24);
        if (i == count / 2) bytes += "\r\n" + line + "\r\n";
    }
    return bytes;
}
