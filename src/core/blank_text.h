// Blank handling as the suite's texts know it: only the space character is a blank. Tabs and line
// breaks are characters like any other (QString::trimmed would remove them too).
#pragma once

#include <QString>

namespace BlankText {

inline QString TrimLeft(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    return s.mid(i);
}

inline QString TrimRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.left(n);
}

inline QString Trim(const QString& s) {
    return TrimLeft(TrimRight(s));
}

// Empty or made of blanks only.
inline bool IsBlank(const QString& s) {
    for (QChar c : s) {
        if (c != u' ') return false;
    }
    return true;
}

}  // namespace BlankText
