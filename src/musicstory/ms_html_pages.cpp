// The Music Story detail pages (ms_html_pages.h): one table of page kinds, one table of labelled
// lines, the escaping and the reduced markup of linked content, the file written in one piece.
#include "musicstory/ms_html_pages.h"

#include <QRegularExpression>
#include <array>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/text_cleaning.h"
#include "musicstory/html_head.h"
#include "musicstory/ms_answer.h"
#include "platform/paths/path_mapper.h"
#include "system/files.h"
#include "system/whole_file.h"

namespace Lib_MusicStory {
namespace {

// What tells the four page kinds apart on disk and in error reports. MsPageFileName puts prefix
// and middle around the two ids, and MsPageLabel sets writer behind "Lib_MusicStory:".
struct PageKind {
    MsPage page;
    const char* prefix;  // the file name before the owner's id
    const char* middle;  // between the two ids
    const char* writer;  // the writer's name in its label
};

// An album review of owner 12 and item 34 is named "MS_02_Alb_12_Nws_34.html". WriteMsPage looks
// files up by these names, so a changed prefix makes it write pages again beside the old ones.
constexpr std::array<PageKind, 4> kPages{{
    {MsPage::Biography, "MS_01_Bio_", "_", "Afficher_Artiste_01_Biographie_HTML"},
    {MsPage::News, "MS_04_Nws_", "_", "Afficher_Artiste_04_News_HTML"},
    {MsPage::Informations, "MS_05_Inf_", "_", "Afficher_Artiste_05_Informations_HTML"},
    {MsPage::AlbumReview, "MS_02_Alb_", "_Nws_", "Afficher_Artiste_02_Album_04_Presse_HTML"},
}};

// A page without a row falls back to the biography row and would share its file names, so a new
// MsPage value needs its own row in kPages.
const PageKind& KindOf(MsPage page) {
    for (const PageKind& kind : kPages) {
        if (kind.page == page) return kind;
    }
    return kPages[0];
}

using Field = QString MusicStoryItem::*;

// One labelled line's value on a page: an item field, an empty value, or no line at all.
struct Cell {
    // Null stands for a line that shows its label with nothing behind it.
    Field field;
    // False leaves the whole line out, label included; field is then not looked at.
    bool line;
};
constexpr Cell Value(Field field) {
    return {field, true};
}
// Has no field to read, so MsPageLines prints this line even when the source has no item.
constexpr Cell kEmpty{nullptr, true};
constexpr Cell kNoLine{nullptr, false};

// One labelled line across the three page kinds that have such lines. The biography needs no cell
// because MsPageLines skips the whole table for it.
struct LabelRow {
    const char16_t* label;
    bool link;  // the URL line: the value as a link to itself
    Cell news;
    Cell informations;
    Cell review;
};

// The row order is the order of the lines on the page. The kinds differ in few places: "Auteur"
// reads Writer for news but Author elsewhere, "Pays" exists for news only, and "Localisation" is
// filled for news, bare for a review and absent from an information page.
constexpr std::array<LabelRow, 10> kLabels{{
    {u"Licence: ", false, Value(&MusicStoryItem::Licence), Value(&MusicStoryItem::Licence),
     Value(&MusicStoryItem::Licence)},
    {u"Copyright: ", false, Value(&MusicStoryItem::Copyright), Value(&MusicStoryItem::Copyright),
     Value(&MusicStoryItem::Copyright)},
    {u"Source: ", false, Value(&MusicStoryItem::Source), Value(&MusicStoryItem::Source),
     Value(&MusicStoryItem::Source)},
    {u"Date de création: ", false, Value(&MusicStoryItem::CreationDate),
     Value(&MusicStoryItem::CreationDate), Value(&MusicStoryItem::CreationDate)},
    {u"Date de modification: ", false, Value(&MusicStoryItem::UpdateDate),
     Value(&MusicStoryItem::UpdateDate), Value(&MusicStoryItem::UpdateDate)},
    {u"Langue: ", false, Value(&MusicStoryItem::Lang), Value(&MusicStoryItem::Lang),
     Value(&MusicStoryItem::Lang)},
    {u"Localisation: ", false, Value(&MusicStoryItem::Location), kNoLine, kEmpty},
    {u"Pays: ", false, Value(&MusicStoryItem::Country), kNoLine, kNoLine},
    {u"URL: ", true, Value(&MusicStoryItem::Url), Value(&MusicStoryItem::Url),
     Value(&MusicStoryItem::Url)},
    {u"Auteur: ", false, Value(&MusicStoryItem::Writer), Value(&MusicStoryItem::Author),
     Value(&MusicStoryItem::Author)},
}};

// The default also catches Biography, which MsPageLines never asks for.
const Cell& CellOf(const LabelRow& row, MsPage page) {
    switch (page) {
        case MsPage::News: return row.news;
        case MsPage::Informations: return row.informations;
        default: return row.review;
    }
}

bool WebLink(const QString& url) {
    const QString u = url.trimmed();
    return u.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           u.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// An attribute value as the markup wrote it, back to plain text.
QString AttributeText(QString value) {
    value.replace(QLatin1String("&quot;"), QLatin1String("\""));
    value.replace(QLatin1String("&#39;"), QLatin1String("'"));
    value.replace(QLatin1String("&lt;"), QLatin1String("<"));
    value.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // The ampersand has to come last: "&amp;lt;" must end as the text "&lt;", whereas decoding it
    // first would let the "&lt;" step turn it into "<".
    value.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return value;
}

// The tag kept for an allowed one: its name in lower case, an anchor's web link only.
QString KeptTag(const QString& name, bool closing, const QString& attributes) {
    // "<br>" and "<br/>" both come out as "<br />"; a closing "</br>" yields nothing, since the
    // element has no content to close.
    if (name == QLatin1String("br")) return closing ? QString() : QStringLiteral("<br />");
    if (closing) return QStringLiteral("</") + name + QLatin1Char('>');
    // Other allowed tags lose their attributes here, so styles and event handlers never reach the
    // page.
    if (name != QLatin1String("a")) return QLatin1Char('<') + name + QLatin1Char('>');
    // Three alternatives for the value, one group each: in double quotes, in single quotes, or
    // bare up to a blank, quote or ">".
    static const QRegularExpression href(
        QStringLiteral(R"re(\bhref\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = href.match(attributes);
    if (!m.hasMatch()) return QStringLiteral("<a>");
    QString url;
    for (int group = 1; group <= 3; ++group) {
        // Only the alternative that matched has a start of 0 or more; the others report -1.
        // Testing the start rather than the text also accepts an empty href="".
        if (m.capturedStart(group) >= 0) url = AttributeText(m.captured(group));
    }
    // A refused link still leaves a bare anchor, so that the "</a>" kept later has its partner and
    // the link text stays.
    if (!WebLink(url)) return QStringLiteral("<a>");
    // The value was decoded first, so escaping it now does not double anything: "?a=1&amp;b=2"
    // becomes "?a=1&b=2" and then "?a=1&amp;b=2" again. A decoded quote is escaped too and cannot
    // end the attribute.
    return QStringLiteral("<a href=\"") + EscapeHtml(url.trimmed()) + QStringLiteral("\">");
}

// The comparison is case-sensitive, so name must already be in lower case, as AllowedMarkup passes
// it.
bool AllowedTag(const QString& name) {
    static const QStringList allowed{
        QStringLiteral("p"),  QStringLiteral("br"),     QStringLiteral("i"), QStringLiteral("b"),
        QStringLiteral("em"), QStringLiteral("strong"), QStringLiteral("a")};
    return allowed.contains(name);
}

// Script and style bodies are code, not text: they go with their tags.
bool DroppedWithBody(const QString& name) {
    return name == QLatin1String("script") || name == QLatin1String("style");
}

// Escapes the text itself, so callers hand over plain text, never markup.
QString HeadingLine(const QString& text) {
    return QStringLiteral("<div class=\"bluehead\"><span class=\"head2\">") + EscapeHtml(text) +
           QStringLiteral("</span></div>");
}

}  // namespace

QString MsPageFileName(MsPage page, const QString& ownerId, const QString& itemId) {
    static const QRegularExpression safeId(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    // Either id failing, an empty one included, gives an empty name, which WriteMsPage takes as a
    // page without a path. The pattern admits no dot, slash or backslash, so an id cannot lead out
    // of the work folder.
    if (!safeId.match(ownerId).hasMatch() || !safeId.match(itemId).hasMatch()) return {};
    const PageKind& kind = KindOf(page);
    return QLatin1String(kind.prefix) + ownerId + QLatin1String(kind.middle) + itemId +
           QStringLiteral(".html");
}

QString MsPageLabel(MsPage page) {
    return QStringLiteral("Lib_MusicStory:") + QLatin1String(KindOf(page).writer);
}

// Goes through the source characters once, so the "&" of an inserted entity is not escaped again.
// Calling it twice does change the text: "&lt;" becomes "&amp;lt;", so it must get plain text
// exactly once.
QString EscapeHtml(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
            case u'&': out += QLatin1String("&amp;"); break;
            case u'<': out += QLatin1String("&lt;"); break;
            case u'>': out += QLatin1String("&gt;"); break;
            case u'"': out += QLatin1String("&quot;"); break;
            case u'\'': out += QLatin1String("&#39;"); break;
            default: out += c;
        }
    }
    return out;
}

// One pass from left to right, in which i either steps over one character or jumps behind a
// recognised tag or entity. For example <B class="x">A & B</B> comes out as <b>A &amp; B</b>. Tags
// are not paired with each other; each is judged alone.
QString AllowedMarkup(const QString& linkedContent) {
    // Groups: the closing slash, the name, the attributes. A name must start with a letter, so
    // "<3" or an HTML comment is no tag and ends up as visible text.
    static const QRegularExpression tag(
        QStringLiteral(R"(<\s*(/?)\s*([A-Za-z][A-Za-z0-9]*)((?:\s[^<>]*)?)/?\s*>)"));
    // Named entities outside this short list count as plain text: "&eacute;" becomes
    // "&amp;eacute;".
    static const QRegularExpression entity(
        QStringLiteral(R"(&(?:#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|amp|lt|gt|quot|apos|nbsp);)"));
    QString out;
    qsizetype i = 0;
    const qsizetype n = linkedContent.size();
    while (i < n) {
        const QChar c = linkedContent[i];
        if (c == u'<') {
            // Anchored at i, because an unanchored search could find a later tag, and moving i
            // behind that one would swallow the text between.
            const QRegularExpressionMatch m =
                tag.match(linkedContent, i, QRegularExpression::NormalMatch,
                          QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch()) {
                out += QLatin1String("&lt;");
                ++i;
                continue;
            }
            const QString name = m.captured(2).toLower();
            const bool closing = !m.captured(1).isEmpty();
            // Moved on before the tag is judged, so a tag that no branch keeps simply vanishes
            // while the text behind it is still read.
            i = m.capturedEnd(0);
            if (AllowedTag(name)) {
                out += KeptTag(name, closing, m.captured(3));
            } else if (!closing && DroppedWithBody(name)) {
                const qsizetype end =
                    linkedContent.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
                // Stops in front of the closing tag, not behind it; the next round reads that tag
                // and drops it, as it is not allowed. Without a closing tag the rest of the
                // content goes.
                i = end < 0 ? n : end;
            }
            continue;
        }
        if (c == u'&') {
            const QRegularExpressionMatch m =
                entity.match(linkedContent, i, QRegularExpression::NormalMatch,
                             QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                // Copied as it stands, since escaping its "&" would show the entity's code to the
                // reader.
                out += m.captured(0);
                i = m.capturedEnd(0);
            } else {
                out += QLatin1String("&amp;");
                ++i;
            }
            continue;
        }
        if (c == u'>') {
            out += QLatin1String("&gt;");
        } else if (c == u'"') {
            out += QLatin1String("&quot;");
        } else {
            out += c;
        }
        ++i;
    }
    return out;
}

// Without an item, a biography or news page has no heading, while the other two take theirs from
// the source itself. The body is left out as well, but the head, the break and the closing tags
// remain, so the result is never empty.
QStringList MsPageLines(const MsPageSource& source) {
    QStringList lines = CreerEnteteHTML();
    const MusicStoryItem* item = source.item;
    switch (source.page) {
        case MsPage::Biography:
            if (item != nullptr) {
                lines.append(HeadingLine(BlankText::IsBlank(item->Header) ? source.artistName
                                                                          : item->Header));
            }
            break;
        case MsPage::News:
            if (item != nullptr) {
                QString date = item->Date;
                // Drops unknown parts of a date: "2009-05-00" becomes "2009-05" and "2009-00-00"
                // becomes "2009".
                date.remove(QStringLiteral("-00"));
                lines.append(HeadingLine(
                    BlankText::Trim(date) + QStringLiteral(": ") +
                    (BlankText::IsBlank(item->Title) ? source.artistName : item->Title)));
            }
            break;
        case MsPage::Informations: lines.append(HeadingLine(source.artistName)); break;
        case MsPage::AlbumReview: lines.append(HeadingLine(source.albumTitle)); break;
    }
    lines.append(QStringLiteral("<br></br>"));
    // LinkedContent wins unless it is blank, then Content is used. Either one goes through
    // AllowedMarkup, not EscapeHtml, which would show the tags as text.
    if (item != nullptr) {
        // Both texts come marked up by the service.
        lines.append(AllowedMarkup(BlankText::IsBlank(item->LinkedContent) ? item->Content
                                                                           : item->LinkedContent));
    }
    if (source.page != MsPage::Biography) {
        lines.append(QStringLiteral("<br><br>"));
        for (const LabelRow& row : kLabels) {
            const Cell& cell = CellOf(row, source.page);
            if (!cell.line) continue;
            // Must stay ahead of the member access below, which would otherwise go through a null
            // item. Cells without a field pass, so a review lacking its item still shows
            // "Localisation: ".
            if (cell.field != nullptr && item == nullptr) continue;
            const QString value = cell.field != nullptr ? item->*(cell.field) : QString();
            const QString label = QString::fromUtf16(row.label);
            // An address that is not http or https is still shown, but as plain escaped text
            // through the other branch. The link uses one escaped string both as target and as
            // visible text.
            if (row.link && WebLink(value)) {
                const QString shown = EscapeHtml(value.trimmed());
                lines.append(label + QStringLiteral("<a href=\"") + shown + QStringLiteral("\">") +
                             shown + QStringLiteral("</a><br>"));
            } else {
                lines.append(label + EscapeHtml(value) + QStringLiteral("<br>"));
            }
        }
    }
    lines.append(QStringLiteral("</body>"));
    lines.append(QStringLiteral("</html>"));
    return lines;
}

// Expects lines whose markup is finished, because the "&#N;" it adds must not be escaped
// afterwards.
QByteArray MsPageBytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        // Walks whole code points rather than UTF-16 units, so U+1F600 gives the single reference
        // "&#128512;" instead of two halves.
        for (const char32_t cp : line.toUcs4()) {
            if (cp == U'\r' || cp == U'\n' || cp == U'\t') {
                bytes.append(' ');
            } else if (cp < 0x20 || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE ||
                       cp == 0xFFFF) {
                continue;
            } else if (cp < 0x100) {
                // Up to 0xFF the code point is the ISO-8859-1 byte: "é" is written as 0xE9, while
                // "€" (8364) goes to the next branch as "&#8364;".
                bytes.append(char(cp));
            } else {
                bytes.append("&#" + QByteArray::number(uint(cp)) + ';');
            }
        }
        bytes.append("\r\n");
    }
    return bytes;
}

// Checks the name and the folder before touching the disk, and reports each failure under the
// writer's label. The page is built only when it is really to be written.
QString WriteMsPage(const MsPageSource& source, const QString& workFolder, bool regenerate) {
    const QString label = MsPageLabel(source.page);
    Lib_Public::EntryTrace(label);
    const QString name = MsPageFileName(source.page, source.ownerId, source.itemId);
    if (name.isEmpty()) {
        Lib_Public::ReportError(label, ErrNo::BadFileName,
                                QStringLiteral("Identifiant Music Story inutilisable: ") +
                                    source.ownerId + QStringLiteral(" / ") + source.itemId);
        return {};
    }
    // Without its folder the page would land in whatever folder the program runs in.
    if (BlankText::IsBlank(workFolder)) {
        Lib_Public::ReportError(label, ErrNo::PathNotFound,
                                QStringLiteral("Dossier Music Story non défini"));
        return {};
    }
    const QString path = Lib_Public::CheckRep(workFolder) + name;
    Lib_Public::TrapStep(label, [&] {
        // Leaves only the step, not the function: an existing page keeps its content, even if the
        // item has changed since, and its path is still returned.
        if (!regenerate && Lib_Systeme::File_Exist(path, label, false)) return;
        QString error;
        if (!Lib_Systeme::SaveWholeFile(Paths::ToNative(path), MsPageBytes(MsPageLines(source)),
                                        &error)) {
            Lib_Public::ReportError(
                label, ErrNo::PathAccess,
                QStringLiteral("Cannot write the file: ") + path + QStringLiteral(": ") + error);
        }
    });
    // Also returned when the write failed and was reported, so a path is no proof that the file
    // exists.
    return path;
}

// Meant for the three artist pages: any other value would read the biography answer. Album reviews
// go through AlbumReviewPageSource.
MsPageSource ArtistPageSource(MsPage page) {
    const MusicStoryAnswers& answers = MsAnswers();
    const MusicStoryAnswer& search = answers.MsSearchAnswer;
    const MusicStoryAnswer& answer = page == MsPage::News           ? answers.MsNewsAnswer
                                     : page == MsPage::Informations ? answers.MsInformationsAnswer
                                                                    : answers.MsBiographyAnswer;
    MsPageSource source;
    source.page = page;
    source.ownerId = search.SelId;
    source.itemId = answer.SelId;
    // A borrowed pointer, not a copy, so the source should be used up before the answer is filled
    // again.
    source.item = answer.SelectedItem();
    // With no artist selected the name stays empty, and headings that fall back on it are then
    // empty too.
    if (const MusicStoryItem* artist = search.SelectedItem()) source.artistName = artist->Name;
    return source;
}

// The owner is the selected album, taken from the shared answers; only the review answer comes
// from the caller.
MsPageSource AlbumReviewPageSource(const MusicStoryAnswer& reviews) {
    MsPageSource source;
    source.page = MsPage::AlbumReview;
    source.ownerId = MsAnswers().MsAlbumsAnswer.SelId;
    source.itemId = reviews.SelId;
    source.albumTitle = MsAnswers().MsAlbumsAnswer.SelName;
    source.item = reviews.SelectedItem();
    return source;
}

}  // namespace Lib_MusicStory
