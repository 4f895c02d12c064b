// The file store behind the registry procedures: one UTF-8 text file per root key under
// <KX7_ROOT>/registry/ ("HKEY_CURRENT_USER.reg"). A line "[key]" opens a key; each value is one
// line "<name>"=<type>:<data>, the name "@" standing for the key's default value. Text data and
// names escape "\", line breaks and (in names) '"' with a backslash; a number is decimal; data
// of any other type is hexadecimal bytes. Keys and value names are matched without case.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace RegistryStore {

struct Value {
    QString name;  // empty: the key's default value
    int32_t type = 1;
    QString data;  // as stored: the text, the decimal number, or the hexadecimal bytes
};

struct Key {
    QString name;
    QList<Value> values;
};

struct File {
    QList<Key> keys;
};

// The native path of a root's file.
QString PathOf(const QString& rootName);

// Reads the root's file (a missing file is an empty store). Returns 0, or the status of a file
// that exists and cannot be read.
int32_t Load(const QString& path, File& file);
// Writes the whole store through a temporary file; 0, or the status of the failure.
int32_t Save(const QString& path, const File& file);

Key* FindKey(File& file, const QString& name);
Value* FindValue(Key& key, const QString& name);

// The value's size in bytes as the registry counts it: a text with its terminating NUL (none
// when empty), 4 for a number (none when empty), the bytes of any other type.
int32_t SizeOf(const Value& value);

}  // namespace RegistryStore
