// The text tags of an ASF (Windows Media Audio) file: the title and author of its content
// description and every extended content descriptor whose value is text. Read only.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class Cls_WMATag {
public:
    // The value of the tag of that name (compared without case; of several, the last one read);
    // empty when there is none.
    QString TagByDescriptor(const QString& name) const;
    // The names of the tags, in reading order.
    QStringList TagDescriptors() const;
    int16_t TagCount() const;

    QString Filename() const;
    void SetFilename(const QString& file);  // Windows form

    // Reads the tags of the file; true when its header was found and walked to its end.
    bool ReadWMATags();

private:
    QString fileName_;
    int16_t tagCount_ = 0;
    QStringList tags_;  // name, a NUL character, value
};
