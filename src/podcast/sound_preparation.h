// The sound of a podcast article: the ready file named in the command, a montage of up to four
// songs or the conversion of the article's song, chosen for the current podcast article record
// (file 44) before its publication uploads or posts it.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class RecordImage;

// The options window owns this procedure; its class lives in a layer below the publisher, so the
// procedure is a free function under the window's name.
namespace FrmSetupPodcast {

// The sound file to publish for the current podcast article record: readySoundFile trimmed when
// it is not blank; otherwise, for an MP3 article, the montage of the four songs (montage on) or
// the conversion of mainSong (conversion on, montage off). Empty when there is none. Nothing
// about the file is tested here: the caller tests that it exists.
QString UDPArrivalPodcasterSonMP3(const QString& readySoundFile, bool montage, bool conversion,
                                  const QString& mainSong, const QString& secondSong,
                                  const QString& thirdSong, const QString& fourthSong);

// Whether the sound's preparation gave no file at all, so that there is nothing to send: the
// publication then stops, and logs why with the article's id rather than that a file of no name
// is missing. The program's close may have cut the preparation short (the close stops a montage
// or a conversion under way); otherwise the montage or the conversion made no file, and its own
// lines said why.
bool NoSoundMade(const QString& sound, const QString& articleId);

// The level a montage gives its bed for an article record (file 44): the article's own level
// when the article asks for it, else the level the bed was stored with.
float MontageLevel(const RecordImage& article);

// The MP3 montage of the four songs at frequency (Hz) and bitRate (bit/s), made again with the
// same values while the montage program refuses a step, at most tries times. result holds the
// last try's file, and keeps the one before when a try is interrupted by a fault.
void MontageWithTries(const QString& mainSong, const QString& secondSong, const QString& thirdSong,
                      const QString& fourthSong, int32_t frequency, int32_t bitRate, float level,
                      int tries, QString& result);

// The calls that make the files, as Lib_Montage::MonterSonMP3 and Lib_Montage::ConvertirSonMP3
// take them.
struct SoundPreparationCalls {
    std::function<QString(const QString&, const QString&, const QString&, const QString&, int32_t,
                          int32_t, const QString&, float, bool&)>
        montage;
    std::function<QString(const QString&, int32_t, int32_t)> convert;
};
// Test hook: calls that stand in for the montage and the conversion; a default-made record (or
// an empty member) gives the real ones back. Returns the calls replaced.
SoundPreparationCalls SetSoundPreparationCalls(const SoundPreparationCalls& calls);

}  // namespace FrmSetupPodcast
