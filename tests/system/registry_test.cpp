// The registry's file store through its two procedures: each value type written and read back,
// values the program never writes itself (expandable texts, raw bytes, default values) put in
// the store's file by hand, the refused arguments, the default root, and the missing key a read
// makes.
#include "system/registry.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "state/program_state.h"
#include "support/temp_site.h"

namespace {

using Lib_Systeme::Reg_GetValue;
using Lib_Systeme::Reg_SetValue;
namespace RegRoot = Lib_Systeme::RegRoot;
namespace RegType = Lib_Systeme::RegType;

const QString kLook = QStringLiteral("Software\\Brevanta\\Ondivox\\Look");
const QString kTheme = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager");

class Registry : public ::testing::Test {
protected:
    // Each root has a file of its own, such as registry/HKEY_CURRENT_USER.reg under the site.
    // Tests read it to check what was stored, or write it to prepare values.
    QString StoreOf(const char* root) const {
        return site_.Root() + QStringLiteral("/registry/") + QLatin1String(root) +
               QStringLiteral(".reg");
    }
    // (status, text) of a read.
    std::pair<int32_t, QString> Get(int32_t root, const QString& key, const QString& name) {
        // Starts with a text no test stores, so an empty answer proves that the call cleared the
        // variable and did not merely leave it alone.
        QString data = QStringLiteral("not cleared");
        const int32_t status = Reg_GetValue(root, key, name, data);
        return {status, data};
    }

    TempSite site_;
};

using Answer = std::pair<int32_t, QString>;

// The text read differs from the one written only where the number type reshapes it, hence two
// fields.
struct RoundTrip {
    const char* what;
    QString written;
    int32_t type;
    QString read;
};

TEST_F(Registry, ValuesWrittenAreReadBack) {
    // Numbers are kept in 32 bits and read back as signed: 4294967295 has all its bits set and
    // returns as -1. A text without a number is stored as 0, but an empty one is stored with no
    // bytes at all and reads back empty, not as 0.
    const RoundTrip cases[] = {
        {"a text", QStringLiteral("15"), RegType::Text, QStringLiteral("15")},
        {"an empty text", QString(), RegType::Text, QString()},
        {"a text of one character", QStringLiteral("A"), RegType::Text, QStringLiteral("A")},
        {"an accented text", QStringLiteral("Thème été"), RegType::Text,
         QStringLiteral("Thème été")},
        {"a text the store must escape", QStringLiteral("a\\b\n\"c\"=d:e\r"), RegType::Text,
         QStringLiteral("a\\b\n\"c\"=d:e\r")},
        {"an expandable type is written as a text", QStringLiteral("%TEMP%"), RegType::ExpandText,
         QStringLiteral("%TEMP%")},
        {"a number", QStringLiteral("1"), RegType::Number, QStringLiteral("1")},
        {"a negative number", QStringLiteral("-5"), RegType::Number, QStringLiteral("-5")},
        {"a number above 31 bits reads as negative", QStringLiteral("4294967295"), RegType::Number,
         QStringLiteral("-1")},
        {"a text that holds no number", QStringLiteral("abc"), RegType::Number,
         QStringLiteral("0")},
        {"a number with no bytes", QString(), RegType::Number, QString()},
    };
    // The rows all write the same value name, so each write must also replace the previous value,
    // whatever its type was.
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            Reg_SetValue(RegRoot::LocalMachine, kLook, QStringLiteral("Style"), c.written, c.type),
            0);
        EXPECT_EQ(Get(RegRoot::LocalMachine, kLook, QStringLiteral("Style")), Answer(0, c.read));
    }
}

// The second write uses other case for both key and name. It must change the existing value rather
// than add a twin, so the read in a third spelling gives 16.
TEST_F(Registry, KeysAndValueNamesAreMatchedWithoutCase) {
    ASSERT_EQ(Reg_SetValue(RegRoot::LocalMachine, kLook, QStringLiteral("Style"),
                           QStringLiteral("15"), RegType::Text),
              0);
    ASSERT_EQ(Reg_SetValue(RegRoot::LocalMachine, kLook.toUpper(), QStringLiteral("STYLE"),
                           QStringLiteral("16"), RegType::Text),
              0);
    EXPECT_EQ(Get(RegRoot::LocalMachine, kLook.toLower(), QStringLiteral("style")),
              Answer(0, QStringLiteral("16")));
    const QString store = QString::fromUtf8(ReadBytes(StoreOf("HKEY_LOCAL_MACHINE")));
    // Each key has one header in square brackets, and nothing else stored here contains a bracket,
    // so counting them counts the keys. The spelling of the first write is the one kept.
    EXPECT_EQ(store.count(u'['), 1) << "one key, as first named";
    EXPECT_TRUE(store.contains(u'[' + kLook + u']'));
}

