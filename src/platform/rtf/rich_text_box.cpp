// The rich-text box: its document is filled and read through our RTF reader and writer. Pasted
// text comes in as plain text, so the box never holds what the writer could not say.
#include "platform/rtf/rich_text_box.h"

#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
}

QByteArray RichTextBox::TextRTF() const {
    return Rtf::Write(*document());
}

void RichTextBox::SetTextRTF(const QByteArray& rtf, Rtf::Extent extent) {
    Rtf::Read(rtf, document(), extent);
}
