// Field access on record images (record_image.h): texts in Windows-1252, left-aligned, blank-filled
// and cut to their width; integers little-endian; numbers and padding as raw bytes. A field or
// element that does not lie in the layout is a program fault: it is reported and reads as empty.
#include "database/record_image.h"

#include <algorithm>

#include "core/error_reporter.h"
#include "platform/text/cp1252.h"

namespace {

const QString kLabel = QStringLiteral("RecordImage:Field");

// A layout without fields: the view handed out for a field that is not a nested record, so that
// every access through it is refused.
constexpr RecordLayout kNoLayout{"", -1, 0, 0, {}};

int ElementWidth(const FieldDef& field) {
    return field.count > 0 ? field.width / field.count : 0;
}

void Grow(QByteArray& bytes, qsizetype size) {
    if (bytes.size() < size) bytes.append(QByteArray(size - bytes.size(), '\0'));
}

void ReportBadField(const RecordLayout& layout, const FieldDef& field, int element) {
    Lib_Public::ReportError(kLabel, ErrNo::OutOfRange,
                            QStringLiteral("Field %1 (%2) element %3 outside record %4")
                                .arg(QString::fromLatin1(field.name))
                                .arg(field.offset)
                                .arg(element)
                                .arg(QString::fromLatin1(layout.typeName)));
}

// The position in the byte array of one element of a field, or -1 when the element is not part of
// the layout or does not have the width the access needs (0: any width).
qsizetype ElementPosition(const RecordLayout& layout, int base, const FieldDef& field, int element,
                          int neededWidth) {
    const int width = ElementWidth(field);
    const bool inside = field.count > 0 && element >= 0 && element < field.count &&
                        field.offset + field.width <= layout.imageLength &&
                        (neededWidth == 0 || width == neededWidth);
    if (!inside) {
        ReportBadField(layout, field, element);
        return -1;
    }
    return base + field.offset + qsizetype(element) * width;
}

// The bytes at position, zero where the array ends before them.
QByteArray Slice(const QByteArray& bytes, qsizetype position, int width) {
    return bytes.mid(position, width).leftJustified(width, '\0');
}

void Put(QByteArray& bytes, qsizetype position, const QByteArray& value) {
    Grow(bytes, position + value.size());
    bytes.replace(position, value.size(), value);
}

QByteArray LittleEndian(uint32_t value, int width) {
    QByteArray bytes(width, '\0');
    for (int i = 0; i < width; ++i) bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

uint32_t FromLittleEndian(const QByteArray& bytes) {
    uint32_t value = 0;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) value = (value << 8) | uint8_t(bytes[i]);
    return value;
}

}  // namespace

RecordImage::RecordImage(const RecordLayout& layout, QByteArray& bytes, int base)
    : layout_(&layout), bytes_(&bytes), base_(base) {
    Grow(bytes, base + layout.imageLength);
}

QString RecordImage::Text(const FieldDef& field, int element) const {
    const qsizetype position = ElementPosition(*layout_, base_, field, element, 0);
    if (position < 0) return {};
    return Cp1252::Decode(Slice(*bytes_, position, ElementWidth(field)));
}

void RecordImage::SetText(const FieldDef& field, const QString& value, int element) {
    const qsizetype position = ElementPosition(*layout_, base_, field, element, 0);
    if (position < 0) return;
    const int width = ElementWidth(field);
    Put(*bytes_, position, Cp1252::Encode(value).left(width).leftJustified(width, ' '));
}

int16_t RecordImage::Int16(const FieldDef& field, int element) const {
    const qsizetype position = ElementPosition(*layout_, base_, field, element, 2);
    if (position < 0) return 0;
    return int16_t(FromLittleEndian(Slice(*bytes_, position, 2)));
}

void RecordImage::SetInt16(const FieldDef& field, int16_t value, int element) {
    const qsizetype position = ElementPosition(*layout_, base_, field, element, 2);
    if (position < 0) return;
    Put(*bytes_, position, LittleEndian(uint16_t(value), 2));
}

int32_t RecordImage::Int32(const FieldDef& field, int element) const {
    const qsizetype position = ElementPosition(*layout_, base_, field, element, 4);
    if (position < 0) return 0;
    return int32_t(FromLittleEndian(Slice(*bytes_, position, 4)));
}

void RecordImage::SetInt32(const FieldDef& field, int32_t value, int element) {
    const qsizetype position = ElementPosition(*layout_, base_, field, element, 4);
    if (position < 0) return;
    Put(*bytes_, position, LittleEndian(uint32_t(value), 4));
}

QByteArray RecordImage::Raw(const FieldDef& field, int element) const {
    const qsizetype position = ElementPosition(*layout_, base_, field, element, 0);
    if (position < 0) return {};
    return Slice(*bytes_, position, ElementWidth(field));
}

void RecordImage::SetRaw(const FieldDef& field, const QByteArray& bytes, int element) {
    const qsizetype position = ElementPosition(*layout_, base_, field, element, 0);
    if (position < 0) return;
    const int width = ElementWidth(field);
    Put(*bytes_, position, bytes.left(width).leftJustified(width, '\0'));
}

RecordImage RecordImage::Nested(const FieldDef& field, int element) const {
    if (field.kind != FieldKind::Nested || field.nested == nullptr) {
        ReportBadField(*layout_, field, element);
        return RecordImage(kNoLayout, *bytes_, base_);
    }
    const qsizetype position =
        ElementPosition(*layout_, base_, field, element, field.nested->imageLength);
    if (position < 0) return RecordImage(kNoLayout, *bytes_, base_);
    return RecordImage(*field.nested, *bytes_, int(position));
}

void RecordImage::Clear() {
    QByteArray& bytes = *bytes_;
    // The bytes after a short image are no field's, but a cleared record has them zero too.
    const int length = std::max(layout_->imageLength, layout_->recordLength);
    Grow(bytes, base_ + length);
    bytes.replace(base_, length, QByteArray(length, '\0'));
    for (const FieldDef& field : layout_->fields) {
        if (field.kind == FieldKind::Text) {
            bytes.replace(base_ + field.offset, field.width, QByteArray(field.width, ' '));
        } else if (field.kind == FieldKind::Nested && field.nested != nullptr) {
            for (int element = 0; element < field.count; ++element) Nested(field, element).Clear();
        }
    }
}

void RecordImage::ZeroPadding() {
    for (const FieldDef& field : layout_->fields) {
        if (field.kind == FieldKind::Padding) {
            bytes_->replace(base_ + field.offset, field.width, QByteArray(field.width, '\0'));
        } else if (field.kind == FieldKind::Nested && field.nested != nullptr) {
            for (int element = 0; element < field.count; ++element) {
                Nested(field, element).ZeroPadding();
            }
        }
    }
}
