// Record images: every station-database record is a fixed byte image (the suite's shared file
// format). A record type is described once, as a table of its fields (offset, width, kind,
// element count), and read and written through RecordImage, which converts texts to and from
// Windows-1252 (left-aligned, blank-filled, cut to width) and integers to and from little-endian.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

enum class FieldKind : uint8_t {
    Text,     // width bytes of Windows-1252 text, blank-filled
    Int16,    // signed, little-endian
    Int32,    // signed, little-endian
    Number4,  // a 4-byte number carried unchanged
    Number8,  // an 8-byte number carried unchanged
    Nested,   // count records of the nested layout
    Padding,  // written as zero bytes, never read
};

struct RecordLayout;

// One field; an array field has count elements of width / count bytes each.
struct FieldDef {
    const char* name;
    uint16_t offset;
    uint16_t width;
    FieldKind kind;
    uint16_t count = 1;
    const RecordLayout* nested = nullptr;  // for FieldKind::Nested
};

// A record type: its file (-1 for a nested layout), the file's record length, the image length
// and the fields in offset order.
struct RecordLayout {
    const char* typeName;
    int16_t fileNo;
    uint16_t recordLength;
    uint16_t imageLength;
    std::span<const FieldDef> fields;
};

// A view of one record image (or of a nested record inside one) over a byte array that the view
// does not own; the array is grown to the layout's image length when needed.
class RecordImage {
public:
    RecordImage(const RecordLayout& layout, QByteArray& bytes, int base = 0);

    QString Text(const FieldDef& field, int element = 0) const;
    void SetText(const FieldDef& field, const QString& value, int element = 0);
    int16_t Int16(const FieldDef& field, int element = 0) const;
    void SetInt16(const FieldDef& field, int16_t value, int element = 0);
    int32_t Int32(const FieldDef& field, int element = 0) const;
    void SetInt32(const FieldDef& field, int32_t value, int element = 0);
    // The raw bytes of an element (numbers carried unchanged), and their replacement.
    QByteArray Raw(const FieldDef& field, int element = 0) const;
    void SetRaw(const FieldDef& field, const QByteArray& bytes, int element = 0);
    // The view of element i of a nested-record field.
    RecordImage Nested(const FieldDef& field, int element) const;

    // A record with every text blank, every number zero and every padding byte zero.
    void Clear();
    // Every padding byte zero, nested records' too; the fields keep their values.
    void ZeroPadding();

    const RecordLayout& Layout() const { return *layout_; }

private:
    const RecordLayout* layout_;
    QByteArray* bytes_;
    int base_;
};

// The layout of a file's record type, or null for a file without one.
const RecordLayout* LayoutOfFile(int16_t fileNo);
// The length of a file's record buffer: the longer of its record length and its image length.
int32_t RecordBufferLength(int16_t fileNo);
