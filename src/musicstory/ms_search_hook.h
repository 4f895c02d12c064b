// Where the search of the Music Story bar has each answer page read: the page's cache file goes to
// the search answer reader, and the search takes back what it needs to go on (whether the read
// failed, how many items the page held, how many pages the answer has). The search answer reader
// does it unless another reader is put in its place.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace Lib_MusicStory {

struct SearchPageReading {
    bool failed = true;     // the reader's failure flag (it has shown its own message)
    int16_t itemCount = 0;  // the items read from the page
    int16_t pageCount = 0;  // the pages of the whole answer
};

// Reads the page of the given search kind from its cache file (Windows form).
SearchPageReading ReadSearchPage(int16_t kind, const QString& path);

// Another reader in place of the one in force (an empty function puts the default back);
// returns the one replaced.
using SearchPageReader = std::function<SearchPageReading(int16_t kind, const QString& path)>;
SearchPageReader SetSearchPageReader(SearchPageReader reader);

}  // namespace Lib_MusicStory
