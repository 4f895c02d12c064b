// This computer's name and address, and its shares: symbolic links in the site's folder of this
// computer (named in another case, as names are matched without case) pointing to local folders,
// and the change of a network path into one of them to the local path.
#include "system/host.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSysInfo>

#include "state/program_state.h"
#include "support/temp_site.h"
#include "system/versions.h"

namespace {

using Lib_Systeme::ChangeUNCFolder2LocalFolder;
using Lib_Systeme::ComputerName;
using Lib_Systeme::ListePartagesReseau;
using Lib_Systeme::ListePartagesReseauNT;

// The name must be a prefix of the full host name and hold no dot: for a machine called "box.lan",
// "box" passes and "box.lan" does not.
TEST(Host, TheComputerNameIsTheShortHostName) {
    const QString name = ComputerName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_FALSE(name.contains(u'.'));
    EXPECT_TRUE(QSysInfo::machineHostName().startsWith(name));
}

// The machine's own interfaces decide which outcome is right: with no IPv4 address besides
// loopback the answer must be empty, otherwise it must be one of the addresses they list.
TEST(Host, TheHostAddressIsAnIpv4AddressOfThisComputerOtherThanLoopback) {
    bool hasOne = false;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        hasOne |= a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback();
    }
    const QString text = Lib_Systeme::GetHostName();
    if (!hasOne) {
        EXPECT_TRUE(text.isEmpty());
        return;
    }
    // Text that is not an address parses to a null QHostAddress, whose protocol is not IPv4, so
    // the next check also catches malformed text.
    const QHostAddress address(text);
    EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol) << text.toStdString();
    EXPECT_FALSE(address.isLoopback());
    EXPECT_TRUE(QNetworkInterface::allAddresses().contains(address));
}

// The tests share one global, Program, whose PlatformId decides whether shares are listed at all.
// It is therefore saved and filled in before each test and put back afterwards, while the links
// live in each test's own site.
class Shares : public ::testing::Test {
protected:
    void SetUp() override {
        previousPlatform_ = Program.OsVersionInfo.PlatformId;
        Lib_Systeme::FillOsVersionInfo();
        name_ = ComputerName();
        // The computer's folder in another case than its name.
        hostFolder_ = site_.Root() + QStringLiteral("/unc/") + Flipped(name_);
        // QFile::link does not create parent folders, so this one must exist before Share is
        // called.
        QDir().mkpath(hostFolder_);
    }
    // Runs even when an ASSERT ended the test early, so a PlatformId set to 1 by a test does not
    // reach the next one.
    void TearDown() override { Program.OsVersionInfo.PlatformId = previousPlatform_; }

    // Swaps the case of each letter and keeps other characters: "Box-1" becomes "bOX-1". A name
    // without letters comes back unchanged.
    static QString Flipped(const QString& text) {
        QString flipped;
        for (const QChar c : text) flipped += c.isUpper() ? c.toLower() : c.toUpper();
        return flipped;
    }

    // The target may be missing, as a symbolic link can dangle; several tests rely on that. A
    // failed ASSERT leaves only this helper, not the calling test.
    void Share(const QString& name, const QString& target) {
        ASSERT_TRUE(QFile::link(target, hostFolder_ + u'/' + name));
    }

    // "\\<this computer>\" in the case given, then rest.
    QString Unc(const QString& computer, const QString& rest) const {
        return QStringLiteral("\\\\") + computer + u'\\' + rest;
    }

    TempSite site_;
    QString name_;
    QString hostFolder_;
    int32_t previousPlatform_ = 0;
};

