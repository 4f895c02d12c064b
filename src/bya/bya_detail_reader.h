// The reader of the Bya detail answers: the detail of a title becomes the lines of the detail
// sheet as plain data (categories of read-only lines with their ids), and the cover and news of
// the title that the detail calls for are named. Neither touches a window or the network, so the
// rules hold on files alone; bya_detail_sheet.h shows the result.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "bya/bya_answer_xml.h"

namespace Lib_Bya {

struct DetailLine {
    QString caption;
    QString value;
    int16_t id = 0;
    QString description;  // the line's help text
    bool operator==(const DetailLine&) const = default;
};

struct DetailCategory {
    QString caption;
    bool expanded = true;  // only the parution heading stays collapsed
    std::vector<DetailLine> lines;
    bool operator==(const DetailCategory&) const = default;
};

struct DetailRead {
    AnswerFile file = AnswerFile::Missing;
    std::vector<DetailCategory> sheet;  // what the sheet shows when file is Read
};

// Reads the detail answer file path (Windows form). Shows no box: the caller does, for Missing.
DetailRead ReadDetailAnswer(const QString& path);

// A work file the Bya client fetches with a "/GET" request.
struct ByaFetch {
    QString id;            // the id the request asks for ("?id=" + id)
    QString file;          // where the answer is saved, in the work folder
    bool present = false;  // the file is already there: show it, ask nothing
};

// What follows the detail of the current title: its cover and its news text, each when its id is
// not blank. Files already in the work folder are marked present; the others are to be asked for.
struct DetailFollowUp {
    std::optional<ByaFetch> cover;
    std::optional<ByaFetch> news;
};
DetailFollowUp DetailFollowUpRequests(const QString& workFolder, const QString& coverId,
                                      const QString& newsId, const QString& callerLabel);

}  // namespace Lib_Bya
