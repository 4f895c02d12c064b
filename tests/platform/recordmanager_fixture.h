// Helpers for the record manager's tests and their peer process: station-database file
// definitions, their create layouts, record images, and a handle that wraps BTRCALL's
// buffers the way the database layer passes them (128-byte position block, 255-byte key buffer).
#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/recordmanager/btrcall.h"

namespace RmTest {

struct SegmentDef {
    uint16_t position;
    uint16_t length;
    uint16_t flags;
};

struct FileDef {
    uint16_t recordLength;
    uint16_t pageSize;
    uint16_t keyCount;
    std::vector<SegmentDef> segments;
};

// Definitions of the station database's files, as its file table gives them.
inline const FileDef kArtists{
    300, 1024, 4, {{1, 5, 2}, {6, 10, 3}, {16, 20, 1027}, {46, 1, 19}, {16, 20, 3}}};   // file 20
inline const FileDef kCodes{980, 1024, 2, {{1, 10, 2}, {1, 5, 1043}, {11, 10, 1027}}};  // file 21
inline const FileDef kTracks{
    900,
    2048,
    6,
    {{1, 8, 2}, {9, 5, 3}, {19, 5, 3}, {64, 5, 3}, {69, 5, 3}, {24, 20, 1027}}};  // file 22
inline const FileDef kSubjectStacks{
    100, 512, 3, {{1, 8, 3}, {9, 11, 3}, {9, 5, 19}, {51, 20, 1027}}};  // file 23
inline const FileDef kUserRights{350, 1536, 1, {{1, 83, 2}}};           // file 11
inline const FileDef kTitleReference{800,
                                     1024,
                                     6,
                                     {{1, 50, 1026},
                                      {51, 30, 1027},
                                      {81, 32, 1027},
                                      {113, 30, 1027},
                                      {143, 30, 1027},
                                      {173, 10, 1027}}};  // file 36

inline const char* const kTracksName = "C:\\BTRieve\\Data\\FQDBA22.bt6";

// The tests name their files on drive C:; a run against the server engine sets the server share
// folder that stands for C:\ ("\\SERVER\Data\"), so the same names reach the server.
inline QByteArray& ServerShareFolder() {
    static QByteArray folder;
    return folder;
}
inline QByteArray SiteFileName(const char* windowsName) {
    const QByteArray name(windowsName);
    const QByteArray& share = ServerShareFolder();
    if (share.isEmpty() || !name.startsWith("C:\\")) return name;
    return share + name.mid(3);
}

// The 160-byte create layout: a 16-byte file block, then nine 16-byte segment blocks.
inline QByteArray CreateLayout(const FileDef& def, uint16_t fileFlags = 8) {
    QByteArray layout(160, '\0');
    auto put16 = [&layout](int at, uint16_t v) {
        layout[at] = static_cast<char>(v & 0xFF);
        layout[at + 1] = static_cast<char>(v >> 8);
    };
    put16(0, def.recordLength);
    put16(2, def.pageSize);
    put16(4, def.keyCount);
    put16(10, fileFlags);
    for (size_t k = 0; k < def.segments.size() && k < 8; ++k) {
        put16(16 + 16 * k, def.segments[k].position);
        put16(18 + 16 * k, def.segments[k].length);
        put16(20 + 16 * k, def.segments[k].flags);
    }
    return layout;
}

// A record of the file's length filled with blanks, with fields put at 1-based positions.
inline QByteArray Record(const FileDef& def,
                         std::initializer_list<std::pair<int, QByteArray>> fields) {
    QByteArray record(def.recordLength, ' ');
    for (const auto& [position, bytes] : fields) record.replace(position - 1, bytes.size(), bytes);
    return record;
}

// A key value: the given bytes padded with blanks to the key's length.
inline QByteArray KeyValue(const QByteArray& bytes, int length, char pad = ' ') {
    QByteArray key = bytes.left(length);
    key.append(QByteArray(length - key.size(), pad));
    return key;
}

inline int16_t Create(const char* windowsName, const FileDef& def, int16_t keyNumber = 0) {
    QByteArray layout = CreateLayout(def);
    char block[RecordManager::kPositionBlockSize];
    std::memset(block, ' ', sizeof block);
    char key[RecordManager::kMaxKeyLength] = {};
    const QByteArray name = SiteFileName(windowsName);
    std::strncpy(key, name.constData(), sizeof key - 1);
    uint32_t length = static_cast<uint32_t>(layout.size());
    return RecordManager::BTRCALL(RecordManager::Op::Create, block, layout.data(), &length, key,
                                  static_cast<uint8_t>(std::min<qsizetype>(name.size(), 254)),
                                  keyNumber);
}

inline int16_t Stop() {
    char block[RecordManager::kPositionBlockSize];
    std::memset(block, ' ', sizeof block);
    char key[RecordManager::kMaxKeyLength] = {};
    uint32_t length = 0;
    return RecordManager::BTRCALL(RecordManager::Op::Stop, block, nullptr, &length, key,
                                  RecordManager::kMaxKeyLength, 0);
}

inline int16_t Transaction(int16_t operation) {
    char block[RecordManager::kPositionBlockSize];
    std::memset(block, ' ', sizeof block);
    char key[RecordManager::kMaxKeyLength] = {};
    uint32_t length = 0;
    return RecordManager::BTRCALL(operation, block, nullptr, &length, key,
                                  RecordManager::kMaxKeyLength, 0);
}

// One open file as the database layer holds it: its position block kept between calls.
class Handle {
public:
    explicit Handle(const FileDef& def) : def_(def) { std::memset(block, ' ', sizeof block); }

