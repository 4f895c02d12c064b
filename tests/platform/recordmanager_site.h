// The temporary site of the record manager's engine tests: a station database folder under a
// temporary KX7_ROOT, helpers to create and open a file and to walk a key, and a Stop at the end
// so no test leaves a file open for the next.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <memory>
#include <vector>

#include "platform/paths/path_mapper.h"
#include "platform/text/cp1252.h"
#include "recordmanager_fixture.h"
#include "support/pg_server.h"
#include "support/temp_site.h"

namespace RmTest {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;

// Windows-1252 bytes of a text.
inline QByteArray Text(const QString& text) {
    return Cp1252::Encode(text);
}

inline std::vector<QByteArray> Reversed(std::vector<QByteArray> v) {
    return {v.rbegin(), v.rend()};
}

class RecordManagerTest : public ::testing::Test {
protected:
    RecordManagerTest() { QDir().mkpath(Paths::ToNative(QStringLiteral("C:\\BTRieve\\Data"))); }
    ~RecordManagerTest() override { Stop(); }

    // Creates and opens a file; the handle stays open for the test.
    void CreateOpen(Handle& handle, const FileDef& def, const char* name) {
        ASSERT_EQ(Create(name, def), Status::Ok);
        ASSERT_EQ(handle.Open(name), Status::Ok);
    }

    // The field at (position, length) of every record met walking key k from one end.
    std::vector<QByteArray> Walk(Handle& handle, int keyNumber, int position, int length,
                                 bool forward) {
        std::vector<QByteArray> seen;
        int16_t status = handle.Get(forward ? Op::GetFirst : Op::GetLast, keyNumber);
        for (int guard = 0; status == Status::Ok && guard < 1000; ++guard) {
            seen.push_back(handle.record.mid(position - 1, length));
            status = handle.Get(forward ? Op::GetNext : Op::GetPrevious, keyNumber);
        }
        EXPECT_EQ(status, Status::EndOfFile);
        return seen;
    }

    TempSite site;
};

// The engines a file can live on: the embedded one (a base on a local disk) and the server one
// (a base on a declared server share).
enum class Engine { Embedded, Server };

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Embedded ? "Embedded" : "Server";
}

// The behaviour every engine must show, run once per engine. On the server, each test gets a
// database of its own on one local server that the test program starts once.
class RecordManagerEngineTest : public RecordManagerTest,
                                public ::testing::WithParamInterface<Engine> {
protected:
    static void TearDownTestSuite() { Server().reset(); }

    void SetUp() override {
        if (GetParam() != Engine::Server) return;
        if (!Server()) {
            Server() = std::make_unique<PgServer>();
            ASSERT_TRUE(Server()->Start()) << Server()->Failure().toStdString();
        }
        static int databases = 0;
        const QString database = QStringLiteral("station%1").arg(++databases);
        ASSERT_TRUE(Server()->Sql(QStringLiteral("CREATE DATABASE ") + database))
            << Server()->Failure().toStdString();
        DeclareServerShare(site.Root(), Server()->ConnectionString(database));
        ServerShareFolder() = "\\\\SERVER\\Data\\";
    }
    void TearDown() override {
        Stop();
        ServerShareFolder().clear();
    }

    // The one server of the suite's server runs, started by the first of them.
    static std::unique_ptr<PgServer>& Server() {
        static std::unique_ptr<PgServer> server;
        return server;
    }
};

}  // namespace RmTest
