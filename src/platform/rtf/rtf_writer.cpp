// Provisional: plain text only, until the writer lands.
#include "rtf_writer.h"

#include <QTextDocument>

namespace Rtf {

QByteArray Write(const QTextDocument& doc) { return doc.toPlainText().toLatin1(); }

}  // namespace Rtf
