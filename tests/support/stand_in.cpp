// The stand-ins of stand_in.h.
#include "support/stand_in.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Writes executable scripts that take the place of outside programs in tests.
bool WriteStandIn(const QString& native, const QByteArray& script) {
    QDir().mkpath(QFileInfo(native).absolutePath());
    QFile file(native);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size()) return false;
    file.close();
    return file.error() == QFileDevice::NoError &&
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray ConverterStandIn(const QByteArray& end) {
    // The loop leaves the last argument in last; file:/tmp/a.mp3 then becomes /tmp/a.mp3, and a
    // plain path stays whole.
    return "#!/bin/sh\nfor a; do last=$a; done\nout=${last#file:}\n" + end;
}
