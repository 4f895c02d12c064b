// Small shared helpers: free file numbers traced by caller, a lower bound on a number, the busy
// mouse pointer, windows kept above all others (and stepped back while the program shows a
// dialog box of its own), and showing the desktop's task bar and desktop again.
#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>

class QWidget;

namespace Lib_Public {

// The lowest file number not in use (1 when none is open); logs "FreeFile #n |Sub: caller" when
// asked and n is above 2, a sign that files are being left open.
int16_t CheckFreeFile(const QString& callerLabel, bool logIt);

void CheckValiditeValeurMin(int32_t& value, int32_t minimum);

// onTop -1: above all windows (tag "1"); 0: back to the normal order (tag "0"); else nothing.
void AfficherAuDessus(QWidget* window, int onTop);
void SablierOn(QWidget* window);
void SablierOff(QWidget* window);
// The desktop's task bar and desktop are never hidden on this platform: nothing to show again.
void AfficherBarreDeTache(int show);
void AfficherBureau(int show);
// before -1: step the program's top-most windows back before a dialog box; else raise them again.
void AfficherMessageBoxOuInputBox(int before);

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
