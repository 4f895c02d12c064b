// The iTunes directory's English name of a French category name of an emission.
#pragma once

#include <QString>

namespace Podcast {

// The English text of the first table entry whose French name equals name exactly (case, accents
// and blanks count), or name unchanged. English texts with an ampersand hold it as "&amp;".
QString CategorieItunes2En(const QString& name);

}  // namespace Podcast
