// The enclosure of an iTunes feed item, by the article's media type (a digit 0 to 6): the type
// each kind of media announces, and where its length comes from.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace Podcast {

enum class EnclosureLengthFrom {
    ArticleField,  // the article's enclosure length (an MP3 whose size the article records)
    MediaFile,     // the size of the article's media file
};

struct EnclosureKind {
    const char16_t* mimeType;
    EnclosureLengthFrom lengthFrom;
};

// Indexed by media type.
inline constexpr EnclosureKind kEnclosureKinds[] = {
    {u"audio/mpeg", EnclosureLengthFrom::ArticleField},
    {u"audio/x-m4a", EnclosureLengthFrom::MediaFile},
    {u"video/mp4", EnclosureLengthFrom::MediaFile},
    {u"video/x-m4v", EnclosureLengthFrom::MediaFile},
    {u"video/quicktime", EnclosureLengthFrom::MediaFile},
    {u"application/pdf", EnclosureLengthFrom::MediaFile},
    {u"document/x-epub", EnclosureLengthFrom::MediaFile},
};

// The kind of a media type, or null for a type that has no enclosure.
const EnclosureKind* EnclosureKindOf(int mediaType);

// The enclosure line; url is escaped here. Without a length the line has no length attribute.
QString EnclosureLine(const QString& url, std::optional<int64_t> length, const EnclosureKind& kind);

}  // namespace Podcast
