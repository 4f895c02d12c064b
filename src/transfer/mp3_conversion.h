// The MP3 conversion of a podcast's sound: a station sound copied into the podcast work folder
// and turned into an MP3 file by the outside converter (the "ffmpeg" program), with the
// silence-cut and normalisation effects of the options dialog. ConvertirSonMP3 is in
// convert_sound.cpp; ConvertSonMP3, ConvertSonV1314MP3 and SetConvertWaitLimit in
// converter_run.cpp; the converter's arguments in convert_arguments.h.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Montage {

// The MP3 file (Windows form) made from the station sound of reference at frequency (Hz) and
// bit rate (kbit/s; above 1000 it is read as bit/s). Empty when no file holding sound was made:
// the sound or its copy is missing, the record cannot be read, or the conversion failed (the log
// says why, once).
QString ConvertirSonMP3(const QString& reference, int32_t frequency, int32_t bitRate);

}  // namespace Lib_Montage

namespace Lib_Convert {

// Converts source into target (Windows form) with the installed converter. True when target
// holds the converted sound; otherwise there is no target, and the log or a report says why.
bool ConvertSonMP3(int32_t frequency, int16_t bitRate, const QString& source,
                   const QString& target);

// The command-line driver: runs the converter program on source and waits for it, within the
// wait limit. Only a conversion that ended well and whose file decodes to sound leaves a target
// file, and answers true.
bool ConvertSonV1314MP3(const QString& converterPath, int32_t frequency, int16_t bitRate,
                        const QString& source, const QString& target);

// How long a conversion may take, in ms, before the converter is stopped (tests shorten it);
// 0 restores the usual limit. Returns the limit replaced.
int32_t SetConvertWaitLimit(int32_t limitMs);

}  // namespace Lib_Convert
