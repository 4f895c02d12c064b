// The podcast tests' reference files (golden/): a file written is compared byte for byte, CR LF
// included; one that differs is left in the build folder, to be read by hand and copied over its
// reference when the change is meant.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

inline void ExpectGolden(const QByteArray& written, const QString& name) {
    QFile golden(QStringLiteral(KX7_PODCAST_GOLDEN) + u'/' + name);
    const bool read = golden.open(QIODevice::ReadOnly);
    if (read && written == golden.readAll()) return;
    QDir().mkpath(QStringLiteral(KX7_PODCAST_WRITTEN));
    QFile out(QStringLiteral(KX7_PODCAST_WRITTEN) + u'/' + name);
    if (out.open(QIODevice::WriteOnly)) out.write(written);
    ADD_FAILURE() << name.toStdString() << " differs; written to " << out.fileName().toStdString();
}
