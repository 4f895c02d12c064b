// The file-name check of one_file_name.h. A control character would let a name end a server's
// command line; "." and ".." name the folder itself and its parent, while dots inside a name
// ("Chronique..mp3") keep the file in its folder.
#include "podcast/one_file_name.h"

#include "core/blank_text.h"
#include "core/log_writer.h"

namespace Podcast {
namespace {

bool IsControl(QChar c) {
    switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: return true;
        default: return false;
    }
}

}  // namespace

bool IsOneFileName(const QString& name) {
    // A server may trim the blanks around a name, as this check does.
    const QString trimmed = BlankText::Trim(name);
    if (trimmed.isEmpty() || trimmed == u"." || trimmed == u"..") return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || IsControl(c)) return false;
    }
    return true;
}

bool CheckedFileName(const QString& what, const QString& name) {
    if (IsOneFileName(name)) return true;
    Lib_Public::TraceLog(QStringLiteral("Err: UL: Not a file name, nothing published: ") + what +
                         QStringLiteral(": ") + name);
    return false;
}

}  // namespace Podcast