TEST_F(Shares, TheSharesAreTheLinksOfThisComputersFolder) {
    QDir().mkpath(site_.Root() + QStringLiteral("/d/Station"));
    Share(QStringLiteral("Station"), site_.Root() + QStringLiteral("/d/Station"));
    Share(QStringLiteral("DataD"), site_.Root() + QStringLiteral("/d"));
    QDir().mkpath(hostFolder_ + QStringLiteral("/Copie"));  // a plain folder: not a share
    WriteBytes(hostFolder_ + QStringLiteral("/notes.txt"), "not a share");

    QList<ShareEntry> shares;
    // Four entries are in the folder, but only the two links count. Station was linked first, yet
    // DataD is expected first: the order follows the names.
    ASSERT_EQ(ListePartagesReseau(shares, QString()), 2);
    ASSERT_EQ(shares.size(), 2);
    EXPECT_EQ(shares[0].Name, QStringLiteral("DataD"));
    // A drive root keeps its backslash, whereas the deeper folder below has none at its end.
    EXPECT_EQ(shares[0].Path, QStringLiteral("D:\\"));
    EXPECT_EQ(shares[0].Type, 0);
    EXPECT_EQ(shares[1].Name, QStringLiteral("Station"));
    EXPECT_EQ(shares[1].Path, QStringLiteral("D:\\Station"));
    EXPECT_EQ(shares[1].Type, 0);

    QList<ShareEntry> byName;
    EXPECT_EQ(ListePartagesReseau(byName, QStringLiteral("\\\\") + name_), 2);
}

// Zero is the answer both for an empty computer folder and for a computer that has no folder, and
// in neither case may the caller's list be cleared.
TEST_F(Shares, AComputerWithoutSharesLeavesTheListAsItWas) {
    QList<ShareEntry> shares{ShareEntry{QStringLiteral("Old"), 0, {}, 0, -1, 0, {}, {}}};
    EXPECT_EQ(ListePartagesReseau(shares, QString()), 0);
    EXPECT_EQ(ListePartagesReseau(shares, QStringLiteral("SERVER")), 0);
    ASSERT_EQ(shares.size(), 1);
    EXPECT_EQ(shares[0].Name, QStringLiteral("Old"));
}

// The link stays the same between the two calls; only PlatformId changes the result.
TEST_F(Shares, TheSharesAreReadOnlyOnTheNtFamily) {
    Share(QStringLiteral("Station"), site_.Root() + QStringLiteral("/d/Station"));
    QList<ShareEntry> shares;
    Program.OsVersionInfo.PlatformId = 1;
    EXPECT_EQ(ListePartagesReseauNT(shares, QString()), 0);
    EXPECT_TRUE(shares.isEmpty());
    Program.OsVersionInfo.PlatformId = 2;
    EXPECT_EQ(ListePartagesReseauNT(shares, QString()), 1);
}

struct ChangeCase {
    const char* what;
    QString path;
    QString expected;
};

TEST_F(Shares, ANetworkPathIntoAShareOfThisComputerBecomesItsLocalPath) {
    QDir().mkpath(site_.Root() + QStringLiteral("/d/Station/Sons"));
    Share(QStringLiteral("DataD"), site_.Root() + QStringLiteral("/d"));
    Share(QStringLiteral("Station"), site_.Root() + QStringLiteral("/d/Station"));

    const ChangeCase cases[] = {
        {"a share, in another case", Unc(name_.toLower(), QStringLiteral("STATION\\Sons\\")),
         QStringLiteral("D:\\Station\\Sons\\")},
        {"a drive root's share", Unc(name_.toUpper(), QStringLiteral("DataD\\Sons\\")),
         QStringLiteral("D:\\Sons\\")},
        {"a missing local folder, created", Unc(name_, QStringLiteral("Station\\Nouveau\\")),
         QStringLiteral("D:\\Station\\Nouveau\\")},
        {"another computer", Unc(QStringLiteral("SERVER"), QStringLiteral("Station\\Sons\\")),
         Unc(QStringLiteral("SERVER"), QStringLiteral("Station\\Sons\\"))},
        {"the share itself without backslash", Unc(name_, QStringLiteral("Station")),
         Unc(name_, QStringLiteral("Station"))},
        {"a share that does not exist", Unc(name_, QStringLiteral("Autre\\Sons\\")),
         Unc(name_, QStringLiteral("Autre\\Sons\\"))},
        {"a local path", QStringLiteral("C:\\Sons\\"), QStringLiteral("C:\\Sons\\")},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChangeUNCFolder2LocalFolder(1, c.path, name_), c.expected);
    }
    // The returned text alone would not prove that the missing folder was made on disk.
    EXPECT_TRUE(QFileInfo(site_.Root() + QStringLiteral("/d/Station/Nouveau")).isDir());
}

