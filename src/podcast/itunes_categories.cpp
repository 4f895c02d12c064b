// (being written)
#include "podcast/itunes_categories.h"

namespace Podcast {
QString CategorieItunes2En(const QString& name) {
    return name;
}
}  // namespace Podcast
