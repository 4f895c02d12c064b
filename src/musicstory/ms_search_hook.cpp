// The search page reading of ms_search_hook.h.
#include "musicstory/ms_search_hook.h"

#include <utility>

#include "musicstory/ms_answer.h"
#include "musicstory/ms_search_reader.h"
#include "state/fresh_run.h"

namespace Lib_MusicStory {

namespace {

// Built on first use and returned by reference, so the fresh run and SetSearchPageReader change
// the same reader that ReadSearchPage tests.
SearchPageReader& Reader() {
    static SearchPageReader reader;
    return reader;
}

const FreshRun::Registration kFreshRun([] { Reader() = nullptr; });

}  // namespace

SearchPageReading ReadSearchPage(int16_t kind, const QString& path) {
    if (Reader()) return Reader()(kind, path);
    SearchPageReading reading;
    bool failed = false;
    LectureFichierXMLRequete_00_Main(kind, path, failed);
    // The read leaves its counts in this shared record, so they are copied out after it, even when
    // it failed.
    const MusicStoryAnswer& answer = MsAnswers().MsSearchAnswer;
    reading.failed = failed;
    reading.itemCount = answer.NbItems;
    reading.pageCount = answer.PageCount;
    return reading;
}

SearchPageReader SetSearchPageReader(SearchPageReader reader) {
    // An empty function returned means the default was in force; passing the result back restores
    // it.
    return std::exchange(Reader(), std::move(reader));
}

}  // namespace Lib_MusicStory
