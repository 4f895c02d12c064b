// The database call waiting for a lock that another program holds: its waits keep events running
// (datagrams are read and the suite's checks answered), and the call writes its record once the
// other program lets go.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <vector>

#include "database/db_call.h"
#include "database/db_files.h"
#include "database/file_table.h"
#include "platform/msgbox/msgbox.h"
#include "platform/text/cp1252.h"
#include "state/db_state.h"
#include "state/settings_state.h"
#include "support/hook_scope.h"
#include "support/peer_process.h"
#include "support/pg_server.h"
#include "support/temp_site.h"

namespace {

const QString kFolder = QStringLiteral("C:\\BTRieve\\Data\\");
const QString kLabel = QStringLiteral("Test:Waiting");

// A program of the suite checking that we are alive, every 100 ms, on 127.0.0.1; our side answers
// from its socket's event, as the UDP hub does. The times of the answers are kept.
class Checks {
public:
    explicit Checks(const QElapsedTimer& clock) : clock_(clock) {
        const QHostAddress loopback(QHostAddress::LocalHost);
        EXPECT_TRUE(ours_.bind(loopback, 0));
        EXPECT_TRUE(suite_.bind(loopback, 0));
        QObject::connect(&ours_, &QUdpSocket::readyRead, [this] {
            while (ours_.hasPendingDatagrams()) {
                const QNetworkDatagram check = ours_.receiveDatagram();
                if (!check.data().startsWith("<Do:Check>")) continue;
                ours_.writeDatagram("<Check:1>", check.senderAddress(), check.senderPort());
            }
        });
        QObject::connect(&suite_, &QUdpSocket::readyRead, [this] {
            while (suite_.hasPendingDatagrams()) {
                if (suite_.receiveDatagram().data().startsWith("<Check:")) {
                    answers.push_back(clock_.elapsed());
                }
            }
        });
        QObject::connect(&every_, &QTimer::timeout, [this, loopback] {
            suite_.writeDatagram("<Do:Check><Address:127.0.0.1><Id:1>", loopback,
                                 ours_.localPort());
        });
        every_.start(100);
    }

    std::vector<qint64> answers;

private:
    const QElapsedTimer& clock_;
    QUdpSocket ours_;
    QUdpSocket suite_;
    QTimer every_;
};

// The call of the tests below on a base in folder: it inserts the record with the key given while
// the other program holds its own unfinished insert of "HOLDER  ", and ends with expected.
void WaitForTheOtherProgram(const TempSite& site, const QString& folder, const char* code,
                            int16_t expected) {
    Db = DbState();
    Lib_Data_BTrieve_2::InitGeneralData();
    Settings.ZoneDataFolder[0] = folder;
    QDir().mkpath(site.Native(folder));
    std::vector<MsgBox::Request> boxes;
    const BoxAnswererScope answerer([&boxes](const MsgBox::Request& request) {
        boxes.push_back(request);
        return MsgBox::Answer::Abort;
    });
    const QString name = folder + QStringLiteral("FQDBA22.bt6");
    Lib_Data_BTrieve::InitStructureFichierBTR(22, true);
    ASSERT_EQ(Lib_Data_BTrieve::CreationStructureVide(name), 0);
    Lib_Data_BTrieve::FichierPervasiveOuvrir(0, 1, 1, 22, 0);
    ASSERT_TRUE(Db.DbFileOpen[0][1][22]);

    PeerProcess holder(QStringLiteral(RECORDMANAGER_PEER), {QStringLiteral("hold-write"), name});
    ASSERT_EQ(holder.ReadLine(), "holding");

    QElapsedTimer clock;
    clock.start();
    Checks checks(clock);
    // The other program lets go after 5 s, told so by an event that can only run inside the
    // call's waits.
    qint64 releasedAt = -1;
    QTimer::singleShot(5000, [&] {
        holder.Tell("release");
        releasedAt = clock.elapsed();
    });

    Db.DbRecordBuffer[22] = Cp1252::Encode(QString::fromLatin1(code)).leftJustified(908, ' ');
    QString key = QString::fromLatin1(code);
    const qint64 start = clock.elapsed();
    EXPECT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, 2, key, 0, 22, 1, kLabel), expected);
    const qint64 end = clock.elapsed();

    EXPECT_GT(releasedAt, start);
    EXPECT_LT(releasedAt, end);
    // Answers came all through the call, never more than a pause and an attempt apart.
    std::vector<qint64> during;
    std::copy_if(checks.answers.begin(), checks.answers.end(), std::back_inserter(during),
                 [&](qint64 at) { return at >= start && at <= end; });
    ASSERT_FALSE(during.empty());
    qint64 longest = during.front() - start;
    for (size_t i = 1; i < during.size(); ++i) {
        longest = std::max(longest, during[i] - during[i - 1]);
    }
    longest = std::max(longest, end - during.back());
    EXPECT_LT(longest, 2000) << during.size() << " answers in " << end - start << " ms";

    EXPECT_EQ(holder.ReadLine(), "released");
    EXPECT_TRUE(holder.Finished());
    for (const char* written : {"HOLDER  ", code}) {
        key = QString::fromLatin1(written);
        EXPECT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, 5, key, 0, 22, 1, kLabel), 0) << written;
    }
    EXPECT_TRUE(boxes.empty());
    Lib_Data_BTrieve::FichierPervasiveFermer(0, 1, 1, 22);
    Db = DbState();
}

TEST(DatabaseCallWait, ALockHeldByAnotherProgramIsWaitedForWhileChecksAreAnswered) {
    TempSite site;
    WaitForTheOtherProgram(site, kFolder, "00000001", 0);
}

// On a server the other program's unfinished insert holds its key only: the same key waits for
// it, and once it is written the call's insert is a duplicate, which is the caller's to handle.
TEST(DatabaseCallWait, ALockHeldByAnotherComputerOnTheServerIsWaitedForWhileChecksAreAnswered) {
    PgServer server;
    ASSERT_TRUE(server.Start()) << server.Failure().toStdString();
    TempSite site;
    DeclareServerShare(site.Root(), server.ConnectionString());
    WaitForTheOtherProgram(site, QStringLiteral("\\\\SERVER\\Data\\BTRieve\\Data\\"), "HOLDER  ",
                           5);
}

}  // namespace
