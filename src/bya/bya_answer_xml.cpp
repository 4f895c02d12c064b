// Loading and looking into the Bya answer files (bya_answer_xml.h).
#include "bya/bya_answer_xml.h"

#include <QFile>

#include "core/message_box.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "system/files.h"

namespace Lib_Bya {

// Takes an answer file to a pugixml document through three checks: File_Exist under the caller's
// label, a parse from the native path, then a root element. Only Read means doc holds something to
// walk. The path is trimmed and turned native just for the load.
AnswerFile LoadAnswer(const QString& path, const QString& label, pugi::xml_document& doc) {
    if (!Lib_Systeme::File_Exist(path, label, true)) return AnswerFile::Missing;
    const QByteArray native = QFile::encodeName(Paths::ToNative(path.trimmed()));
    const pugi::xml_parse_result result = doc.load_file(native.constData());
    if (!result || !doc.document_element()) return AnswerFile::NotXml;
    return AnswerFile::Read;
}

void ShowFileNotFound(const QString& path) {
    Lib_Public::ShowMessageBox(QStringLiteral("Fichier non trouvé:\r\n\r\n") + path,
                               MsgBox::Buttons::Ok, MsgBox::Icon::Information, Program.Caption);
}

}  // namespace Lib_Bya
