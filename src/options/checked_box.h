// A box of the options dialog that holds a whole number within a range (a delay, a number of
// days, a port): a value out of it is refused where it is typed, with a French message, and the
// box takes back the value it held before, so that nothing out of range is ever used or stored.
// The check runs when the user leaves the box or presses Enter, and again before a save, which
// catches a value that reached the box another way. What the settings file held when the dialog
// loaded stands until the user types another: the file is not changed by a refusal.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QLineEdit;

class CheckedBox : public QObject {
public:
    struct Range {
        qint64 low;
        qint64 high;
        bool blankAllowed;
        const char* label;  // the box's label, as the page shows it ("Nombre de jours")
        const char* asked;  // what is asked for, after "Saisissez " ("un nombre entier de ...")
    };
    // The delay of the start-up entry, the days the work files are kept, and the ports.
    static const Range kStartDelay;
    static const Range kKeptDays;
    static const Range kListenPort;
    static const Range kSendPort;
    static const Range kSecondSendPort;

    // title gives the message box's title (the dialog's caption) when it is shown.
    CheckedBox(QLineEdit* box, const Range& range, std::function<QString()> title);

    static bool Accepts(const Range& range, const QString& text);
    // Whether the text, blanks around it aside, is a number as a whole ("30", "-3", "12.5"; not
    // "abc", "30 jours" or a blank).
    static bool IsNumber(const QString& text);
    // Checks the box's text now: true when it stands; false after the message, the box then
    // holding the value it held before.
    bool Check();

private:
    QPointer<QLineEdit> box_;
    const Range& range_;
    std::function<QString()> title_;
    // The value the box goes back to: the last one accepted, or the one the dialog's load put.
    QString kept_;
    bool checking_ = false;
};
