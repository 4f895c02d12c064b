// The placeholders of a podcast file name or link: groups between "<" and ">" in the file-name
// part, replaced by the date and time, the emission's and the article's ids and labels, or the
// zone number.
#pragma once

#include <QString>
#include <cstdint>

namespace Podcast {

// text with the placeholder groups of its file name expanded; the folder and the extension are
// kept as written, and PathParts holds the split of text afterwards. Ids and labels have their
// folder separators and ".." removed, and text inserted by a group is not expanded again.
QString ReplaceBalisePodcast(const QString& text, const QString& emissionId,
                             const QString& emissionLabel, const QString& articleId,
                             const QString& articleLabel, int16_t zone);

}  // namespace Podcast
