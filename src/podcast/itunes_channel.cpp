// The channel lines of itunes_channel.h. The option boxes are read as typed: only the copyright
// box is tested for blanks, since a blank copyright line would tell the directory nothing.
#include "podcast/itunes_channel.h"

#include "core/message_tags.h"
#include "database/record_image.h"
#include "database/records_sound.h"
#include "options/frm_setup.h"
#include "options/podcast_settings.h"
#include "podcast/itunes_category_lines.h"
#include "podcast/itunes_feed_text.h"
#include "podcast/itunes_records.h"

namespace Podcast {
namespace {

using namespace ItunesText;
namespace Emission = PodcastEmissionRecord;

// The station's defaults of the podcast page; all empty without the options dialog.
struct StationDefaults {
    // Holds the whole entry of the language box, name included; LanguageCode cuts it down to the
    // code only when the language line is written.
    QString language;
    QString webSite;
    QString generator;
    QString copyright;
    QString owner;
    QString email;
};

// The values are listed in the order of the struct's fields, which aggregate initialisation relies
// on: they are all QStrings, so a swapped pair would compile and put one setting in another's
// element.
StationDefaults ReadStationDefaults() {
    const FrmSetup* dialog = FrmSetup::Instance();
    if (dialog == nullptr) return {};
    const PodcastSettings& settings = dialog->Podcast();
    return {settings.ComboEmissionLangueText(), settings.TexteDefaultWebSite(),
            settings.TexteEmissionGenerateur(), settings.TexteEmissionCopyRight(),
            settings.TexteProprietaireRadio(),  settings.TexteEmissionEmail()};
}

// The code of a language entry ("French (France): fr-fr" gives "fr-fr"), also when the entry's
// name itself holds a colon.
QString LanguageCode(const QString& entry) {
    // What the extraction returns may still hold a colon when the name has one. The rest after the
    // first colon is then kept and trimmed, so "x: fr-fr" gives "fr-fr"; a text without a colon is
    // returned as it is.
    const QString code = Lib_Public::ExtraireLanguage(entry);
    const qsizetype colon = code.indexOf(u':');
    return colon < 0 ? code : Trimmed(code.mid(colon + 1));
}

}  // namespace

QStringList ItunesChannelLines(int16_t base, int16_t station, const QByteArray& emission) {
    // The record image is built over a local copy, because the caller's bytes are const.
    QByteArray bytes = emission;
    const RecordImage record(Emission::Layout, bytes);
    const auto field = [&record](const FieldDef& def) { return Trimmed(record.Text(def)); };
    const StationDefaults defaults = ReadStationDefaults();

    QStringList lines;
    // These four elements are written even when their field is blank, and are then empty; the
    // author below is left out instead.
    lines << Element(QStringLiteral("title"), Free(field(Emission::EmissionLabel)))
          << Element(QStringLiteral("itunes:subtitle"), Free(field(Emission::ChannelSubtitle)))
          << Element(QStringLiteral("itunes:summary"), Summary(field(Emission::ChannelSummary)))
          << Element(QStringLiteral("description"), FreeLines(field(Emission::ChannelDescription)));
    const QString author = field(Emission::ChannelAuthor);
    if (!author.isEmpty()) lines << Element(QStringLiteral("itunes:author"), Free(author));

    // The field is trimmed before the test, so a link of blanks alone also falls back to the
    // station's web site. Addresses are escaped but keep their accents, since removing one would
    // change the address.
    const QString link = field(Emission::ChannelLink);
    lines << Element(QStringLiteral("link"),
                     Lib_Podcast::FeedValue(link.isEmpty() ? defaults.webSite : link))
          << Element(QStringLiteral("generator"), Free(defaults.generator))
          << Element(QStringLiteral("language"),
                     Lib_Podcast::FeedValue(LanguageCode(defaults.language)));

    const QString copyright = field(Emission::Copyright);
    if (!copyright.isEmpty()) {
        lines << Element(QStringLiteral("copyright"), Free(copyright));
    } else if (!Trimmed(defaults.copyright).isEmpty()) {
        lines << Element(QStringLiteral("copyright"), Free(defaults.copyright));
    }

    // The owner comes from the station's settings alone and is written even when they are empty.
    // The name loses its accents like other free texts, while the e-mail address is only escaped.
    lines << QStringLiteral("<itunes:owner>")
          << Element(QStringLiteral("itunes:name"), Free(defaults.owner))
          << Element(QStringLiteral("itunes:email"), Lib_Podcast::FeedValue(defaults.email))
          << QStringLiteral("</itunes:owner>");

    // The code is passed as stored, with its padding, unlike the texts above that go through
    // field.
    const QString picture = PictureAddress(base, station, record.Text(Emission::EmissionCode));
    if (!picture.isEmpty()) {
        lines << QStringLiteral("<itunes:image href=\"") + Lib_Podcast::FeedValue(picture) +
                     QStringLiteral("\" />");
    }
    // The category field goes in raw because ItunesCategoryLines trims it and turns a blank one
    // into the "None" category. The rating is "yes" for exactly "1"; a blank or any other text
    // gives "clean".
    lines << ItunesCategoryLines(record.Text(Emission::ChannelCategory))
          << Element(QStringLiteral("itunes:keywords"), Free(field(Emission::Keywords)))
          << Element(QStringLiteral("itunes:explicit"),
                     record.Text(Emission::ExplicitContent) == u"1" ? QStringLiteral("yes")
                                                                    : QStringLiteral("clean"));
    return lines;
}

}  // namespace Podcast
