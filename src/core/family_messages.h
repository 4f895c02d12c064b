// The family's numbered French user messages: a code, the caller's text T, a title
// and the caller's procedure become one message, shown in a message box with an OK button.
// Nothing here writes to the log.
#pragma once

#include <QString>
#include <cstdint>

namespace FamilyMessages {

// The company name of the program's version information, which titles the box of code 5. The
// program carries no Windows version resource: this constant is that name, and the only place
// where it is written.
inline constexpr char16_t kCompanyName[] = u"Ondivox";

// The message of code for the cleaned and trimmed T, as the table gives it (no title, no
// procedure); an unknown code gives "Err: <code> inconnue".
QString MessageText(int32_t code, const QString& t);

}  // namespace FamilyMessages

namespace Lib_Public {

// Builds the message of code (French table) with T, the title and the procedure text, and unless
// silent shows it: information icon and the company name as title for code 5, critical stop for
// 9 and 1001, exclamation for every other code. A title holding "Source:" from its second
// character ("(Source:Label)") moves in front of the message and the box is titled "Erreur"; a
// blank title becomes "Erreur". A procedure text that is not blank adds a line "(Sub: ...)".
void GestErr_Fra(int32_t code, QString t, QString title, bool silent, const QString& procedure);

}  // namespace Lib_Public

// The language entry point: French is the only language; the arguments go on unchanged.
void GestErrLangue(int32_t code, const QString& t, const QString& title, bool silent,
                   const QString& procedure);
