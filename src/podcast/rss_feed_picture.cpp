// The item picture of rss_feed_picture.h. The picture's remote link is named after the feed's
// remote name, with the picture file's own extension.
#include "podcast/rss_feed_picture.h"

#include "core/blank_text.h"
#include "core/log_writer.h"
#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_sound.h"
#include "platform/recordmanager/btrcall.h"
#include "podcast/feed_text.h"
#include "podcast/name_parts.h"
#include "podcast/rss_feed_texts.h"
#include "state/db_state.h"

namespace Podcast::Rss {
namespace {

namespace Status = RecordManager::Status;

const QString kLabel = QStringLiteral("FrmSetup:UDPArrivalPodcaster");
constexpr int kIdWidth = 8;

}  // namespace

ItemPicture ReadItemPicture(const RssPublication& publication) {
    ItemPicture picture;
    // Pads a short id with spaces and cuts a long one, so the key has exactly eight characters:
    // "123" becomes "123" and five spaces.
    QString key = publication.articleId.leftJustified(kIdWidth, u' ', true);
    const int16_t status =
        Lib_Data_BTrieve::BTRieveStatus(publication.base, RecordManager::Op::GetEqual, key, 0,
                                        DbFile::PodcastImages, publication.station, kLabel);
    // An article without a picture record is a normal outcome, so it is marked Missing and not
    // reported. Other failures are reported below and leave the record at its default, Unread,
    // which lets the caller tell the two apart.
    if (status == Status::KeyNotFound) {
        picture.record = ItemPicture::Record::Missing;
        return picture;
    }
    if (status != Status::Ok) {
        Lib_Data_BTrieve_2::ReportUnexpectedRead(status, publication.base, DbFile::PodcastImages,
                                                 key, kLabel);
        return picture;
    }

    // The successful read above left the record in the shared buffer of this file number, so the
    // name is taken from there and only after the status tests.
    const QString file = BlankText::Trim(
        RecordImage(PodcastImageRecord::Layout, Db.DbRecordBuffer[size_t(DbFile::PodcastImages)])
            .Text(PodcastImageRecord::ItemPictureFile));
    Lib_Public::TraceLog(QStringLiteral("Podcast: XML: DossierFichierExtLocal:B: ") + file);

    // The publication is const, so the record view works on a local copy of the article's bytes.
    QByteArray articleBytes = publication.article;
    picture.record = ItemPicture::Record::Found;
    picture.description = Lib_Podcast::RemplaceLettreAccentuee(
        BlankText::Trim(RecordImage(PodcastArticleRecord::Layout, articleBytes)
                            .Text(PodcastArticleRecord::Subtitle)));
    // The extension is joined before the placeholders are expanded, and the escaping comes last so
    // that it also covers characters brought in by the expanded values.
    picture.link = Lib_Podcast::FeedValue(
        ExpandedName(publication, NamePart(publication.feedRemoteName) + ExtensionOf(file)));
    return picture;
}

}  // namespace Podcast::Rss