TEST_F(Registry, EachRootHasItsOwnValuesAndRootZeroFollowsTheSystemFamily) {
    struct Case {
        int32_t platform;
        int32_t root;  // the root that root 0 stands for
    };
    // Root 0 means the current user's root for platform 2 and the machine's root for platform 1.
    // Each round writes through root 0 and then reads both real roots, to see where the value
    // went.
    for (const Case& c : {Case{2, RegRoot::CurrentUser}, Case{1, RegRoot::LocalMachine}}) {
        SCOPED_TRACE(c.platform);
        Program.OsVersionInfo.PlatformId = c.platform;
        // The name differs in each round, Family2 and then Family1, so a value left by the first
        // round cannot satisfy the second.
        const QString value = QStringLiteral("Family%1").arg(c.platform);
        ASSERT_EQ(Reg_SetValue(RegRoot::Default, kTheme, value, QStringLiteral("1"), RegType::Text),
                  0);
        const int32_t other =
            c.root == RegRoot::CurrentUser ? RegRoot::LocalMachine : RegRoot::CurrentUser;
        EXPECT_EQ(Get(c.root, kTheme, value), Answer(0, QStringLiteral("1")));
        // A value that does not exist is no error: the status is 0 and the text is empty. Callers
        // cannot tell it from a stored empty text.
        EXPECT_EQ(Get(other, kTheme, value), Answer(0, QString()));
        EXPECT_EQ(Get(RegRoot::Default, kTheme, value), Answer(0, QStringLiteral("1")));
    }

    // A family not known yet names no root: nothing is read, nothing is written.
    Program.OsVersionInfo.PlatformId = 0;
    // Both files exist by now, so their bytes are kept to show that neither the read nor the write
    // touches them. The read still gives status 0 with no text; only the write reports 6.
    const QByteArray user = ReadBytes(StoreOf("HKEY_CURRENT_USER"));
    const QByteArray machine = ReadBytes(StoreOf("HKEY_LOCAL_MACHINE"));
    EXPECT_EQ(Get(RegRoot::Default, kLook, QStringLiteral("Style")), Answer(0, {}));
    EXPECT_EQ(Reg_SetValue(RegRoot::Default, kLook, QStringLiteral("Style"), QStringLiteral("1"),
                           RegType::Text),
              6);
    EXPECT_EQ(ReadBytes(StoreOf("HKEY_CURRENT_USER")), user);
    EXPECT_EQ(ReadBytes(StoreOf("HKEY_LOCAL_MACHINE")), machine);
}

TEST_F(Registry, AnEmptyKeyNameIsRefused) {
    EXPECT_EQ(Get(RegRoot::CurrentUser, QString(), QStringLiteral("Style")), Answer(1010, {}));
    EXPECT_EQ(Reg_SetValue(RegRoot::CurrentUser, QString(), QStringLiteral("Style"),
                           QStringLiteral("15"), RegType::Text),
              1010);
    // The refusal comes before any file work, so not even the store's folder is made.
    EXPECT_FALSE(QFileInfo::exists(site_.Root() + QStringLiteral("/registry")));
}

TEST_F(Registry, TheDefaultValueIsReadButNeverWritten) {
    // In the store, "@" stands for the unnamed value; a type number, a colon and the text in UTF-8
    // follow. The literal is split after \xa9 because the compiler would take the "fa" of "faut"
    // as further hex digits.
    WriteBytes(StoreOf("HKEY_LOCAL_MACHINE"),
               "[Software\\Brevanta\\Ondivox\\Look]\n@=1:Par d\xc3\xa9"
               "faut\n");
    EXPECT_EQ(Get(RegRoot::LocalMachine, kLook, QString()),
              Answer(0, QStringLiteral("Par défaut")));
    // The empty name that reads the default value is refused here with 1010, and the text already
    // stored must survive the attempt.
    EXPECT_EQ(
        Reg_SetValue(RegRoot::LocalMachine, kLook, QString(), QStringLiteral("x"), RegType::Text),
        1010);
    EXPECT_EQ(Get(RegRoot::LocalMachine, kLook, QString()),
              Answer(0, QStringLiteral("Par défaut")));
}

