// Windows-form paths of the suite ("C:\KX_Sons\", "\\SERVER\Sons\") mapped onto this computer's
// file system, the way a Windows compatibility layer does it:
//   drive X:          -> <KX7_ROOT>/x        (a folder or a symbolic link; C: is created on first
//   use) Z:                -> /                   (unless <KX7_ROOT>/z exists)
//   \\host\share\...  -> <KX7_ROOT>/unc/host/share/...
// KX7_ROOT comes from the environment, default $HOME/.local/share/kx7. Existing names are matched
// without case; names that do not exist yet are kept as given.
#pragma once

#include <QString>

#include "platform/paths/file_stamp.h"

namespace Paths {

// What the mapping learnt of the native path it gave, for a caller that would stat it next.
struct MappedState {
    enum class Kind {
        Unknown,  // not looked at (a wildcard, a folder that cannot be listed, ...)
        Stamped,  // there: stamp is the stat the mapping made of it (a file, or a folder)
        Missing,  // not there: neither as given nor under another case
    };
    Kind kind = Kind::Unknown;
    FileStamp stamp;
};

// The root folder of the mapped drives and shares (native, no trailing slash).
QString Root();
// Forget the cached root, so that a changed KX7_ROOT takes effect, with the paths parsed on it
// and the folder listings kept for names matched without case (tests).
void ResetRoot();

// Windows form -> native path. A relative path stays relative (to the current folder); a path
// beginning with a single backslash is taken on drive C:. A trailing backslash becomes a
// trailing slash. Wildcards are passed through unchanged.
// When state is given, it tells what the mapping found of the path.
QString ToNative(const QString& windowsPath, MappedState* state = nullptr);

// What ToNative opens for a Windows path, told from its text alone, without the file system: two
// paths that it takes to one file or folder have the same key, names compared without case as it
// matches them (drive letters, separators "\\" and "/", empty and "." components, ".." resolved as
// it resolves them). A native path is its own key.
QString SameFileKey(const QString& windowsPath);

// Native path -> Windows form, for paths coming back from file dialogs. A path under a drive
// folder or a share of the root maps back to it; any other absolute path maps onto Z: (empty
// when Z: is itself mapped to a folder of the root and the path lies outside it).
QString ToWindows(const QString& nativePath);

// True for a Windows path that names a drive root or a share ("C:\", "\\host\share\"),
// which a program can use but never create.
bool IsVolumeRoot(const QString& windowsPath);

}  // namespace Paths
