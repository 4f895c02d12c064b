// The checked boxes of checked_box.h.
#include "options/checked_box.h"

#include <QLineEdit>
#include <utility>

#include "core/log_writer.h"
#include "core/message_box.h"
#include "state/settings_state.h"

// Both bounds are accepted values. The last text repeats them for the user, so a change of a bound
// needs the same change in the text.
const CheckedBox::Range CheckedBox::kStartDelay{
    1000, 120000, false, "Tempo.", "un nombre entier de millisecondes de 1000 à 120000"};
// A blank is refused here, unlike in the port boxes below.
const CheckedBox::Range CheckedBox::kKeptDays{10, 9999, false, "Nombre de jours",
                                              "un nombre entier de jours de 10 à 9999"};
// With blankAllowed true an empty box is accepted, although no number can be read from it.
const CheckedBox::Range CheckedBox::kListenPort{1, 65535, true, "Port",
                                                "un numéro de port de 1 à 65535"};
// The same bounds as kListenPort; the label differs, so that the message names the right box.
const CheckedBox::Range CheckedBox::kSendPort{1, 65535, true, "Port 1",
                                              "un numéro de port de 1 à 65535"};
// The low bound is 0 rather than 1, so both "0" and an empty box are accepted.
const CheckedBox::Range CheckedBox::kSecondSendPort{
    0, 65535, true, "Port 2", "un numéro de port de 1 à 65535, ou 0 s'il n'y a pas de second port"};

// The box becomes the parent, so it deletes this object with itself; it must not be null, since
// its text is read here. The range is held by reference and must outlive the object, as the static
// ranges do. The starting text is kept without a check.
CheckedBox::CheckedBox(QLineEdit* box, const Range& range, std::function<QString()> title)
    : QObject(box), box_(box), range_(range), title_(std::move(title)), kept_(box->text()) {
    // What the load puts into the box is what the file holds: the box goes back to it.
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The signal also comes at each typed character. Without the test on SetupLoading, a
        // half-typed value would become the one to go back to.
        if (Settings.SetupLoading) kept_ = text;
    });
    // The answer is not needed here: on a refusal Check has already put the box back and told the
    // user.
    connect(box, &QLineEdit::editingFinished, this, [this] { Check(); });
}

// The blanks around the text are dropped for the test only; Check keeps the text as typed. For a
// port " 8080 " is accepted, while "65536" is a number but above the range.
bool CheckedBox::Accepts(const Range& range, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return range.blankAllowed;
    bool isNumber = false;
    const qint64 value = t.toLongLong(&isNumber);
    // isNumber must be tested as well as the bounds: a text that cannot be read, such as "abc",
    // "12.5" or a number too long for 64 bits, gives the value 0, which lies within
    // kSecondSendPort.
    return isNumber && value >= range.low && value <= range.high;
}

// Wider than Accepts: no range applies, and fractions and exponents such as "1e3" count as
// numbers.
bool CheckedBox::IsNumber(const QString& text) {
    bool isNumber = false;
    text.trimmed().toDouble(&isNumber);
    return isNumber;
}

// Either the text becomes the new kept_, or kept_ goes back into the box and the user is told. The
// true or false answer lets a caller stop on a refusal.
bool CheckedBox::Check() {
    // The guarded pointer is null once the box is destroyed, and there is then nothing to refuse.
    // A call made while the message is open also answers true, without looking at the text.
    if (box_ == nullptr || checking_) return true;
    const QString text = box_->text();
    // The kept text passes without the range test, so a loaded value out of range stands until it
    // is edited. With "5" loaded as the number of days, leaving the box is accepted; typing "7" is
    // refused and brings "5" back.
    if (text == kept_ || Accepts(range_, text)) {
        kept_ = text;
        return true;
    }
    // The message's own loop may take the focus from the box: no second check meanwhile.
    checking_ = true;
    // Put back before the message opens, so the box already holds the kept value while the user
    // reads. The refused text lives on in the local copy, which the trace and the message use.
    box_->setText(kept_);
    const QString label = QString::fromUtf8(range_.label);
    Lib_Public::TraceLog(QStringLiteral("Options: ") + box_->objectName() + QStringLiteral(": \"") +
                         text + QStringLiteral("\" refused, \"") + kept_ +
                         QStringLiteral("\" kept"));
    // The title function is called only if one was given, because calling an empty std::function
    // throws.
    Lib_Public::ShowMessageBox(label + QStringLiteral(" : la valeur « ") + text +
                                   QStringLiteral(" » est refusée.\r\n\r\nSaisissez ") +
                                   QString::fromUtf8(range_.asked) +
                                   QStringLiteral(".\r\n\r\nLa valeur précédente, « ") + kept_ +
                                   QStringLiteral(" », est gardée."),
                               MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation,
                               title_ ? title_() : QString(), Lib_Public::BoxLog::NotLogged);
    // Lowered only once the message is closed, so the whole time it is open is covered.
    checking_ = false;
    return false;
}
