// The text tags of an ASF file, read from its header object only, field by field at the file
// position, so the sound data is never read. A damaged header can announce any size or count: the
// walk never leaves the header nor the file, and stops where the header stops making sense.
#include "sound/wma_tag.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "core/error_reporter.h"
#include "platform/paths/path_mapper.h"
#include "system/ticks.h"

namespace {

const QString kTagByDescriptorLabel = QStringLiteral("Cls_WMATag:TagByDescriptor");
const QString kTagDescriptorsLabel = QStringLiteral("Cls_WMATag:TagDescriptors");
const QString kTagCountLabel = QStringLiteral("Cls_WMATag:TagCount");
const QString kFilenameLabel = QStringLiteral("Cls_WMATag:Filename");
const QString kReadLabel = QStringLiteral("Cls_WMATag:ReadWMATags");
const QString kUnicodeStrLabel = QStringLiteral("Cls_WMATag:UnicodeStr");
const QString kGuidLabel = QStringLiteral("Cls_WMATag:ByteArrayToGUID");

// The objects the reader knows, by their identifier in registry form.
const QString kHeaderObject = QStringLiteral("75B22630-668E-11CF-A6D9-00AA0062CE6C");
const QString kContentDescriptionObject = QStringLiteral("75B22633-668E-11CF-A6D9-00AA0062CE6C");
const QString kExtendedContentObject = QStringLiteral("D2D0A440-E307-11D2-97F0-00A0C95EA850");

// The names under which the content description's strings are kept.
const QString kTitleTag = QStringLiteral("WM/Title");
const QString kAuthorTag = QStringLiteral("WM/Artist");

constexpr qint64 kGuidBytes = 16;
// Identifier, object size, object count, two reserved bytes.
constexpr qint64 kHeaderRecord = 30;
// Identifier, object size, five string lengths (those of a content description).
constexpr qint64 kObjectRecord = 34;
// Identifier, object size, descriptor count.
constexpr qint64 kExtendedRecord = 26;
constexpr qint64 kObjectSizeAt = 16;
constexpr qint64 kObjectCountAt = 24;
constexpr qint64 kTitleLengthAt = 24;
constexpr qint64 kAuthorLengthAt = 26;
constexpr qint64 kDescriptorCountAt = 24;
// The header object starts at one of the offsets 0 to 1999.
constexpr qint64 kHeaderSearchEnd = 2000;
constexpr uint16_t kTextValue = 0;

// The bytes of an identifier in the order of its registry form; -1 stands for a "-".
constexpr std::array<int, 20> kGuidTextOrder = {3,  2, 1, 0,  -1, 5,  4,  -1, 7,  6,
                                                -1, 8, 9, -1, 10, 11, 12, 13, 14, 15};
constexpr char kHexDigits[] = "0123456789ABCDEF";

using TagSink = std::function<void(const QString& name, const QString& value)>;

// A fixed-length record of the header (an object's record, a descriptor's length fields), read
// whole before any of its numbers: its numbers are read at offsets that the compiler checks
// against its length, so no value a file holds can lead a read out of it.
template <size_t N>
using Record = std::array<char, N>;

template <class T, size_t At, size_t N>
T NumberAt(const Record<N>& record) {
    static_assert(At + sizeof(T) <= N, "the number lies outside its record");
    return qFromLittleEndian<T>(record.data() + At);
}

// A string field of n bytes: its first n - 2 bytes as UTF-16, low byte first, without the
// terminating zero character. The character count is (n - 2) / 2 rounded half to even, which
// never needs a byte beyond the n - 1 first ones; a field of 0 or 1 byte gives an empty text.
QString UnicodeStr(const QByteArray& bytes) {
    Lib_Public::EntryTraceScreen(kUnicodeStrLabel);
    QString text;
    Lib_Public::TrapStep(kUnicodeStrLabel, [&] {
        const qint64 n = bytes.size();
        qint64 characters = 0;
        if (n % 2 == 0) {
            characters = n >= 2 ? (n - 2) / 2 : 0;
        } else {
            const qint64 half = (n - 1) / 2;  // (n - 2) / 2 lies between half - 1 and half
            characters = half % 2 == 0 ? half : half - 1;
        }
        text.reserve(characters);
        const char* data = bytes.constData();
        for (qint64 k = 0; k < characters; ++k) {
            text.append(QChar(qFromLittleEndian<quint16>(data + 2 * k)));
        }
    });
    return text;
}

// Sixteen bytes as an identifier in registry form; any other length gives an empty text.
QString ByteArrayToGUID(const QByteArray& bytes) {
    Lib_Public::EntryTraceScreen(kGuidLabel);
    if (bytes.size() != kGuidBytes) return QString();
    QString text;
    text.reserve(36);
    for (int index : kGuidTextOrder) {
        if (index < 0) {
            text.append(u'-');
        } else {
            const auto byte = uint8_t(bytes[index]);
            text.append(QLatin1Char(kHexDigits[byte >> 4]));
            text.append(QLatin1Char(kHexDigits[byte & 0x0F]));
        }
    }
    return text;
}

// Reads length bytes at pos when they all lie before end; false when they do not or the file
// gives fewer.
bool ReadAt(QFile& file, qint64 pos, qint64 length, qint64 end, QByteArray& bytes) {
    if (pos < 0 || length < 0 || pos + length > end) return false;
    if (length == 0) {
        bytes.clear();
        return true;
    }
    if (!file.seek(pos)) return false;
    bytes = file.read(length);
    return bytes.size() == length;
}

// The record at pos, when it lies whole before end and the file gives all of it.
template <size_t N>
bool ReadRecordAt(QFile& file, qint64 pos, qint64 end, Record<N>& record) {
    constexpr auto length = qint64(N);
    if (pos < 0 || pos + length > end || !file.seek(pos)) return false;
    return file.read(record.data(), length) == length;
}

// The title and author strings, which follow the object record. False when they run past the
// object; a string read before that is kept.
bool ReadContentDescription(QFile& file, qint64 start, qint64 end,
                            const Record<kObjectRecord>& record, const TagSink& addTag) {
    const uint16_t titleLength = NumberAt<quint16, kTitleLengthAt>(record);
    const uint16_t authorLength = NumberAt<quint16, kAuthorLengthAt>(record);
    qint64 pos = start + kObjectRecord;
    QByteArray bytes;
    if (titleLength != 0) {
        if (!ReadAt(file, pos, titleLength, end, bytes)) return false;
        addTag(kTitleTag, UnicodeStr(bytes));
    }
    pos += titleLength;
    if (authorLength != 0) {
        if (!ReadAt(file, pos, authorLength, end, bytes)) return false;
        addTag(kAuthorTag, UnicodeStr(bytes));
    }
    return true;
}

// The descriptors after the extended record; a value that is not text is skipped unread. False
// when a descriptor runs past the object; the descriptors before it are kept.
bool ReadExtendedContent(QFile& file, qint64 start, qint64 end, const TagSink& addTag) {
    Record<kExtendedRecord> record;
    if (!ReadRecordAt(file, start, end, record)) return false;
    const uint16_t descriptorCount = NumberAt<quint16, kDescriptorCountAt>(record);
    qint64 pos = start + kExtendedRecord;
    Record<2> nameField;
    Record<4> valueFields;  // type, length
    QByteArray name;
    for (uint32_t i = 0; i < descriptorCount; ++i) {
        if (!ReadRecordAt(file, pos, end, nameField)) return false;
        const uint16_t nameLength = NumberAt<quint16, 0>(nameField);
        pos += 2;
        if (!ReadAt(file, pos, nameLength, end, name)) return false;
        pos += nameLength;
        if (!ReadRecordAt(file, pos, end, valueFields)) return false;
        const uint16_t valueType = NumberAt<quint16, 0>(valueFields);
        const uint16_t valueLength = NumberAt<quint16, 2>(valueFields);
        pos += 4;
        if (valueType == kTextValue) {
            QByteArray value;
            if (!ReadAt(file, pos, valueLength, end, value)) return false;
            addTag(UnicodeStr(name), UnicodeStr(value));
        } else if (pos + valueLength > end) {
            return false;
        }
        pos += valueLength;
    }
    return true;
}

// The first offset below 2000 where the header record starts; -1 when there is none. The
// records overlap, so the bytes they can cover are read once.
qint64 FindHeader(QFile& file, Record<kHeaderRecord>& headerRecord) {
    const QByteArray head = file.read(kHeaderSearchEnd - 1 + kHeaderRecord);
    for (qint64 offset = 0; offset < kHeaderSearchEnd && offset + kHeaderRecord <= head.size();
         ++offset) {
        if (ByteArrayToGUID(head.mid(offset, kGuidBytes)) == kHeaderObject) {
            std::copy_n(head.constData() + offset, kHeaderRecord, headerRecord.begin());
            return offset;
        }
    }
    return -1;
}

// True when the header was found and each of its objects lay whole inside it. An object that
// cannot be (smaller than its own record, or reaching beyond the header or the file) ends the
// walk: what lies after it cannot be located.
bool WalkHeader(QFile& file, const TagSink& addTag) {
    Record<kHeaderRecord> headerRecord;
    const qint64 headerStart = FindHeader(file, headerRecord);
    if (headerStart < 0) return false;
    const quint64 headerSize = NumberAt<quint64, kObjectSizeAt>(headerRecord);
    const uint32_t objectCount = NumberAt<quint32, kObjectCountAt>(headerRecord);
    const qint64 fileSize = file.size();
    const qint64 headerEnd =
        headerSize >= quint64(fileSize - headerStart) ? fileSize : headerStart + qint64(headerSize);

    // Each object moves the position on by at least its record, so the walk ends within the file
    // whatever the count says.
    qint64 pos = headerStart + kHeaderRecord;
    Record<kObjectRecord> record;
    for (uint32_t i = 0; i < objectCount; ++i) {
        if (!ReadRecordAt(file, pos, headerEnd, record)) return false;
        const qint64 objectSize = NumberAt<quint32, kObjectSizeAt>(record);
        if (objectSize < kObjectRecord || pos + objectSize > headerEnd) return false;
        const qint64 objectEnd = pos + objectSize;
        const QString identifier = ByteArrayToGUID(QByteArray(record.data(), kGuidBytes));
        if (identifier == kContentDescriptionObject) {
            if (!ReadContentDescription(file, pos, objectEnd, record, addTag)) return false;
        } else if (identifier == kExtendedContentObject) {
            if (!ReadExtendedContent(file, pos, objectEnd, addTag)) return false;
        }
        pos = objectEnd;
        // A long header must not hold the window: its events run between two objects.
        Lib_Public::TrapStep(kReadLabel, [] { Lib_Systeme::PumpPending(); });
    }
    return true;
}

// A tag record holds the name, a zero character, then the value.
QString NameOf(const QString& record) {
    return record.section(QChar(0), 0, 0);
}
QString ValueOf(const QString& record) {
    return record.section(QChar(0), 1, 1);
}

}  // namespace

