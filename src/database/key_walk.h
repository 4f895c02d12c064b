// The walks over the records of one file whose key lies in a range: upward (get greater or equal
// at the low key, then get next from the key found) or downward (get less or equal at the high
// key, then get previous), until the end of the file, the first key out of the range, or a read
// that fails. Keys are compared as the record manager orders the key: capitals and small letters
// alike in its case-insensitive segments, and the high key's 0xFF filler always the highest byte.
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
// The same walk from the high key down, ending at the first key before the low key. The record
// manager folds the key it is given in case-insensitive segments, its 0xFF filler to 0x9F too, so
// there the first read passes over keys whose folded bytes lie above 0x9F (accented capitals).
int WalkKeyRangeDown(const KeyRange& range, const std::function<bool(const QString& key)>& visit);

// Whether key lies beyond high in the order of key keyNo of fileNo.
bool KeyBeyond(int16_t fileNo, int16_t keyNo, const QString& key, const QString& high);
// Whether key lies before low in the order of key keyNo of fileNo.
bool KeyBefore(int16_t fileNo, int16_t keyNo, const QString& key, const QString& low);

}  // namespace Lib_Data_BTrieve
