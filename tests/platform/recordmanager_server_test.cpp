// The server engine's own cases: the local database server the tests run against, which files
// the site's server shares send to a server, two computers (two roots) sharing a base there, and
// a server that refuses, stays silent or goes away, which must reach the layer above as a network
// status.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTemporaryDir>

#include "platform/paths/path_mapper.h"
#include "recordmanager_site.h"
#include "support/peer_process.h"
#include "support/pg_server.h"

namespace {

using namespace RmTest;

bool IsNetworkStatus(int16_t status) {
    return status >= Status::NetworkErrorFirst && status <= Status::NetworkErrorLast;
}

TEST(LocalDatabaseServer, AnswersWhileRunningAndRefusesOnceStopped) {
    PgServer server;
    ASSERT_TRUE(server.Start()) << server.Failure().toStdString();
    QString answer;
    ASSERT_TRUE(server.Sql(QStringLiteral("SELECT 40 + 2"), QStringLiteral("postgres"), &answer))
        << server.Failure().toStdString();
    EXPECT_EQ(answer.trimmed(), QStringLiteral("42"));

    server.Stop();
    EXPECT_FALSE(server.Sql(QStringLiteral("SELECT 1")));

    // The same cluster starts again, as a server back after an outage.
    ASSERT_TRUE(server.Start()) << server.Failure().toStdString();
    EXPECT_TRUE(server.Sql(QStringLiteral("SELECT 1")));
}

class RecordManagerServerTest : public RecordManagerTest {
protected:
    static void SetUpTestSuite() {
        Server() = std::make_unique<PgServer>();
        Started() = Server()->Start();
    }
    static void TearDownTestSuite() { Server().reset(); }

    void SetUp() override { ASSERT_TRUE(Started()) << Server()->Failure().toStdString(); }

    void Declare(const QByteArray& lines) {
        QFile settings(site.Root() + QStringLiteral("/database_servers.conf"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(lines);
    }
    // Declares the share "\\SERVER\Data" as kept in the server's database given.
    void DeclareDatabase(const QString& database) {
        Declare("\\\\SERVER\\Data = " + Server()->ConnectionString(database).toUtf8() + "\n");
    }
    // Makes a database of its own on the server for the share, and there the file kCodesName,
    // opened by codes with one record of the key given.
    void OpenInOwnDatabase(const QString& database, Handle& codes, const QByteArray& key) {
        ASSERT_TRUE(Server()->Sql(QStringLiteral("CREATE DATABASE ") + database));
        DeclareDatabase(database);
        ASSERT_EQ(Create(kCodesName, kCodes), Status::Ok);
        ASSERT_EQ(codes.Open(kCodesName), Status::Ok);
        ASSERT_EQ(codes.Insert(Record(kCodes, {{1, key}})), Status::Ok);
    }

    static inline const char* const kCodesName = "\\\\SERVER\\Data\\FQDB021.bt6";

    // The suite's one server, started once for all its tests, and whether it started.
    static std::unique_ptr<PgServer>& Server() {
        static std::unique_ptr<PgServer> server;
        return server;
    }
    static bool& Started() {
        static bool started = false;
        return started;
    }
};

TEST_F(RecordManagerServerTest, OnlyFilesBelowADeclaredServerShareGoToTheServer) {
    QDir().mkpath(Paths::ToNative(QStringLiteral("\\\\OTHER\\Data")));
    QDir().mkpath(Paths::ToNative(QStringLiteral("\\\\PWSERVER\\Data")));
    const QByteArray connection = Server()->ConnectionString().toUtf8();
    Declare("# the station's server\n\\\\SERVER\\Data\\ = " + connection +
            "\n\\\\PWSERVER\\Data = " + connection + " password=secret\n");
    struct Case {
        const char* name;
        bool onServer;
    };
    const Case cases[] = {
        {"\\\\SERVER\\Data\\FQDB020.bt6", true},
        {"\\\\server\\DATA\\BTRieve\\FQDB021.bt6", true},
        {"\\\\OTHER\\Data\\FQDB022.bt6", false},
        {"C:\\BTRieve\\Data\\FQDB023.bt6", false},
        // A declared line with a password in it is not taken: passwords live in libpq's file.
        {"\\\\PWSERVER\\Data\\FQDB024.bt6", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Create(c.name, kCodes), Status::Ok);
        EXPECT_EQ(QFile::exists(Paths::ToNative(QString::fromLatin1(c.name))), !c.onServer);
        Handle codes(kCodes);
        ASSERT_EQ(codes.Open(c.name), Status::Ok);
        ASSERT_EQ(codes.Insert(Record(kCodes, {{1, "VOIX 00001"}})), Status::Ok);
    }
    // A name longer than the server's table names is refused, not put on this computer's disk.
    const QByteArray tooLong = "\\\\SERVER\\Data\\" + QByteArray(64, 'L') + ".bt6";
    EXPECT_EQ(Create(tooLong.constData(), kCodes), Status::InvalidFileName);
    EXPECT_FALSE(QFile::exists(Paths::ToNative(QString::fromLatin1(tooLong))));
    QString tables;
    ASSERT_TRUE(Server()->Sql(QStringLiteral("SELECT string_agg(name, ',' ORDER BY name) FROM "
                                             "kx7_station_files"),
                              QStringLiteral("postgres"), &tables));
    EXPECT_EQ(tables.trimmed(), QStringLiteral("btrieve/fqdb021.bt6,fqdb020.bt6"));
    Stop();
    ASSERT_TRUE(
        Server()->Sql(QStringLiteral("DROP TABLE \"fqdb020.bt6\", \"btrieve/fqdb021.bt6\", "
                                     "kx7_station_files")));
}

TEST_F(RecordManagerServerTest, AServerThatRefusesOrStaysSilentGivesANetworkStatus) {
    QTcpServer silent;  // accepts connections (the kernel does) and never says a word
    ASSERT_TRUE(silent.listen(QHostAddress(QHostAddress::LocalHost), 0));
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress(QHostAddress::LocalHost), 0));
        closedPort = probe.serverPort();
    }
    Declare(QStringLiteral("\\\\REFUSING\\Data = host=127.0.0.1 port=%1 user=kx7\n"
                           "\\\\SILENT\\Data = host=127.0.0.1 port=%2 user=kx7\n")
                .arg(closedPort)
                .arg(silent.serverPort())
                .toUtf8());
    for (const char* name : {"\\\\REFUSING\\Data\\FQDB020.bt6", "\\\\SILENT\\Data\\FQDB020.bt6"}) {
        SCOPED_TRACE(name);
        Handle codes(kCodes);
        EXPECT_PRED1(IsNetworkStatus, codes.Open(name));
        EXPECT_PRED1(IsNetworkStatus, Create(name, kCodes));
    }
}

