// The walk over the records of one file whose key lies in a range, in key order: get greater or
// equal at the low key, then get next from the key found, until the end of the file, the first key
// beyond the high key, or a read that fails. Keys are compared as the record manager orders the
// key: capitals and small letters alike in its case-insensitive segments, and the high key's 0xFF
// filler always the highest byte.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace Lib_Data_BTrieve {

struct KeyRange {
    int16_t base = 0;
    int16_t station = 1;
    int16_t fileNo = 0;
    int16_t keyNo = 0;
    QString low;
    QString high;
    QString label;  // the caller's, for the database call and the report of a failed read
};

// Calls visit for every record of the range, with the record in the file's record buffer and the
// key found; visit returns false to end the walk. A read that fails other than by the end of the
// file ends the walk and is reported once. Returns the number of records visited.
int WalkKeyRange(const KeyRange& range, const std::function<bool(const QString& key)>& visit);

// Whether key lies beyond high in the order of key keyNo of fileNo.
bool KeyBeyond(int16_t fileNo, int16_t keyNo, const QString& key, const QString& high);

}  // namespace Lib_Data_BTrieve