TEST_F(Shares, AChangeIsLoggedAfterTheFramedLineThatNamesThePath) {
    QDir().mkpath(site_.Root() + QStringLiteral("/d/Station"));
    Share(QStringLiteral("DataD"), site_.Root() + QStringLiteral("/d"));
    Share(QStringLiteral("Station"), site_.Root() + QStringLiteral("/d/Station"));
    const QString path = Unc(name_, QStringLiteral("Station\\Sons\\"));
    ChangeUNCFolder2LocalFolder(1, path, name_);

    const QStringList lines = site_.LogLines();
    const QString framed = QStringLiteral("Shared Paths List |UNC Path to Change: ") + path;
    const QString found = QStringLiteral("01: UNC: Local Path found: D:\\Station\\Sons\\");
    const QString changed = QStringLiteral("01: UNC: Path change from: ") + path +
                            QStringLiteral(" to: D:\\Station\\Sons\\");
    // Gives the first matching line, or -1. The cast keeps both returns of one type, which the
    // deduced return type needs.
    const auto indexOf = [&](const QString& text) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(text)) return i;
        }
        return qsizetype(-1);
    };
    // Fatal on purpose: a -1 would let the next comparison pass for any line found, and it would
    // go into the index below.
    ASSERT_GE(indexOf(framed), 0);
    EXPECT_GT(indexOf(found), indexOf(framed));
    EXPECT_GT(indexOf(changed), indexOf(found));
    // The line before must hold a run of "=" at least as long as the framed text.
    EXPECT_TRUE(lines[indexOf(framed) - 1].contains(QString(framed.size(), u'=')));
}

// With a regular file in place of drive E:, no folder can be made below it. The local path is
// still worked out and logged, with 00 instead of the 01 of a successful change, but the network
// path is returned.
TEST_F(Shares, ALocalFolderThatCannotBeMadeLeavesThePath) {
    WriteBytes(site_.Root() + QStringLiteral("/e"), "drive E: is a file");
    Share(QStringLiteral("Bloque"), site_.Root() + QStringLiteral("/e/Bloque"));
    const QString path = Unc(name_, QStringLiteral("Bloque\\Sons\\"));
    EXPECT_EQ(ChangeUNCFolder2LocalFolder(1, path, name_), path);
    EXPECT_EQ(
        site_.LogLinesWith(QStringLiteral("00: UNC: Local Path found: E:\\Bloque\\Sons\\")).size(),
        1);
    EXPECT_TRUE(site_.LogLinesWith(QStringLiteral("UNC: Path change from")).isEmpty());
}

// Two reasons for an empty share list are tried in turn, no link and then PlatformId 1; the log
// check at the end covers both calls.
TEST_F(Shares, WithoutSharesNothingIsLoggedOrChanged) {
    const QString path = Unc(name_, QStringLiteral("Station\\Sons\\"));
    EXPECT_EQ(ChangeUNCFolder2LocalFolder(1, path, name_), path);

    Share(QStringLiteral("Station"), site_.Root() + QStringLiteral("/d/Station"));
    Program.OsVersionInfo.PlatformId = 1;
    EXPECT_EQ(ChangeUNCFolder2LocalFolder(1, path, name_), path);
    EXPECT_TRUE(site_.LogLines().isEmpty());
}

}  // namespace
