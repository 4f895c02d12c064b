// Which outside MP3 converter this computer has. The converter of this platform is the "ffmpeg"
// program found on the PATH; the options dialog asks at load and every conversion asks again, so
// installing or removing it takes effect without a restart.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Convert {

// The converter kind answered for a converter driven through its command line.
inline constexpr int16_t CommandLineConverter = -1;

// True when a converter is installed: kind becomes CommandLineConverter and path the program's
// full native path. False when none is: kind and path are left as they were and, with
// showMessage, the user is told first (a box that waits for an answer).
bool ConvertSonDetermineVersion(int16_t& kind, QString& path, bool showMessage);

}  // namespace Lib_Convert
