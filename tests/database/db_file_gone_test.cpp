// A station-database file removed or replaced under the running program, as the database layer
// meets it through the real record manager: the next save of the record read before comes back
// failed, so that no caller takes it for written, and is reported once (one box, whose line and
// the line of its answer are the only ones of the log with "Err:"); a file put in the place of
// the old one is used from then on.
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
    int16_t status;          // the save's
    const char* text;        // its status line in the box
    bool restoreAdvice;      // whether the box tells the user to restore the file
    int16_t nextSaveStatus;  // a save of a new record afterwards
};

TEST(StationFileGone, ASaveIntoAFileRemovedOrReplacedUnderTheProgramFailsAndIsReportedOnce) {
    const Underfoot cases[] = {
        {"removed", [](const QString& native, const QString&) { QFile::remove(native); },
         Status::IoError, "Err: 2: The application encountered an I/O error\n", true,
         Status::IoError},
        // The record read is not in the new file.
        {"replaced by another file of the same name",
         [](const QString& native, const QString& spare) {
             ASSERT_EQ(std::rename(QFile::encodeName(spare).constData(),
                                   QFile::encodeName(native).constData()),
                       0);
         },
         Status::InvalidPositioning, "Err: 8: The current positioning is invalid\n", false,
         Status::Ok},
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
        EXPECT_EQ(CallOnTrack(Op::Update), c.status);
        ASSERT_EQ(base.boxes.size(), 1u);
        EXPECT_TRUE(base.boxes[0].text.contains(QString::fromLatin1(c.text)))
            << base.boxes[0].text.toStdString();
        EXPECT_EQ(base.boxes[0].text.contains(QStringLiteral("Faîtes une restauration")),
                  c.restoreAdvice);
        const QStringList errors = base.site.LogLinesWith(QStringLiteral("Err:"));
        ASSERT_EQ(errors.size(), 2) << errors.join(u'\n').toStdString();
        EXPECT_TRUE(errors[0].contains(QStringLiteral(":Box: "))) << errors[0].toStdString();
        // The box was answered Abort: the program runs on.
        EXPECT_TRUE(errors[1].contains(QStringLiteral(":Box answered Abort: ")))
            << errors[1].toStdString();
        EXPECT_EQ(EmptyBaseSite::EndedWith(), -1);

        base.boxes.clear();
        TrackBuffer().SetText(T::Code, QStringLiteral("00000002"));
        QString key = QStringLiteral("00000002");
        EXPECT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::Insert, key, 0, DbFile::Tracks, 1,
                                                  QStringLiteral("Test:Save")),
                  c.nextSaveStatus);
    }
}

}  // namespace
