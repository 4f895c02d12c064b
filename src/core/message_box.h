// The program's message boxes above the platform layer: each box's text also goes to the log, so
// that what a user was told (or what an unattended run answered unseen) can be read afterwards.
// Code above the services shows its boxes through here rather than through MsgBox directly.
#pragma once

#include <QString>
#include <optional>

#include "platform/msgbox/msgbox.h"

namespace Lib_Public {

// Whether the box's text goes to the log: NotLogged is for a caller that has just logged the
// same words itself.
enum class BoxLog { Logged, NotLogged };

// Logs the box (see BoxLogLine), shows it through the message-box wrapper (byStop as there), and
// logs the answer it got: "Box answered Yes: " and the box's text as its own line has it.
MsgBox::Answer ShowMessageBox(const QString& text, MsgBox::Buttons buttons, MsgBox::Icon icon,
                              const QString& title, BoxLog log = BoxLog::Logged,
                              std::optional<MsgBox::Answer> byStop = std::nullopt);

// The log line of a box: "Box: " and its text on one line (line breaks as " | ", other control
// characters as blanks), cut to MaxBoxLogChars with "..." after it.
inline constexpr qsizetype MaxBoxLogChars = 400;
QString BoxLogLine(const QString& text);

// The log line of what a stop did with a box or a dialog (the message-box layer's stop reporter):
// "Box closed by the stop, answer Abort: " and the box's text, "Box not shown, the program is
// stopping, answer Yes: ", and the same with "Dialog" and the dialog's title. A line that repeats
// the last one within a few seconds is not written again.
void LogStoppedBox(const MsgBox::StopReport& report);

}  // namespace Lib_Public
