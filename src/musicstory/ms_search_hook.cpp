// The search page reading of ms_search_hook.h.
#include "musicstory/ms_search_hook.h"

namespace Lib_MusicStory {

namespace {

SearchPageReader& Reader() {
    static SearchPageReader reader;
    return reader;
}

}  // namespace

SearchPageReading ReadSearchPage(int16_t kind, const QString& path) {
    if (Reader()) return Reader()(kind, path);
    return {};
}

void SetSearchPageReader(SearchPageReader reader) {
    Reader() = std::move(reader);
}

}  // namespace Lib_MusicStory
