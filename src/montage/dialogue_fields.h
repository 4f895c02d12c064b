// The fields the interpreter reads from every queued datagram, with their defaults: frequency,
// bit rate and channels when missing or 0, and the next-song start that falls back on the
// fade-out position, then on the sound's duration. Numbers are read with "." whatever the locale.
#pragma once

#include <QString>
#include <cstdint>

struct DialogueFields {
    QString Command;  // the "<Do:" value
    QString SoundFile;
    int32_t Track = 0;
    int32_t Intro = 0;
    int32_t FadeInPos = 0;
    int32_t FadeInLen = 0;
    int32_t FadeOutPos = 0;
    int32_t FadeOutLen = 0;
    int32_t NextSong = 0;
    int32_t Duration = 0;
    float Level = 0;  // dB
    int32_t Frequency = 44100;
    int32_t BitRate = 128000;
    int32_t Channels = 2;
    QString SoundType;
};

namespace Lib_Zunder_Montage {

DialogueFields ReadFields(const QString& datagram);

// The Boolean of a reply: "True" or "False", whatever the computer's language.
QString ReplyBoolean(bool value);

}  // namespace Lib_Zunder_Montage
