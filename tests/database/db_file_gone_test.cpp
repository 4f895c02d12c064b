// A station-database file removed or replaced under the running program, as the database layer
// meets it through the real record manager: the next save comes back failed, so that no caller
// takes it for written, and is reported once (one box, whose line is the one "Err:" of the log).
#include <gtest/gtest.h>

#include <QFile>
#include <cstdio>
#include <functional>

#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"
#include "support/empty_base_site.h"

namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;
namespace T = TrackRecord;

const QString kCode = QStringLiteral("00000001");

int16_t CallOnTrack(int16_t op) {
    QString key = kCode;
    return Lib_Data_BTrieve::BTRieveStatus(0, op, key, 0, DbFile::Tracks, 1,
                                           QStringLiteral("Test:Save"));
}

RecordImage TrackBuffer() {
    return RecordImage(T::Layout, Db.DbRecordBuffer[size_t(DbFile::Tracks)]);
}

struct Underfoot {
    const char* what;
    // native: the open file's name; spare: a file of the same structure made beside it.
    std::function<void(const QString& native, const QString& spare)> change;
};

TEST(StationFileGone, ASaveIntoAFileRemovedOrReplacedUnderTheProgramFailsAndIsReportedOnce) {
    const Underfoot cases[] = {
        {"removed", [](const QString& native, const QString&) { QFile::remove(native); }},
        {"replaced by another file of the same name",
         [](const QString& native, const QString& spare) {
             ASSERT_EQ(std::rename(QFile::encodeName(spare).constData(),
                                   QFile::encodeName(native).constData()),
                       0);
         }},
    };
    for (const Underfoot& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyBaseSite base(1);
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        const QString native = base.site.Native(base.dataFolder + QStringLiteral("FQDBA22.bt6"));
        const QString spare = native + QStringLiteral(".spare");
        ASSERT_TRUE(QFile::copy(native, spare));
        base.Open({DbFile::Tracks});
        RecordImage track = TrackBuffer();
        track.Clear();
        track.SetText(T::Code, kCode);
        track.SetText(T::Title, QStringLiteral("Before"));
        ASSERT_EQ(CallOnTrack(Op::Insert), Status::Ok);
        ASSERT_EQ(CallOnTrack(Op::GetEqual), Status::Ok);

        c.change(native, spare);
        TrackBuffer().SetText(T::Title, QStringLiteral("After"));
        EXPECT_EQ(CallOnTrack(Op::Update), Status::IoError);
        ASSERT_EQ(base.boxes.size(), 1u);
        EXPECT_TRUE(base.boxes[0].text.contains(
            QStringLiteral("Err: 2: The application encountered an I/O error\n")))
            << base.boxes[0].text.toStdString();
        EXPECT_TRUE(base.boxes[0].text.contains(QStringLiteral("Faîtes une restauration")));
        const QStringList errors = base.site.LogLinesWith(QStringLiteral("Err:"));
        EXPECT_EQ(errors.size(), 1) << errors.join(u'\n').toStdString();
        // The box was answered Abort: the program runs on.
        EXPECT_EQ(EmptyBaseSite::EndedWith(), -1);
    }
}

}  // namespace