QString Cls_WMATag::TagByDescriptor(const QString& name) const {
    Lib_Public::EntryTraceScreen(kTagByDescriptorLabel);
    QString value;
    Lib_Public::TrapStep(kTagByDescriptorLabel, [&] {
        const QString wanted = name.toLower();
        // Every tag is examined: of several of the same name, the last one read wins.
        for (int16_t i = 0; i < tagCount_; ++i) {
            if (NameOf(tags_[i]).toLower() == wanted) value = ValueOf(tags_[i]);
        }
    });
    return value;
}

QStringList Cls_WMATag::TagDescriptors() const {
    Lib_Public::EntryTraceScreen(kTagDescriptorsLabel);
    QStringList names;
    Lib_Public::TrapStep(kTagDescriptorsLabel, [&] {
        for (int16_t i = 0; i < tagCount_; ++i) names.append(NameOf(tags_[i]));
    });
    return names;
}

int16_t Cls_WMATag::TagCount() const {
    Lib_Public::EntryTraceScreen(kTagCountLabel);
    return tagCount_;
}

QString Cls_WMATag::Filename() const {
    Lib_Public::EntryTraceScreen(kFilenameLabel);
    return fileName_;
}

void Cls_WMATag::SetFilename(const QString& file) {
    Lib_Public::EntryTraceScreen(kFilenameLabel);
    fileName_ = file;
}

