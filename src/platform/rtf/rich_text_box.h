// The rich-text box of the windows: a QTextEdit whose whole text is read and given back as RTF
// through our reader and writer.
#pragma once

#include <QByteArray>
#include <QTextEdit>

#include "platform/rtf/rtf_reader.h"

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // The box's text as RTF.
    QByteArray TextRTF() const;
    // Replaces the box's text with the rich text given (plain text when it is not RTF), read to
    // the extent given.
    void SetTextRTF(const QByteArray& rtf, Rtf::Extent extent = Rtf::Extent::Whole);
};
