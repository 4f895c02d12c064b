// The temporary site of the record manager's engine tests: a station database folder under a
// temporary KX7_ROOT, helpers to create and open a file and to walk a key, and a Stop at the end
// so no test leaves a file open for the next.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <vector>

#include "platform/paths/path_mapper.h"
#include "platform/text/cp1252.h"
#include "recordmanager_fixture.h"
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

}  // namespace RmTest
