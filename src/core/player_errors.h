// The one reporter of the audio player's and the sound editor's results: a negative result
// becomes its English text in a framed log line naming the member that failed and its caller.
// Both the main program and the montage program (through its own log sink) report with it.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_DirectX {

// Writes "Err: <text> |<member> |Sub: <caller>" between two rows of "+" (an incident) or "-"
// when result is negative; pipe and player fill the log line's number columns. A result of 0 or
// above writes nothing. Nothing reaches the caller.
void AfficherErreurDJStudio(int32_t result, int16_t pipe, int16_t player, const QString& member,
                            const QString& caller, bool incident);

// The English text of a result code; a code without one is written as its decimal number.
QString PlayerErrorText(int32_t code);

}  // namespace Lib_DirectX
