// The texts of rss_feed_texts.h. Free texts (titles, descriptions, names of people) take the
// feed's conversion; links, the GUID and the date are escaped as they are, because the
// conversion changes characters that addresses need ("'", "!").
#include "podcast/rss_feed_texts.h"

#include "core/blank_text.h"
#include "core/now.h"
#include "core/number_text.h"
#include "database/record_image.h"
#include "database/records_sound.h"
#include "options/frm_setup.h"
#include "options/podcast_settings.h"
#include "podcast/feed_text.h"
#include "podcast/placeholders.h"
#include "state/program_state.h"
#include "system/versions.h"

namespace Podcast::Rss {
namespace {

// The podcast page's texts, as typed; all empty while the options dialog is not loaded.
struct StationTexts {
    QString stationName;
    QString copyright;
    QString webmaster;
};

StationTexts StationTextsNow() {
    const FrmSetup* dialog = FrmSetup::Instance();
    if (dialog == nullptr) return {};
    const PodcastSettings& podcast = dialog->Podcast();
    return {podcast.TexteNomRadio(), podcast.TexteEmissionCopyRight(),
            podcast.TexteEmissionWebMaster()};
}

// For texts that people read. Links, the GUID and the date go through AsIs instead.
QString Encoded(const QString& text) {
    return Lib_Podcast::RemplaceLettreAccentuee(text);
}

QString AsIs(const QString& text) {
    return Lib_Podcast::FeedValue(text);
}

QString Trimmed(const RecordImage& record, const FieldDef& field) {
    return BlankText::Trim(record.Text(field));
}

// The station part is added only when the name is not blank. Escaping is applied to the joined
// text, so special characters in the station's name are covered too.
QString Generator(const QString& stationName) {
    QString text = QStringLiteral("Ondivox: Zunder - ") + Lib_Systeme::VersionApplication();
    if (!BlankText::IsBlank(stationName)) text += QStringLiteral(" Pour: ") + stationName;
    return AsIs(text);
}

}  // namespace

// Fills the placeholders from the publication's own ids, labels and zone. The result is not
// escaped yet: a caller that writes it into the feed must still pass it through the feed's
// escaping, after the expansion and not before.
QString ExpandedName(const RssPublication& publication, const QString& name) {
    return ReplaceBalisePodcast(name, publication.emissionId, publication.emissionLabel,
                                publication.articleId, publication.articleLabel, publication.zone);
}

// Builds each text in its final file form, so the code that writes the lines must not convert or
// escape it again. The has flags are taken from the text before conversion.
Texts TextsOf(const RssPublication& publication) {
    // The record views need bytes they may change, while the publication is const. The copies are
    // named locals because they must live as long as the views that read them, down to the end of
    // this method.
    QByteArray emissionBytes = publication.emission;
    const RecordImage emission(PodcastEmissionRecord::Layout, emissionBytes);
    QByteArray articleBytes = publication.article;
    const RecordImage article(PodcastArticleRecord::Layout, articleBytes);
    const StationTexts station = StationTextsNow();
    Texts texts;

    // Trimmed here because Generator places the name at the end of its text as it is given.
    texts.generator = Generator(BlankText::Trim(station.stationName));
    texts.channelTitle = Encoded(publication.emissionLabel);
    // The trimmed text is kept in a local so that the flag below tests what was typed and not its
    // converted form. The category follows the same pattern.
    const QString channelDescription = Trimmed(emission, PodcastEmissionRecord::ChannelDescription);
    texts.channelDescription = Encoded(channelDescription);
    texts.hasChannelDescription = !channelDescription.isEmpty();
    texts.now = AsIs(Lib_Public::Date2StringEx(Lib_Public::Now(),
                                               Program.DateFormat + u' ' + Program.TimeFormat));
    texts.copyright = Encoded(station.copyright);
    // The settings texts are not trimmed before conversion, so a plain empty test would take a
    // text of blanks for a real one. IsBlank makes such a text count as absent.
    texts.hasCopyright = !BlankText::IsBlank(station.copyright);
    const QString category = Trimmed(emission, PodcastEmissionRecord::ChannelCategory);
    texts.channelCategory = Encoded(category);
    texts.hasChannelCategory = !category.isEmpty();
    texts.webmaster = Encoded(station.webmaster);
    texts.hasWebmaster = !BlankText::IsBlank(station.webmaster);
    texts.channelImageLink = AsIs(ExpandedName(publication, publication.pictureRemoteName));

    texts.guid = AsIs(publication.guid);
    texts.hasGuid = !BlankText::IsBlank(publication.guid);
    texts.itemTitle = Encoded(BlankText::Trim(publication.articleLabel));
    QString description = Trimmed(article, PodcastArticleRecord::Description);
    // A blank description falls back to the article's subtitle. When both are blank the item
    // description stays empty, and there is no flag to say so.
    if (description.isEmpty()) description = Trimmed(article, PodcastArticleRecord::Subtitle);
    texts.itemDescription = Encoded(description);
    texts.itemLink = AsIs(ExpandedName(publication, publication.soundRemoteName));
    texts.author = Encoded(Trimmed(article, PodcastArticleRecord::Author));
    // The two parts are joined as stored, blanks between them kept.
    texts.itemCategory =
        Encoded(BlankText::Trim(article.Text(PodcastArticleRecord::CategorySecondPart) +
                                article.Text(PodcastArticleRecord::CategoryFirstPart)));
    texts.domain = Encoded(Trimmed(article, PodcastArticleRecord::Domain));
    texts.journalist = Encoded(Trimmed(article, PodcastArticleRecord::Journalist));
    texts.articleLink = AsIs(Trimmed(article, PodcastArticleRecord::ArticleLink));
    return texts;
}

}  // namespace Podcast::Rss
