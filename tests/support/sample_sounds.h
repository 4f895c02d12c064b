// The demo base's sample tracks' sounds (2 s tones, MPEG audio layer II at 48 kHz), made by the
// ffmpeg program in a program's folder, where a site without a sound format file keeps them: a
// program started on such a site converts and publishes the samples' articles.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QString>

// folder is native, with its trailing slash.
inline void WriteSampleSounds(const QString& folder) {
    QDir().mkpath(folder);
    for (const char* track : {"00000001", "00000002"}) {
        ASSERT_EQ(QProcess::execute(
                      QStringLiteral("ffmpeg"),
                      {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                       "sine=frequency=440:duration=2", "-ar", "48000", "-c:a", "mp2", "-f", "mp2",
                       folder + QString::fromLatin1(track) + ".s48"}),
                  0);
    }
}
