// The filing of a station's picture on a full disk: a JPEG copied and a picture encoded each fail
// with the system's reason, the picture already filed staying as it was.
#include "records/picture_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "support/full_folder.h"
#include "support/temp_site.h"

namespace {

const QString kTarget = QStringLiteral("C:\\Images\\Artistes\\00000001.jpg");

TEST(PictureFiles, AFullDiskLeavesTheFiledPictureAsItWasAndSaysWhy) {
    struct Case {
        const char* what;
        const char* format;  // of the chosen picture
    };
    const Case cases[] = {{"a JPEG, copied", "JPG"}, {"a PNG, encoded", "PNG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempSite site;
        const QString source =
            QStringLiteral("C:\\Choisie.") + QString::fromLatin1(c.format).toLower();
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(site.Native(source), c.format));
        const QString target = site.Native(kTarget);
        WriteBytes(target, "the filed picture");
        const QString folder = QFileInfo(target).path();
        bool stored = true;
        {
            FullFolder full(folder);
            ASSERT_TRUE(full.Full());
            stored = Lib_Records::StoreAsJpeg(source, kTarget, QStringLiteral("Test:Picture"));
            EXPECT_EQ(ReadBytes(target), QByteArray("the filed picture"));
            full.Empty();
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral("00000001.jpg")});
        }
        EXPECT_FALSE(stored);
        const QStringList told = site.LogLinesWith(QStringLiteral("Path/File access error: ") +
                                                   kTarget + QStringLiteral(": No space left"));
        EXPECT_EQ(told.size(), 1);
    }
}

}  // namespace
