// The cache file names and query paths of ms_cache_names.h.
#include "musicstory/ms_cache_names.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrl>
#include <array>

#include "core/blank_text.h"
#include "core/log_secrets.h"
#include "core/message_tags.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"

namespace Lib_MusicStory {

namespace {

// A name part stays well under the file system's 255 bytes, even with both texts of kind 2.
constexpr qsizetype kMaxPartBytes = 100;
// A cut part takes at most 90 bytes, plus "~" and 8 digest characters: 99 bytes, inside the limit
// of 100. Two full parts in a name of kind 2 then give 200 + 13 for "MS_00_Artist_" + 7 for
// "_Title_" + 12 for "_Page_NN.xml", which is 232 bytes. Raising either limit needs this sum done
// again.
constexpr qsizetype kCutPartBytes = 90;
constexpr qsizetype kDigestChars = 8;
constexpr int kSearchPageSize = 100;
constexpr int kArtistPageSize = 100;

// The search files' prefixes and the API's search resources, by kind: name mode, id mode.
struct SearchForm {
    const char* prefix;
    const char* idPrefix;
    const char* resource;
    const char* field;  // the name field; an id search sends "id="
};
// The search kind is the index, so the rows must stay in the order of kSearchArtist, kSearchTitle
// and kSearchArtistTitle. The last row repeats one prefix because its search ignores the mode.
constexpr std::array<SearchForm, 3> kSearchForms{{
    {"MS_00_Artist_", "MS_00_ArtistId_", "artist/search", "name"},
    {"MS_00_Title_", "MS_00_TitleId_", "track/search", "title"},
    {"MS_00_Artist_", "MS_00_Artist_", "artist_title/search", "name"},
}};

QString PageNumber(int page) {
    return Lib_Public::N2S(double(page), 2, 0, QStringLiteral("0"));
}

QString PagingPart(int page, int pageSize) {
    return QStringLiteral("page=") + QString::number(page) + QStringLiteral("&pageCount=") +
           QString::number(pageSize);
}

}  // namespace

QString CacheNamePart(const QString& text) {
    // Secrets are masked on the text as typed, before cleaning and upper case can change it and
    // hide a match.
    QString part = Lib_Public::NettoieNomDeDossier(Lib_Public::MaskSecrets(text));
    // A backslash would make a folder of the name, a colon a drive.
    part.replace(u'\\', u' ').replace(u':', u' ');
    // Trimming comes after the replacements, since a colon or backslash at either end has just
    // become a blank. Upper case lets "Blue Sky" and "blue sky" share one file.
    part = BlankText::Trim(part).toUpper();
    const QByteArray bytes = part.toUtf8();
    if (bytes.size() <= kMaxPartBytes) return part;
    QString cut;
    qsizetype used = 0;
    for (qsizetype i = 0; i < part.size();) {
        // A surrogate pair is taken as one step, so the cut cannot leave half a character that has
        // no UTF-8 form.
        const qsizetype step = part[i].isHighSurrogate() && i + 1 < part.size() ? 2 : 1;
        const qsizetype size = part.mid(i, step).toUtf8().size();
        // The size is counted in UTF-8 bytes, not in characters: at 89 bytes a two-byte "É" no
        // longer fits and the cut ends there.
        if (used + size > kCutPartBytes) break;
        cut += part.mid(i, step);
        used += size;
        i += step;
    }
    // The digest covers the whole cleaned part, not the cut, so that texts with the same first 90
    // bytes still get different marks.
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    return cut + u'~' + QString::fromLatin1(digest.left(kDigestChars)).toUpper();
}

QString SearchCacheName(int16_t kind, SearchMode mode, const QString& artist, const QString& title,
                        int page) {
    // The check must come before the table access: a negative kind turned into size_t would index
    // far outside the array.
    if (kind < 0 || kind >= int16_t(kSearchForms.size())) return {};
    const SearchForm& form = kSearchForms[size_t(kind)];
    QString name = QLatin1String(mode == SearchMode::Id ? form.idPrefix : form.prefix);
    switch (kind) {
        case kSearchArtist: name += CacheNamePart(artist); break;
        case kSearchTitle: name += CacheNamePart(title); break;
        default:
            name += CacheNamePart(artist) + QStringLiteral("_Title_") + CacheNamePart(title);
            break;
    }
    return name + QStringLiteral("_Page_") + PageNumber(page) + QStringLiteral(".xml");
}

QString EncodeSearchText(const QString& text) {
    QString folded = text;
    // The replacements come before the encoding, which would otherwise turn the characters into
    // percent codes. "L'Or & Co" becomes "L Or & Co" and then "L%20Or%20%26%20Co".
    folded.replace(u'\'', u' ');
    folded = Lib_Public::RemoveAccent(folded, false, false, false);
    return QString::fromLatin1(QUrl::toPercentEncoding(folded, "/"));
}

QString SearchQueryPath(int16_t kind, SearchMode mode, const QString& artist, const QString& title,
                        int page) {
    if (kind < 0 || kind >= int16_t(kSearchForms.size())) return {};
    const SearchForm& form = kSearchForms[size_t(kind)];
    QString parameters;
    if (kind == kSearchArtistTitle) {
        parameters = QStringLiteral("name=") + EncodeSearchText(artist) +
                     QStringLiteral("&title=") + EncodeSearchText(title);
    } else {
        const QString field =
            mode == SearchMode::Id ? QStringLiteral("id") : QString::fromLatin1(form.field);
        parameters = field + u'=' + EncodeSearchText(kind == kSearchArtist ? artist : title);
    }
    return QLatin1String(form.resource) + u'?' + parameters + u'&' +
           PagingPart(page, kSearchPageSize);
}

bool SafeSelId(const QString& id) {
    // The pattern is anchored to the whole id, so "12/../3" and an empty id both fail.
    static const QRegularExpression kId(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{1,64}")));
    return kId.match(id).hasMatch() && !Lib_Public::HoldsSecret(id);
}

// The prefix goes in unchanged, so the caller must have checked the id it carries.
// "MS_01_Bio_123", page 1 and size 100 give "MS_01_Bio_123_Page_01_CountPage_100.xml".
QString DetailCacheName(const QString& prefix, int page, int pageSize) {
    return prefix + QStringLiteral("_Page_") + PageNumber(page) + QStringLiteral("_CountPage_") +
           QString::number(pageSize) + QStringLiteral(".xml");
}

// The list path is appended as it stands and must bring its own leading "/". Only the id is
// checked here.
std::optional<QString> ArtistQueryPath(const QString& selId, const QString& listPath, int page) {
    if (!SafeSelId(selId)) return std::nullopt;
    return QStringLiteral("artist/") + selId + listPath + QStringLiteral("?a=a&") +
           PagingPart(page, kArtistPageSize);
}

}  // namespace Lib_MusicStory