    int16_t Open(const char* windowsName, int16_t mode = 0) {
        SetKey(SiteFileName(windowsName).append('\0'));
        dataLength = def_.recordLength;
        QByteArray buffer(def_.recordLength, '\0');
        return Call(RecordManager::Op::Open, buffer, mode);
    }
    int16_t Close() {
        QByteArray buffer(def_.recordLength, '\0');
        return Call(RecordManager::Op::Close, buffer, 0);
    }
    // Reads into a buffer of the record length (or bufferSize); record and key take the result.
    int16_t Get(int16_t operation, int keyNumber, const QByteArray& keyValue = {},
                int bufferSize = -1) {
        SetKey(keyValue);
        record = QByteArray(bufferSize < 0 ? def_.recordLength : bufferSize, '\0');
        dataLength = static_cast<uint32_t>(record.size());
        return Call(operation, record, static_cast<int16_t>(keyNumber));
    }
    int16_t Insert(const QByteArray& image, int keyNumber = 0) {
        return Write(RecordManager::Op::Insert, image, keyNumber);
    }
    int16_t Update(const QByteArray& image, int keyNumber = 0) {
        return Write(RecordManager::Op::Update, image, keyNumber);
    }
    int16_t Delete(int keyNumber = 0) {
        QByteArray buffer(def_.recordLength, '\0');
        dataLength = def_.recordLength;
        return Call(RecordManager::Op::Delete, buffer, static_cast<int16_t>(keyNumber));
    }
    // Keeps a search key of these segments under keyNumber (CreateSupplementalIndex).
    int16_t KeepSearchKey(int keyNumber, const std::vector<SegmentDef>& segments) {
        QByteArray blocks(static_cast<qsizetype>(16 * segments.size()), '\0');
        for (size_t i = 0; i < segments.size(); ++i) {
            const uint16_t values[] = {segments[i].position, segments[i].length, segments[i].flags};
            for (int v = 0; v < 3; ++v) {
                blocks[qsizetype(16 * i + 2 * v)] = static_cast<char>(values[v] & 0xFF);
                blocks[qsizetype(16 * i + 2 * v + 1)] = static_cast<char>(values[v] >> 8);
            }
        }
        SetKey({});
        dataLength = static_cast<uint32_t>(blocks.size());
        return Call(RecordManager::Op::CreateSupplementalIndex, blocks,
                    static_cast<int16_t>(keyNumber));
    }
    // The key buffer's first n bytes after the last call.
    QByteArray Key(int n) const { return QByteArray(key, n); }

    char block[RecordManager::kPositionBlockSize];
    char key[RecordManager::kMaxKeyLength];
    QByteArray record;
    uint32_t dataLength = 0;

private:
    void SetKey(const QByteArray& value) {
        std::memset(key, ' ', sizeof key);
        std::memcpy(key, value.constData(), std::min<size_t>(value.size(), sizeof key));
    }
    int16_t Write(int16_t operation, const QByteArray& image, int keyNumber) {
        record = image;
        dataLength = static_cast<uint32_t>(record.size());
        SetKey({});
        return Call(operation, record, static_cast<int16_t>(keyNumber));
    }
    int16_t Call(int16_t operation, QByteArray& buffer, int16_t keyNumber) {
        return RecordManager::BTRCALL(operation, block, buffer.data(), &dataLength, key,
                                      RecordManager::kMaxKeyLength, keyNumber);
    }

    const FileDef& def_;
};

}  // namespace RmTest
