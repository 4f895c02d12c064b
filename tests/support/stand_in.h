// A stand-in of a test for an outside program (the converter, the montage program, the launcher):
// a script written where the program is looked for and made executable by its owner.
#pragma once

#include <QByteArray>
#include <QString>

// Writes script (its first line names its interpreter) at native, with its folders, and makes it
// executable; false when it could not be written whole or made executable.
bool WriteStandIn(const QString& native, const QByteArray& script);

// A stand-in converter: it finds its target, the last argument, in $out, then runs end.
QByteArray ConverterStandIn(const QByteArray& end);
