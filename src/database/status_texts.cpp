// The status text table of status_texts.h. The texts are the record manager's published wording,
// shortened; they reach the user in the database error report's box.
#include "database/status_texts.h"

#include <array>

namespace StatusTexts {

namespace {

struct StatusRow {
    int16_t first;
    int16_t last;
    const char16_t* text;
    bool showsKey;  // the key (a file name for the file statuses) follows in parentheses
};

constexpr std::array kStatusRows{
    StatusRow{1, 1, u"The operation parameter is invalid", false},
    StatusRow{2, 2, u"The application encountered an I/O error", false},
    StatusRow{3, 3, u"The file is not open", false},
    StatusRow{4, 4, u"The application cannot find the key value", false},
    StatusRow{5, 5, u"The record has a key field containing a duplicate key value", false},
    StatusRow{6, 6, u"The key number parameter is invalid", false},
    StatusRow{7, 7, u"The key number has changed", false},
    StatusRow{8, 8, u"The current positioning is invalid", false},
    StatusRow{11, 11, u"The specified filename is invalid (", true},
    StatusRow{12, 12, u"The MicroKernel cannot find the specified file (", true},
    StatusRow{18, 18, u"The disk is full", false},
    StatusRow{19, 19, u"The application encountered an unrecoverable error", false},
    StatusRow{30, 30, u"The file specified is not a MicroKernel file", false},
    StatusRow{46, 46, u"Access to the requested file is denied (File locked ?)", false},
    StatusRow{161, 161, u"The maximum number of user count licenses has been reached", false},
    StatusRow{2007, 2007, u"A pointer parameter is invalid", false},
    // Only the upper part of the network range has a text of its own; the report treats the
    // whole range 3000-3132 as a network failure all the same.
    StatusRow{3103, 3132, u"Network error", false},
};

}  // namespace

QString TextOf(int16_t status, const QString& key) {
    QString text = QStringLiteral("Err: ") + QString::number(status);
    for (const StatusRow& row : kStatusRows) {
        if (status < row.first || status > row.last) continue;
        text += QStringLiteral(": ") + QString::fromUtf16(row.text);
        if (row.showsKey) text += key + u')';
        break;
    }
    return text + u'\n';
}

}  // namespace StatusTexts
