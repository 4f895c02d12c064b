// The local database server that the server engine's tests run against: it starts on a free
// loopback port, answers, and stops so that clients are refused.
#include <gtest/gtest.h>

#include "support/pg_server.h"

namespace {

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

}  // namespace