TEST_F(Registry, ValuesOfOtherKindsAsTheStoreHoldsThem) {
    // A text has its backslashes doubled in the file, while types 3 and 7 hold their bytes as
    // pairs of hex digits: 0a0b is two bytes, 610000 is three.
    WriteBytes(StoreOf("HKEY_CURRENT_USER"),
               "[Software\\Test]\n"
               "\"Chemin\"=2:%SystemRoot%\\\\Media\n"
               "\"Octets\"=3:0a0b\n"
               "\"Un octet\"=3:0a\n"
               "\"Liste\"=7:610000\n");
    struct Case {
        const char* name;
        Answer read;
    };
    // The expandable text comes back with its backslash single and its variable not expanded. Of
    // the raw values, those of two and three bytes give 234 and the single byte gives 0, all
    // without text. The absent name reads like any missing value.
    const Case cases[] = {
        {"Chemin", Answer(0, QStringLiteral("%SystemRoot%\\Media"))},
        {"Octets", Answer(234, {})},
        {"Un octet", Answer(0, {})},
        {"Liste", Answer(234, {})},
        {"Absente", Answer(0, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            Get(RegRoot::CurrentUser, QStringLiteral("Software\\Test"), QString::fromUtf8(c.name)),
            c.read);
    }
}

// Reading is not free of side effects: it creates the missing key, with a header and nothing else.
// The value itself is not created and still reads as empty.
TEST_F(Registry, AReadMakesAMissingKeyWithoutAValue) {
    EXPECT_EQ(Get(RegRoot::CurrentUser, kTheme, QStringLiteral("ThemeActive")), Answer(0, {}));
    const QByteArray made = ReadBytes(StoreOf("HKEY_CURRENT_USER"));
    EXPECT_EQ(made, u'[' + kTheme.toUtf8() + "]\n") << made.toStdString();

    // Once there, the key is only read.
    ASSERT_EQ(Reg_SetValue(RegRoot::CurrentUser, kLook, QStringLiteral("Style"),
                           QStringLiteral("15"), RegType::Text),
              0);
    // Taken after the write, so that the file holds two keys. Asking for an absent value in either
    // one must then leave every byte as it was.
    const QByteArray before = ReadBytes(StoreOf("HKEY_CURRENT_USER"));
    EXPECT_EQ(Get(RegRoot::CurrentUser, kTheme, QStringLiteral("ThemeActive")), Answer(0, {}));
    EXPECT_EQ(Get(RegRoot::CurrentUser, kLook, QStringLiteral("Other")), Answer(0, {}));
    EXPECT_EQ(ReadBytes(StoreOf("HKEY_CURRENT_USER")), before);
}

// A root that is not known behaves like root 0 without a platform: the read gives 0 and no text,
// the write gives 6. The store's folder is not created, so the missing key is not made here
// either.
TEST_F(Registry, AnUnknownRootReadsNothingAndWritesNothing) {
    EXPECT_EQ(Get(1234, kLook, QStringLiteral("Style")), Answer(0, {}));
    EXPECT_EQ(
        Reg_SetValue(1234, kLook, QStringLiteral("Style"), QStringLiteral("15"), RegType::Text), 6);
    EXPECT_FALSE(QFileInfo::exists(site_.Root() + QStringLiteral("/registry")));
}

TEST_F(Registry, AStoreThatCannotBeWrittenGivesAStatus) {
    // The store's folder is a file: no write can succeed, even for root.
    WriteBytes(site_.Root() + QStringLiteral("/registry"), "not a folder");
    // The write gives its failure back as status 5, so a caller that ignores the result loses the
    // value without notice.
    EXPECT_EQ(Reg_SetValue(RegRoot::CurrentUser, kLook, QStringLiteral("Style"),
                           QStringLiteral("15"), RegType::Text),
              5);
    // The read cannot make its key either, and says so.
    EXPECT_EQ(Get(RegRoot::CurrentUser, kLook, QStringLiteral("Style")), Answer(5, {}));
}

}  // namespace
