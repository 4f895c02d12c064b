// The names the publication gives files of its own, on the emission's server or in the base's
// feeds' folder, are made from record values (ids, names, labels): each must be one file name,
// so that no value can place a file outside the folder it belongs in.
#pragma once

#include <QString>

namespace Podcast {

// Whether name is one file name: not blank, not "." or "..", no folder separator ("/" or "\\")
// and no control character.
bool IsOneFileName(const QString& name);

// The same; a name that is not one is logged, with what the file is, as the reason nothing is
// published.
bool CheckedFileName(const QString& what, const QString& name);

}  // namespace Podcast
