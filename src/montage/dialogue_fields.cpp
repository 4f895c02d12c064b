// Reading a datagram's fields from the key table below.
#include "montage/dialogue_fields.h"

#include <array>

#include "core/message_tags.h"
#include "core/number_text.h"
#include "montage/command_line.h"

namespace Lib_Zunder_Montage {
namespace {

// The whole-number fields and their keys; the two fade durations are searched without their "<".
struct WholeField {
    const char16_t* key;
    int32_t DialogueFields::*field;
};
// Each row ties a key to a member of DialogueFields through a member pointer, so ReadFields fills
// them in one loop; another whole-number field needs its member and a row here.
constexpr std::array kWholeFields{
    WholeField{u"<Track:", &DialogueFields::Track},
    WholeField{u"<Ptx_Intro:", &DialogueFields::Intro},
    WholeField{u"<Ptx_FIP:", &DialogueFields::FadeInPos},
    WholeField{u"Ptx_FID:", &DialogueFields::FadeInLen},
    WholeField{u"<Ptx_FOP:", &DialogueFields::FadeOutPos},
    WholeField{u"Ptx_FOD:", &DialogueFields::FadeOutLen},
    WholeField{u"<Ptx_SN:", &DialogueFields::NextSong},
    WholeField{u"<Snd_Duration:", &DialogueFields::Duration},
    WholeField{u"<Frequency:", &DialogueFields::Frequency},
    WholeField{u"<BitRate:", &DialogueFields::BitRate},
    WholeField{u"<Channels:", &DialogueFields::Channels},
};

// The export values a missing or 0 field stands for.
constexpr int32_t kDefaultFrequency = 44100;
constexpr int32_t kDefaultBitRate = 128000;
constexpr int32_t kDefaultChannels = 2;

QString ValueOf(const QString& datagram, const char16_t* key) {
    return Lib_Public::ExtraireBalise(datagram, QString::fromUtf16(key));
}

}  // namespace

DialogueFields ReadFields(const QString& datagram) {
    DialogueFields fields;
    fields.Command = ValueOf(datagram, u"<Do:");
    fields.SoundFile = ValueOf(datagram, u"<SoundFile:");
    fields.SoundType = ValueOf(datagram, u"<SoundType:");
    for (const WholeField& whole : kWholeFields) {
        // Member access binds tighter than .*, so this assigns to fields.*(whole.field).
        fields.*whole.field = WholeNumberOf(ValueOf(datagram, whole.key));
    }
    // The level stays out of the table because it is a float and keeps its decimals: "-3.5" stays
    // -3.5.
    fields.Level = float(Lib_Public::ValWithoutExponent(ValueOf(datagram, u"<Level:")));

    // Must follow the loop, which reads the fade-out and the duration. Without a next-song value,
    // a fade-out of 170000 gives 170000; a fade-out of 0 with a duration of 180000 gives 180000;
    // with both at 0 it stays 0.
    if (fields.NextSong == 0) {
        fields.NextSong = fields.FadeOutPos != 0 ? fields.FadeOutPos : fields.Duration;
    }
    // The loop has overwritten the struct's initial values, so the defaults are put back here; a
    // negative value is not 0 and is kept.
    if (fields.Frequency == 0) fields.Frequency = kDefaultFrequency;
    if (fields.BitRate == 0) fields.BitRate = kDefaultBitRate;
    if (fields.Channels == 0) fields.Channels = kDefaultChannels;
    return fields;
}

QString ReplyBoolean(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace Lib_Zunder_Montage
