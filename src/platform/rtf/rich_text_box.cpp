#include "rich_text_box.h"

#include "rtf_reader.h"
#include "rtf_writer.h"

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) { setAcceptRichText(false); }

QByteArray RichTextBox::TextRTF() const { return Rtf::Write(*document()); }

void RichTextBox::SetTextRTF(const QByteArray& rtf) { Rtf::Read(rtf, document()); }
