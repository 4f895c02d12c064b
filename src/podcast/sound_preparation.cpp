// The choice of the sound file of sound_preparation.h. A montage that the montage program refused
// gets one more try with the same values; whatever the second try gives is the result, and the
// publisher's existence test decides about it.
#include "podcast/sound_preparation.h"

#include <QByteArray>
#include <utility>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "database/record_image.h"
#include "database/records_sound.h"
#include "state/db_state.h"
#include "state/fresh_run.h"
#include "state/program_state.h"
#include "transfer/montage_driver.h"
#include "transfer/mp3_conversion.h"

namespace FrmSetupPodcast {
namespace {

namespace Article = PodcastArticleRecord;

const QString kLabel = QStringLiteral("FrmSetup:UDPArrivalPodcasterSonMP3");
const QString kSoundType = QStringLiteral("mp3");
const QString kOwnLevel = QStringLiteral("O");
constexpr int16_t kMp3Format = 1;
constexpr int32_t kBitsPerKilobit = 1000;
constexpr int kMontageTries = 2;

// The record is built on first use, so it exists whenever it is asked for, whatever order the
// static objects of the program are initialised in.
SoundPreparationCalls& Calls() {
    static SoundPreparationCalls calls;
    return calls;
}

const FreshRun::Registration kFreshRun([] { Calls() = SoundPreparationCalls(); });

// An empty hook means the real montage. Both take the same arguments, with the bit rate in bit/s,
// and report a refusal through failed rather than through the returned file name.
QString Montage(const QString& song, const QString& opening, const QString& second,
                const QString& bed, int32_t frequency, int32_t bitRate, float level, bool& failed) {
    const auto& hook = Calls().montage;
    return hook ? hook(song, opening, second, bed, frequency, bitRate, kSoundType, level, failed)
                : Lib_Montage::MonterSonMP3(song, opening, second, bed, frequency, bitRate,
                                            kSoundType, level, failed);
}

QString Convert(const QString& song, int32_t frequency, int32_t bitRate) {
    const auto& hook = Calls().convert;
    return hook ? hook(song, frequency, bitRate)
                : Lib_Montage::ConvertirSonMP3(song, frequency, bitRate);
}

}  // namespace

// Only the exact letter "O" selects the article's own level. Any other content, a blank included,
// gives the stored level.
float MontageLevel(const RecordImage& article) {
    return article.Text(Article::LevelSettingInUse) == kOwnLevel
               ? float(article.Int16(Article::MixLevel))
               : Lib_Montage::kStoredLevel;
}

// With tries at 0 or below nothing is called and result keeps what the caller put in it.
void MontageWithTries(const QString& mainSong, const QString& secondSong, const QString& thirdSong,
                      const QString& fourthSong, int32_t frequency, int32_t bitRate, float level,
                      int tries, QString& result) {
    for (int attempt = 1; attempt <= tries; ++attempt) {
        // Cleared for each attempt, so a refusal of the first try cannot be mistaken for one of
        // the second.
        bool failed = false;
        // The assignment happens only once the call has returned. That is why a fault inside it
        // leaves the previous file in result.
        result =
            Montage(mainSong, secondSong, thirdSong, fourthSong, frequency, bitRate, level, failed);
        if (!failed) break;
    }
}

// Returns true when the publication must stop. trimmed() also removes tabs, so a name made only of
// tabs counts as no sound here. The closing flag only chooses the wording of the log line and does
// not change the answer.
bool NoSoundMade(const QString& sound, const QString& articleId) {
    if (!sound.trimmed().isEmpty()) return false;
    Lib_Public::TraceLog(
        (Program.ProgramClosing
             ? QStringLiteral("Err: UL: Publication stopped, the program is closing: ")
             : QStringLiteral("Err: UL: Publication stopped, no sound was made: ")) +
        BlankText::Trim(articleId));
    return true;
}

// Hands back the previous record so that a test can restore it when it ends.
SoundPreparationCalls SetSoundPreparationCalls(const SoundPreparationCalls& calls) {
    return std::exchange(Calls(), calls);
}

QString UDPArrivalPodcasterSonMP3(const QString& readySoundFile, bool montage, bool conversion,
                                  const QString& mainSong, const QString& secondSong,
                                  const QString& thirdSong, const QString& fourthSong) {
    // Declared outside the trapped step so that a value already set is still returned when the
    // step is cut short by a fault.
    QString result;
    Lib_Public::TrapStep(kLabel, [&] {
        // Only spaces are blanks: a tab is part of the path, which the caller's test then finds
        // missing.
        const QString ready = BlankText::Trim(readySoundFile);
        // The ready file is settled before the record is looked at, so it is used whatever sound
        // format the article has.
        if (!ready.isEmpty()) {
            result = ready;
            return;
        }
        // A copy: the current record is only read, and a view may grow the bytes it sees.
        QByteArray bytes = Db.DbRecordBuffer[Article::Layout.fileNo];
        const RecordImage article(Article::Layout, bytes);
        // An article in another format leaves result empty, which NoSoundMade then recognises.
        if (article.Int16(Article::SoundFormat) != kMp3Format) return;
        const int32_t frequency = article.Int32(Article::SamplingFrequency);
        // Held in 32 bits because the product below outgrows the 16-bit field: 128 kbit/s becomes
        // 128000 bit/s.
        const int32_t kilobits = article.Int16(Article::BitRate);
        // The montage wins when both switches are on. With both off the result stays empty.
        if (montage) {
            MontageWithTries(mainSong, secondSong, thirdSong, fourthSong, frequency,
                             kilobits * kBitsPerKilobit, MontageLevel(article), kMontageTries,
                             result);
        } else if (conversion) {
            // Unlike the montage, the conversion takes the bit rate in kilobits, as the record
            // stores it.
            result = Convert(mainSong, frequency, kilobits);
        }
    });
    return result;
}

}  // namespace FrmSetupPodcast
