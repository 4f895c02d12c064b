// Provisional: plain text only, until the reader lands.
#include "rtf_reader.h"

#include <QTextDocument>

namespace Rtf {

void Read(const QByteArray& rtf, QTextDocument* doc) { doc->setPlainText(QString::fromLatin1(rtf)); }

}  // namespace Rtf
