// The English texts of the record manager's statuses, as the database error report shows them:
// one table row per status (or range of statuses) and the rule that turns a row into a text.
#pragma once

#include <QString>
#include <cstdint>

namespace StatusTexts {

// "Err: <status>: <text>" followed by a line feed; for the two file-name statuses the key given
// stands in parentheses after the text. A status without a row gives "Err: <status>" alone.
QString TextOf(int16_t status, const QString& key);

}  // namespace StatusTexts
