// The parts of a file name the publication names its remote files from.
#pragma once

#include <QString>

#include "core/text_cleaning.h"
#include "state/program_state.h"

namespace Podcast {

// The name of path without folder and extension.
inline QString NamePart(const QString& path) {
    Lib_Public::EclateRepFicExt(path);
    return Program.PathParts.Fic;
}

// The extension of path with its dot; empty when it has none.
inline QString ExtensionOf(const QString& path) {
    Lib_Public::EclateRepFicExt(path);
    return Program.PathParts.Ext;
}

}  // namespace Podcast