bool Cls_WMATag::ReadWMATags() {
    Lib_Public::EntryTraceScreen(kReadLabel);
    if (fileName_.isEmpty()) return false;
    tagCount_ = 0;
    tags_.clear();

    bool walked = false;
    Lib_Public::TrapStep(kReadLabel, [&] {
        QFile file(Paths::ToNative(fileName_));
        if (!file.open(QIODevice::ReadOnly)) {
            Lib_Public::ReportError(kReadLabel,
                                    file.exists() ? ErrNo::PathAccess : ErrNo::FileNotFound,
                                    QStringLiteral("File not read: ") + fileName_ +
                                        QStringLiteral(": ") + file.errorString());
            return;
        }
        // The count is 16 bits: tags beyond it are dropped, and reported once.
        bool overflowReported = false;
        const TagSink addTag = [&](const QString& name, const QString& value) {
            if (tagCount_ == INT16_MAX) {
                if (!overflowReported) {
                    Lib_Public::ReportError(kReadLabel, ErrNo::Overflow,
                                            QStringLiteral("Overflow: more tags than ") +
                                                QString::number(INT16_MAX) +
                                                QStringLiteral(" in ") + fileName_);
                }
                overflowReported = true;
                return;
            }
            tags_.append(name + QChar(0) + value);
            ++tagCount_;
        };
        walked = WalkHeader(file, addTag);
    });
    return walked;
}
