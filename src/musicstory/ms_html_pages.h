// The small HTML pages of the Music Story detail panes (biography, news item, information item,
// album review): the page built in memory from an answer item and its file in the Music Story
// work folder (ms_html_pane.h shows it and copies it into the station data folder). Answer text is
// escaped; only a few harmless tags of the linked content are kept, and links are http/https only.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct MusicStoryAnswer;
struct MusicStoryItem;

namespace Lib_MusicStory {

enum class MsPage { Biography, News, Informations, AlbumReview };

// What a page shows. ownerId is the artist's id (the album's for a review), itemId the shown
// item's; item is null when the selection lies outside the answer, and then every line that
// would read it is left out.
struct MsPageSource {
    MsPage page = MsPage::Biography;
    QString ownerId;
    QString itemId;
    const MusicStoryItem* item = nullptr;
    QString artistName;  // the selected artist's name
    QString albumTitle;  // the selected album's title
};

// The page's file name ("MS_01_Bio_1_2.html", ...); empty when an id is not 1 to 64 letters,
// digits, "_" or "-", since ids come from the service and name a file.
QString MsPageFileName(MsPage page, const QString& ownerId, const QString& itemId);

// The error label of the page's writer.
QString MsPageLabel(MsPage page);

// The whole page, line by line: the common head, the heading, "<br></br>", the body, the
// labelled lines of all pages but the biography, "</body>" and "</html>".
QStringList MsPageLines(const MsPageSource& source);

// Text escaped for an HTML text node or a quoted attribute value.
QString EscapeHtml(const QString& text);
// Linked content with its markup reduced to p, br, i, b, em, strong and a (http/https href
// only); every other tag is dropped, its text kept, and the rest escaped.
QString AllowedMarkup(const QString& linkedContent);

// The page's file bytes: ISO-8859-1, characters beyond it as "&#N;", each line ended by CR LF
// (line breaks inside a line become blanks, control characters are left out).
QByteArray MsPageBytes(const QStringList& lines);

// Writes the page into workFolder (Windows form, with or without its final "\") when it is not
// there yet or regenerate is set, put in place only once written whole. Returns the page's path
// to show; empty when it has no path (an id that cannot name a file, no work folder), which is
// reported under the writer's label.
QString WriteMsPage(const MsPageSource& source, const QString& workFolder, bool regenerate);

// The sources of the selected items of the artist's records (MsAnswers) and of an album review
// answer.
MsPageSource ArtistPageSource(MsPage page);
MsPageSource AlbumReviewPageSource(const MusicStoryAnswer& reviews);

}  // namespace Lib_MusicStory