TEST_F(RecordManagerServerTest, AServerGoneUnderAnOpenFileGivesANetworkStatusUntilItIsBack) {
    Handle codes(kCodes);
    ASSERT_NO_FATAL_FAILURE(OpenInOwnDatabase(QStringLiteral("outage"), codes, "KEPT"));

    Server()->Stop();
    // Neither "not found" nor success: the caller must learn that the server is gone.
    EXPECT_PRED1(IsNetworkStatus, codes.Get(Op::GetEqual, 0, KeyValue("KEPT", 10)));
    EXPECT_PRED1(IsNetworkStatus, codes.Insert(Record(kCodes, {{1, "LOST"}})));
    Handle again(kCodes);
    EXPECT_PRED1(IsNetworkStatus, again.Open(kCodesName));

    ASSERT_TRUE(Server()->Start()) << Server()->Failure().toStdString();
    DeclareDatabase(QStringLiteral("outage"));
    ASSERT_EQ(again.Open(kCodesName), Status::Ok);
    EXPECT_EQ(again.Get(Op::GetEqual, 0, KeyValue("KEPT", 10)), Status::Ok);
    EXPECT_EQ(again.Get(Op::GetEqual, 0, KeyValue("LOST", 10)), Status::KeyNotFound);
}

// A server that stops answering (its processes held still by the test): a call that takes only
// the answer given at once is told the file is in use, and so is the next while that answer is
// still to come; the connection stays, and once the server answers again an ordinary call takes
// the late answer and then gets its own.
TEST_F(RecordManagerServerTest, ACallTakingAnswersAtOnceFromAStalledServerIsInUseAndTheLinkStays) {
    Handle codes(kCodes);
    ASSERT_NO_FATAL_FAILURE(OpenInOwnDatabase(QStringLiteral("stall"), codes, "KEPT"));
    {
        const RecordManager::AnswerAtOnceScope atOnce;
        EXPECT_EQ(codes.Get(Op::GetEqual, 0, KeyValue("KEPT", 10)), Status::Ok);
    }

    ASSERT_TRUE(Server()->Stall());
    {
        const RecordManager::AnswerAtOnceScope atOnce;
        EXPECT_EQ(codes.Get(Op::GetEqual, 0, KeyValue("KEPT", 10)), Status::FileInUse);
        EXPECT_EQ(codes.Get(Op::GetEqual, 0, KeyValue("NONE", 10)), Status::FileInUse);
    }
    Server()->Resume();
    EXPECT_EQ(codes.Get(Op::GetEqual, 0, KeyValue("NONE", 10)), Status::KeyNotFound);
    EXPECT_EQ(codes.Get(Op::GetEqual, 0, KeyValue("KEPT", 10)), Status::Ok);
    EXPECT_EQ(codes.Insert(Record(kCodes, {{1, "MORE"}})), Status::Ok);
}

