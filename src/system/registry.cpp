// Reading and writing one registry value as text, of registry.h, with the statuses of the
// registry's own calls. Both open their key as the registry's own call does, making it (empty)
// when it is missing; only a write adds values to the store.
#include "system/registry.h"

#include <array>
#include <cmath>

#include "core/error_reporter.h"
#include "core/number_text.h"
#include "state/program_state.h"
#include "system/registry_store.h"

namespace Lib_Systeme {

namespace {

const QString kGetLabel = QStringLiteral("Lib_Systeme:Reg_GetValue");
const QString kSetLabel = QStringLiteral("Lib_Systeme:Reg_SetValue");

constexpr int32_t kInvalidHandle = 6;
constexpr int32_t kInvalidData = 13;
constexpr int32_t kInvalidParameter = 87;
constexpr int32_t kMoreData = 234;
constexpr int32_t kBadKey = 1010;

// The system families of the version record.
constexpr int32_t kPlatformWindows95 = 1;
constexpr int32_t kPlatformNt = 2;

struct RootName {
    int32_t root;
    const char* name;
};
constexpr std::array kRoots{
    RootName{int32_t(0x80000000u), "HKEY_CLASSES_ROOT"},
    RootName{RegRoot::CurrentUser, "HKEY_CURRENT_USER"},
    RootName{RegRoot::LocalMachine, "HKEY_LOCAL_MACHINE"},
    RootName{int32_t(0x80000003u), "HKEY_USERS"},
    RootName{int32_t(0x80000005u), "HKEY_CURRENT_CONFIG"},
};

// The root's name, or empty for a root that names none. The default root is the machine's on
// the oldest family of systems, the user's on the others, and none while the family is unknown.
QString NameOf(int32_t root) {
    if (root == RegRoot::Default) {
        switch (Program.OsVersionInfo.PlatformId) {
            case kPlatformWindows95: root = RegRoot::LocalMachine; break;
            case kPlatformNt: root = RegRoot::CurrentUser; break;
            default: return {};
        }
    }
    for (const RootName& r : kRoots) {
        if (r.root == root) return QString::fromLatin1(r.name);
    }
    return {};
}

// Key names are made of printable characters, as the registry requires.
bool IsKeyName(const QString& key) {
    if (key.isEmpty()) return false;
    for (const QChar c : key) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    }
    return true;
}

}  // namespace

int32_t Reg_GetValue(int32_t root, const QString& key, const QString& valueName, QString& data) {
    int32_t status = 0;
    data.clear();
    Lib_Public::TrapStep(kGetLabel, [&] {
        if (!IsKeyName(key)) {
            status = kBadKey;
            return;
        }
        const QString rootName = NameOf(root);
        if (rootName.isEmpty()) return;
        const QString path = RegistryStore::PathOf(rootName);
        RegistryStore::File file;
        status = RegistryStore::Load(path, file);
        if (status != 0) return;
        RegistryStore::Key* found = RegistryStore::FindKey(file, key);
        if (found == nullptr) {
            // Opened as the registry opens a key for a read: made when missing, with no value.
            file.keys.append(RegistryStore::Key{key, {}});
            status = RegistryStore::Save(path, file);
            return;
        }
        const RegistryStore::Value* value = RegistryStore::FindValue(*found, valueName);
        if (value == nullptr || RegistryStore::SizeOf(*value) < 2) return;
        switch (value->type) {
            case RegType::Text:
            case RegType::ExpandText: data = value->data; return;
            case RegType::Number: {
                bool ok = false;
                const int32_t number = value->data.toInt(&ok);
                if (ok) {
                    data = QString::number(number);
                } else {
                    status = kInvalidData;
                }
                return;
            }
            default: status = kMoreData;
        }
    });
    return status;
}

int32_t Reg_SetValue(int32_t root, const QString& key, const QString& valueName,
                     const QString& data, int32_t type) {
    int32_t status = 0;
    Lib_Public::TrapStep(kSetLabel, [&] {
        // The default value of a key is never written.
        if (!IsKeyName(key) || valueName.isEmpty()) {
            status = kBadKey;
            return;
        }
        const QString rootName = NameOf(root);
        if (rootName.isEmpty()) {
            status = kInvalidHandle;
            return;
        }

        RegistryStore::Value value{valueName, RegType::Text, data};
        if (type == RegType::Number) {
            value.type = RegType::Number;
            if (!data.isEmpty()) {
                // A registry number holds 32 bits: unsigned ones read back as negative.
                const double number = std::nearbyint(Lib_Public::Val(data));
                if (!(number >= double(INT32_MIN) && number <= double(UINT32_MAX))) {
                    Lib_Public::ReportError(kSetLabel, ErrNo::Overflow,
                                            QStringLiteral("Overflow: ") + data);
                    status = kInvalidParameter;
                    return;
                }
                value.data = QString::number(int32_t(uint32_t(int64_t(number))));
            }
        }

        const QString path = RegistryStore::PathOf(rootName);
        RegistryStore::File file;
        status = RegistryStore::Load(path, file);
        if (status != 0) return;
        RegistryStore::Key* found = RegistryStore::FindKey(file, key);
        if (found == nullptr) {
            file.keys.append(RegistryStore::Key{key, {}});
            found = &file.keys.last();
        }
        if (RegistryStore::Value* existing = RegistryStore::FindValue(*found, valueName)) {
            existing->type = value.type;
            existing->data = value.data;
        } else {
            found->values.append(value);
        }
        status = RegistryStore::Save(path, file);
    });
    return status;
}

}  // namespace Lib_Systeme
