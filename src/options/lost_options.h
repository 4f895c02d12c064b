// Options typed and lost to a stop. The close's save writes what the user changed; when a settings
// folder refuses it (a full disk, a folder made read-only), the box that says so is not shown to
// anybody once the system is stopping the program, and the loss would stay in the log alone. Its
// account is kept for the next start, beside the settings file or, where that folder takes no
// file either, in the session's runtime folder (another disk, in memory); the next start tells it
// once, as an incident and a notice, and forgets it.
#pragma once

#include <QString>
#include <QStringList>

namespace LostOptions {

// At the close: what could not be saved, reasons being each file with its reason (French, a
// line each) and settings the user changed that were lost ("file : [Section] Key, ..."), kept for
// the next start.
void KeepForNextStart(const QString& reasons, const QStringList& settings);

// At the load: what an earlier run lost is told, then forgotten.
void TellAtStart();

// The account's name beside the settings file: the file's own name and this.
inline constexpr const char* kMark = ".options-perdues";

}  // namespace LostOptions