// The server's counterpart of a file removed under the running program: its handles do not
// write on into nothing, they learn that the file is gone.
TEST_F(RecordManagerServerTest, ATableDroppedUnderAnOpenFileIsNotFoundByItsHandles) {
    Handle codes(kCodes);
    ASSERT_NO_FATAL_FAILURE(OpenInOwnDatabase(QStringLiteral("dropped"), codes, "BEFORE"));
    ASSERT_EQ(codes.Get(Op::GetEqual, 0, KeyValue("BEFORE", 10)), Status::Ok);

    ASSERT_TRUE(
        Server()->Sql(QStringLiteral("DROP TABLE \"fqdb021.bt6\""), QStringLiteral("dropped")))
        << Server()->Failure().toStdString();
    EXPECT_EQ(codes.Insert(Record(kCodes, {{1, "AFTER"}})), Status::FileNotFound);
    EXPECT_EQ(codes.Update(Record(kCodes, {{1, "BEFORE"}, {11, "EDIT"}})), Status::FileNotFound);
    EXPECT_EQ(codes.Get(Op::GetFirst, 0), Status::FileNotFound);
}

// Two computers of a station, each with its own root declaring the same server share: the test
// is one, the peer process the other.
class SharedBaseTest : public RecordManagerServerTest {
protected:
    void SetUp() override {
        RecordManagerServerTest::SetUp();
        static int databases = 0;
        const QString database = QStringLiteral("shared%1").arg(++databases);
        ASSERT_TRUE(Server()->Sql(QStringLiteral("CREATE DATABASE ") + database));
        DeclareServerShare(site.Root(), Server()->ConnectionString(database));
        DeclareServerShare(otherRoot_.path(), Server()->ConnectionString(database));
        ASSERT_EQ(Create(kName, kTracks), Status::Ok);
    }

    // The peer process (recordmanager_peer.cpp) on the other computer.
    std::unique_ptr<PeerProcess> OtherComputer(const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KX7_ROOT"), otherRoot_.path());
        return std::make_unique<PeerProcess>(QStringLiteral(RECORDMANAGER_PEER), arguments,
                                             environment);
    }

    static inline const char* const kName = "\\\\SERVER\\Data\\BTRieve\\FQDBA22.bt6";
    QTemporaryDir otherRoot_;
};

TEST_F(SharedBaseTest, ARecordOneComputerWritesTheOtherReadsAndAStaleUpdateIsAConflict) {
    Handle tracks(kTracks);
    ASSERT_EQ(tracks.Open(kName), Status::Ok);
    ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, "A"}})), Status::Ok);
    ASSERT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("A", 8)), Status::Ok);

    // The other computer finds the record and rewrites it.
    auto other =
        OtherComputer({QStringLiteral("update"), QString::fromLatin1(kName), QStringLiteral("A")});
    EXPECT_EQ(other->ReadLine(), "0");
    ASSERT_TRUE(other->Finished());

    EXPECT_EQ(tracks.Update(tracks.record), Status::Conflict);
    ASSERT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("A", 8)), Status::Ok);
    EXPECT_EQ(tracks.record.at(99), 'P');
    EXPECT_EQ(tracks.Update(tracks.record), Status::Ok);
}

TEST_F(SharedBaseTest, AWriteBlockedByTheOtherComputerIsInUseUntilItsLockIsReleased) {
    Handle tracks(kTracks);
    ASSERT_EQ(tracks.Open(kName), Status::Ok);
    ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, "BEFORE"}})), Status::Ok);

    auto other = OtherComputer({QStringLiteral("hold-write"), QString::fromLatin1(kName)});
    ASSERT_EQ(other->ReadLine(), "holding");
    // The same key as the other computer's unfinished insert waits for it, then gives up.
    const QByteArray same = Record(kTracks, {{1, "HOLDER"}});
    EXPECT_EQ(tracks.Insert(same), Status::RecordInUse);
    // Reading and other writes go on meanwhile, without the other computer's unfinished write.
    EXPECT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("BEFORE", 8)), Status::Ok);
    EXPECT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("HOLDER", 8)), Status::KeyNotFound);
    EXPECT_EQ(tracks.Insert(Record(kTracks, {{1, "MINE"}})), Status::Ok);

    other->Tell("release");
    EXPECT_EQ(other->ReadLine(), "released");
    ASSERT_TRUE(other->Finished());
    EXPECT_EQ(tracks.Insert(same), Status::DuplicateKey);
    EXPECT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("HOLDER", 8)), Status::Ok);
}

}  // namespace
