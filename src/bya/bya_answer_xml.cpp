// Loading and looking into the Bya answer files (bya_answer_xml.h).
#include "bya/bya_answer_xml.h"

#include <QFile>

#include "core/message_box.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "system/files.h"

namespace Lib_Bya {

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

QString NameOf(const pugi::xml_node& node) {
    return QString::fromUtf8(node.name());
}

QString NameOf(const pugi::xml_attribute& attribute) {
    return QString::fromUtf8(attribute.name());
}

QString ValueOf(const pugi::xml_attribute& attribute) {
    return QString::fromUtf8(attribute.value());
}

bool NameIs(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element &&
           NameOf(node).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool NameIs(const pugi::xml_attribute& attribute, const char* name) {
    return NameOf(attribute).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QString WholeText(const pugi::xml_node& node) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return QString::fromUtf8(node.value());
    std::string text;
    pugi::xml_node n = node.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != node && !n.next_sibling()) n = n.parent();
        if (n == node) break;
        n = n.next_sibling();
    }
    return QString::fromStdString(text);
}

}  // namespace Lib_Bya
