// The please-wait window "Patientez S.V.P.": a borderless banner at the top of the screen with a
// line of text that long work writes its current step into.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Main {

// show -1 shows the window, any other value hides it; caller: the caller's label, for the log.
void AfficherFrmMsg(int16_t show, const QString& caller);
// Writes the step text under the title and lets it paint.
void SetFrmMsgText(const QString& text);

}  // namespace Lib_Main
