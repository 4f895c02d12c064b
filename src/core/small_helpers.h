// Small shared helpers: free file numbers traced by caller, a lower bound on a number, and showing
// the desktop's task bar and desktop again. The helpers that handle windows (top-most windows,
// the busy pointer) are the shell's (shell/window_helpers.h).
#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>

namespace Lib_Public {

// The lowest file number not in use (1 when none is open); logs "FreeFile #n |Sub: caller" when
// asked and n is above 2, a sign that files are being left open.
int16_t CheckFreeFile(const QString& callerLabel, bool logIt);

void CheckValiditeValeurMin(int32_t& value, int32_t minimum);

// The desktop's task bar and desktop are never hidden on this platform: nothing to show again.
void AfficherBarreDeTache(int show);
void AfficherBureau(int show);

}  // namespace Lib_Public

// A file opened on a file number: the number stays taken while the file is open, so that
// CheckFreeFile sees it.
class NumberedFile {
public:
    explicit NumberedFile(int16_t number);
    ~NumberedFile();
    NumberedFile(const NumberedFile&) = delete;
    NumberedFile& operator=(const NumberedFile&) = delete;
    int16_t Number() const { return number_; }
    QFile& File() { return file_; }

private:
    int16_t number_;
    QFile file_;
};
