// The picture details of picture_details.h, read with libexif. The block is read as the camera
// wrote it: the library's repairs (entries the standard requires added with made-up values,
// entries out of form rewritten) are turned off.
#include "platform/media/picture_details.h"

#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>

#include <QFile>
#include <QStringDecoder>
#include <memory>

#include "platform/text/cp1252.h"

namespace Media {
namespace {

struct LoaderRelease {
    void operator()(ExifLoader* loader) const { exif_loader_unref(loader); }
};
struct DataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// The text of an ASCII entry up to its terminating zero: UTF-8 where it is valid, else
// Windows-1252 (cameras write ASCII, some software writes one of the two).
QString TextOf(ExifContent* content, ExifTag tag) {
    ExifEntry* entry = content == nullptr ? nullptr : exif_content_get_entry(content, tag);
    if (entry == nullptr || entry->format != EXIF_FORMAT_ASCII || entry->data == nullptr) return {};
    QByteArray bytes(reinterpret_cast<const char*>(entry->data), qsizetype(entry->size));
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0) bytes.truncate(end);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) text = Cp1252::Decode(bytes);
    // Cameras pad their texts with blanks to a fixed width.
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    return text;
}

}  // namespace

bool ReadPictureDetails(const QString& nativePath, PictureDetails& details) {
    details = PictureDetails();
    const std::unique_ptr<ExifLoader, LoaderRelease> loader(exif_loader_new());
    if (!loader) return false;
    exif_loader_write_file(loader.get(), QFile::encodeName(nativePath).constData());
    const unsigned char* block = nullptr;
    unsigned int size = 0;
    exif_loader_get_buf(loader.get(), &block, &size);
    if (block == nullptr || size == 0) return false;
    const std::unique_ptr<ExifData, DataRelease> data(exif_data_new());
    if (!data) return false;
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), block, size);
    details.CameraModel = TextOf(data->ifd[EXIF_IFD_0], EXIF_TAG_MODEL);
    // "YYYY:MM:DD HH:MM:SS"; an unknown date is written as blanks and colons.
    details.Taken =
        QDateTime::fromString(TextOf(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL),
                              QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    return true;
}

}  // namespace Media
