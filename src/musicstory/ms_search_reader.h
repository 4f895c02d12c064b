// The reader of the search answer pages: artists (kind 0) or titles (kind 1) found, or the count
// alone for an artist-and-title search (kind 2), into MsAnswers.MsSearchAnswer.
#pragma once

#include <QString>
#include <cstdint>

#include "musicstory/ms_cache_names.h"

namespace Lib_MusicStory {

// Reads one search answer page (see ReadAnswer for errOut). A web page in place of the answer
// fails without a message, and an error answer's text has no prefix.
void LectureFichierXMLRequete_00_Main(int16_t kind, const QString& path, bool& errOut);

}  // namespace Lib_MusicStory
