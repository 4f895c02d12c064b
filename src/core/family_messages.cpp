// The family's French user messages: the message built from the table of
// family_messages_table.cpp, completed with the caller's title and procedure, and shown.
#include "core/family_messages.h"

#include <QHash>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/family_messages_table.h"
#include "core/message_box.h"
#include "core/text_cleaning.h"
#include "platform/msgbox/msgbox.h"

namespace FamilyMessages {
namespace {

// Turns a message code into French text and shows it in an OK box. GestErrLangue hands its
// arguments to GestErr_Fra, which cleans T, gets the text from MessageText, adds the title and
// procedure, and shows the result unless silent. MessageText finds its row through FindRow, and
// the row's shape decides how T goes in. The steps share t, title and message, so their order
// matters: T is cleaned before it is inserted, and the title is settled before the box opens.
const MessageRow* FindRow(int32_t code) {
    // Built on the first call and kept; the stored pointers stay valid because kRows lives as long
    // as the program.
    static const QHash<int32_t, const MessageRow*> index = [] {
        QHash<int32_t, const MessageRow*> rows;
        for (std::size_t i = 0; i < kRowCount; ++i) rows.insert(kRows[i].code, &kRows[i]);
        return rows;
    }();
    return index.value(code, nullptr);
}

}  // namespace

QString MessageText(int32_t code, const QString& t) {
    const MessageRow* row = FindRow(code);
    // T is dropped here: code 1005 gives "Err: 1005 inconnue".
    if (row == nullptr) return QStringLiteral("Err: %1 inconnue").arg(code);
    const QString head = QString::fromUtf16(row->head);
    switch (row->shape) {
        case Shape::Fixed: return head;
        case Shape::WithT: return head + t + QString::fromUtf16(row->tail);
        case Shape::WithTTrimmedAgain:
            return head + BlankText::Trim(t) + QString::fromUtf16(row->tail);
    }
    // Each enumerator returns above, so only a shape value outside them gets here, and it gives
    // the head alone.
    return head;
}

}  // namespace FamilyMessages

namespace Lib_Public {
namespace {

const QString kLabel = QStringLiteral("Lib_Public:GestErr_Fra");

// "Source:" from the title's second character, without regard to case.
bool TitleNamesASource(const QString& title) {
    // "(Source:Stock)" matches, as its seven characters from index 1 are "Source:"; "Source:Stock"
    // yields "ource:S" and does not. A shorter title simply fails to match.
    return title.mid(1, 7).compare(QStringLiteral("Source:"), Qt::CaseInsensitive) == 0;
}

MsgBox::Icon IconOf(int32_t code) {
    switch (code) {
        case 5: return MsgBox::Icon::Information;
        case 9:
        case 1001: return MsgBox::Icon::Critical;
        default: return MsgBox::Icon::Exclamation;
    }
}

}  // namespace

void GestErr_Fra(int32_t code, QString t, QString title, bool silent, const QString& procedure) {
    EntryTraceScreen(kLabel);
    QString message;
    // Each step traps its own failure, which is reported, and the next step runs.
    TrapStep(kLabel, [&] {
        ClearChaine(t);
        t = BlankText::Trim(t);
    });
    TrapStep(kLabel, [&] { message = FamilyMessages::MessageText(code, t); });
    TrapStep(kLabel, [&] {
        if (TitleNamesASource(title)) {
            // The whole title, parentheses included, must be copied into the message before the
            // next line overwrites it.
            message = title + QStringLiteral("\r\n") + message;
            title = QStringLiteral("Erreur");
        } else if (BlankText::IsBlank(title)) {
            title = QStringLiteral("Erreur");
        }
    });
    TrapStep(kLabel, [&] {
        if (!BlankText::IsBlank(procedure)) {
            message += QStringLiteral("\n(Sub: ") + procedure + u')';
        }
    });
    // Leaving only now means a silent call still runs the text steps, and their failures are still
    // reported.
    if (silent) return;
    TrapStep(kLabel, [&] {
        // Code 5 ignores the title settled above, though a "Source:" title has still gone into its
        // message.
        const QString boxTitle =
            code == 5 ? QString::fromUtf16(FamilyMessages::kCompanyName) : BlankText::Trim(title);
        ShowMessageBox(BlankText::Trim(message), MsgBox::Buttons::Ok, IconOf(code), boxTitle);
    });
}

}  // namespace Lib_Public

// GestErr_Fra takes t and title by value and rewrites its copies, so the caller's strings stay as
// they were.
void GestErrLangue(int32_t code, const QString& t, const QString& title, bool silent,
                   const QString& procedure) {
    Lib_Public::GestErr_Fra(code, t, title, silent, procedure);
}
