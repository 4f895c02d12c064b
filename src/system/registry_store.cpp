// The registry's file store of registry_store.h: reading and writing the file of a root key.
#include "system/registry_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/paths/path_mapper.h"
#include "system/whole_file.h"

namespace RegistryStore {

namespace {

constexpr int32_t kAccessDenied = 5;
constexpr int32_t kIoFailed = 1016;  // the registry's status for a store it cannot read or write

constexpr int32_t kText = 1;
constexpr int32_t kExpandText = 2;
constexpr int32_t kNumber = 4;

bool IsText(int32_t type) {
    return type == kText || type == kExpandText;
}

// Any failure other than a refused permission becomes 1016, including NoError, so a caller that
// knows only that its operation failed still gets a nonzero status.
int32_t StatusOf(QFileDevice::FileError error) {
    return error == QFileDevice::PermissionsError ? kAccessDenied : kIoFailed;
}

// Line breaks must be escaped because Load splits the file at each newline. The quote mark is
// escaped only in names, where Unescape would take it for the closing one; data runs to the end of
// its line.
QString Escaped(const QString& text, bool quote) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else if (quote && c == u'"') {
            out += QStringLiteral("\\\"");
        } else {
            out += c;
        }
    }
    return out;
}

// Reads escaped text from line at pos up to an unescaped '"' (quoted) or the end; pos ends after
// the closing quote. False when a quoted text has no closing quote.
bool Unescape(const QString& line, qsizetype& pos, bool quoted, QString& out) {
    while (pos < line.size()) {
        const QChar c = line[pos++];
        if (quoted && c == u'"') return true;
        // A backslash that ends the line has nothing to escape and is kept as it is.
        if (c != u'\\' || pos >= line.size()) {
            out += c;
            continue;
        }
        // A backslash before any other character is kept, as a hand-edited file means it.
        const QChar next = line[pos++];
        if (next == u'n') {
            out += u'\n';
        } else if (next == u'r') {
            out += u'\r';
        } else if (next == u'\\' || next == u'"') {
            out += next;
        } else {
            out += c;
            out += next;
        }
    }
    // Running out of characters is the normal end for data, but for a name it means the closing
    // quote is missing.
    return !quoted;
}

// One value line; false for a line that is none.
bool ParseValue(const QString& line, Value& value) {
    qsizetype pos = 0;
    if (line.startsWith(QStringLiteral("@="))) {
        pos = 2;
    } else if (line.startsWith(u'"')) {
        pos = 1;
        if (!Unescape(line, pos, true, value.name) || pos >= line.size() || line[pos] != u'=') {
            return false;
        }
        ++pos;
    } else {
        return false;
    }
    // The search starts after the name, so a colon inside the name does not count, and only the
    // first one separates: "Dir"=1:C:\\Temp gives type 1 and data C:\Temp.
    const qsizetype colon = line.indexOf(u':', pos);
    if (colon < 0) return false;
    bool ok = false;
    value.type = line.mid(pos, colon - pos).toInt(&ok);
    if (!ok) return false;
    pos = colon + 1;
    if (IsText(value.type)) return Unescape(line, pos, false, value.data);
    value.data = line.mid(pos).trimmed();
    return true;
}

QString ValueLine(const Value& value) {
    // A value really named @ is written with quotes, "@", and so stays distinct from the default
    // value's bare @.
    const QString name =
        value.name.isEmpty() ? QStringLiteral("@") : u'"' + Escaped(value.name, true) + u'"';
    const QString data = IsText(value.type) ? Escaped(value.data, false) : value.data;
    return name + u'=' + QString::number(value.type) + u':' + data;
}

}  // namespace

QString PathOf(const QString& rootName) {
    return Paths::Root() + QStringLiteral("/registry/") + rootName + QStringLiteral(".reg");
}

int32_t Load(const QString& path, File& file) {
    // Emptied before the existence test, so that a missing file leaves no keys from an earlier use
    // of the same object.
    file.keys.clear();
    QFile in(path);
    if (!in.exists()) return 0;
    // The nonzero status makes the registry procedures return before they save, so an unreadable
    // store is not replaced by an almost empty one.
    if (!in.open(QIODevice::ReadOnly)) return StatusOf(in.error());
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
    Key* current = nullptr;
    for (QString line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() > 2) {
            const QString name = line.mid(1, line.size() - 2);
            // A key that appears twice, even in another case, is merged into its first occurrence,
            // whose spelling is kept.
            current = FindKey(file, name);
            if (current == nullptr) {
                file.keys.append(Key{name, {}});
                current = &file.keys.last();
            }
            continue;
        }
        Value value;
        // Blank lines, lines before the first key and lines that do not parse are skipped; since
        // Save writes only what was loaded, they are gone after the next write.
        if (current == nullptr || !ParseValue(line, value)) continue;
        // For a repeated name the last line wins, in the place of the first.
        if (Value* existing = FindValue(*current, value.name)) {
            *existing = value;
        } else {
            current->values.append(value);
        }
    }
    return 0;
}

int32_t Save(const QString& path, const File& file) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) return kAccessDenied;
    QStringList lines;
    for (const Key& key : file.keys) {
        lines += u'[' + key.name + u']';
        for (const Value& value : key.values) lines += ValueLine(value);
        // The empty entry separates the keys with a blank line and ends the file with a newline.
        lines += QString();
    }
    QFileDevice::FileError error = QFileDevice::NoError;
    if (!Lib_Systeme::SaveWholeFile(path, lines.join(u'\n').toUtf8(), nullptr, &error)) {
        return StatusOf(error);
    }
    return 0;
}

// The pointer leads into the list itself: changes through it reach the File, and appending a key
// can invalidate it.
Key* FindKey(File& file, const QString& name) {
    for (Key& key : file.keys) {
        if (key.name.compare(name, Qt::CaseInsensitive) == 0) return &key;
    }
    return nullptr;
}

Value* FindValue(Key& key, const QString& name) {
    for (Value& value : key.values) {
        if (value.name.compare(name, Qt::CaseInsensitive) == 0) return &value;
    }
    return nullptr;
}

int32_t SizeOf(const Value& value) {
    if (value.data.isEmpty()) return 0;
    // Counted in UTF-8 bytes plus the NUL: "A" gives 2, the smallest size Reg_GetValue accepts as
    // data.
    if (IsText(value.type)) return int32_t(value.data.toUtf8().size()) + 1;
    if (value.type == kNumber) return 4;
    // Two hexadecimal digits make one byte, so "0aff" counts as 2.
    return int32_t(QByteArray::fromHex(value.data.toLatin1()).size());
}

}  // namespace RegistryStore
