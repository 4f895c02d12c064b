// The picture window: a picture stretched to a square of its longer side, at most 465 pixels, and
// the window sized to it; a missing, empty or unreadable file clearing the picture and keeping the
// size; a maximised window keeping its size; the loaded flag and the saved place.
#include "dialogs/frm_picture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "core/settings_files.h"
#include "state/viewers_state.h"
#include "support/temp_site.h"
#include "system/ini.h"

namespace {

// Ends in a backslash so that a file name can be appended as it is. Tests turn the result into a
// real path with `site.Native` to write the file, but hand the window the unconverted path, which
// is also the caption they expect.
const QString kFolder = QStringLiteral("C:\\Images\\");

class FrmPictureTest : public ::testing::Test {
protected:
    // `Viewers` is a global, so it is put back to its defaults before each test; the loaded flag
    // checked below would otherwise depend on the test run before.
    void SetUp() override { Viewers = ViewersState(); }
    void TearDown() override {
        if (FrmPicture* window = FrmPicture::Loaded()) window->close();
        // A deletion put off with `deleteLater` waits for an event loop, and none runs between
        // tests. Asking for this event type by name delivers it at once, so the window is gone
        // before the state is reset on the next line.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Viewers = ViewersState();
    }

    // A picture of that size, left half red and right half blue, written in the given format.
    QString WritePicture(const QString& name, QSize size, const char* format) const {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        for (int y = 0; y < size.height(); ++y) {
            // Blue starts at half the width: for a picture 200 wide, columns 0 to 99 stay red and
            // 100 to 199 turn blue. The value is opaque blue in alpha, red, green, blue order.
            for (int x = size.width() / 2; x < size.width(); ++x) image.setPixel(x, y, 0xff0000ff);
        }
        const QString path = kFolder + name;
        // These two checks use EXPECT because a function that returns a value cannot hold an
        // ASSERT.
        EXPECT_TRUE(QDir().mkpath(site.Native(kFolder)));
        EXPECT_TRUE(image.save(site.Native(path), format));
        return path;
    }
    // No folder is made here. The test that calls this first writes a picture through
    // `WritePicture`, which creates it.
    QString WriteFile(const QString& name, const QByteArray& bytes) const {
        const QString path = kFolder + name;
        WriteBytes(site.Native(path), bytes);
        return path;
    }

    // Reads from the file and section that the saved-place test writes to, so both sides use the
    // name built by `NomFichierSettings`.
    static QString Positions(const QString& key) {
        return Lib_Systeme::LectureIni(
            Lib_Public::NomFichierSettings(QStringLiteral("_Positions"), QStringLiteral(".Ini")),
            QStringLiteral("FrmPos"), key, QString());
    }

    // With no picture the answer is an invalid size, -1 by -1, which can equal none of the
    // expected sizes.
    static QSize PictureSize(const FrmPicture* window) {
        return window->Img->pixmap().isNull() ? QSize() : window->Img->pixmap().size();
    }

    // As a member, the site is built before `SetUp` and destroyed after `TearDown`, so the window
    // is closed while its files still exist.
    TempSite site;
};

TEST_F(FrmPictureTest, StretchesAPictureToASquareWithinTheLimitAndSizesTheWindowToIt) {
    struct Case {
        const char* name;
        QSize picture;
        const char* format;
        QSize shown;
    };
    // The side shown is the smaller of the longer side and 465: 300 x 900 gives 465, while 40 x
    // 120 gives 120, its width stretched threefold. The 465 case sits exactly on the limit.
    const Case cases[] = {
        {"small.png", {200, 100}, "PNG", {200, 200}}, {"wide.jpg", {1000, 400}, "JPG", {465, 465}},
        {"tall.png", {300, 900}, "PNG", {465, 465}},  {"limit.png", {465, 465}, "PNG", {465, 465}},
        {"narrow.png", {40, 120}, "PNG", {120, 120}},
    };
    // One window takes all the cases in turn. The last, 120 after three of 465, shows that the
    // window shrinks again as well as grows.
    FrmPicture* window = FrmPicture::Load(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WritePicture(QString::fromLatin1(c.name), c.picture, c.format);
        window->ChargerImage(path);
        EXPECT_EQ(PictureSize(window), c.shown);
        EXPECT_EQ(window->Img->geometry(), QRect(QPoint(0, 0), c.shown));
        EXPECT_EQ(window->size(), c.shown);
        EXPECT_EQ(window->windowTitle(), path);
        // The picture itself, left half red and right half blue (within the loss of a JPEG).
        const QImage shown = window->Img->pixmap().toImage();
        // The samples lie near the outer edges on the middle row, far from the seam where
        // stretching mixes the colours: for 200 pixels, columns 2 and 197 on row 100.
        const QColor left = shown.pixel(2, c.shown.height() / 2);
        const QColor right = shown.pixel(c.shown.width() - 3, c.shown.height() / 2);
        EXPECT_TRUE(left.red() > 200 && left.blue() < 60) << left.name().toStdString();
        EXPECT_TRUE(right.blue() > 200 && right.red() < 60) << right.name().toStdString();
    }
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Err: ")).isEmpty());
}

TEST_F(FrmPictureTest, AFileWithoutAPictureClearsThePictureAndKeepsTheWindowsSize) {
    // `written` tells whether the file exists at all, and `reported` whether loading it must add
    // one error line. Only a file with unreadable content is reported; an empty or missing one
    // stays silent.
    struct Case {
        const char* name;
        QByteArray bytes;
        bool written;
        bool reported;
    };
    const Case cases[] = {
        {"empty.png", QByteArray(), true, false},
        {"notes.jpg", QByteArray("Not a picture, only some text.\r\n"), true, true},
        {"missing.png", QByteArray(), false, false},
    };
    FrmPicture* window = FrmPicture::Load(nullptr);
    const QString before = WritePicture(QStringLiteral("before.png"), {300, 150}, "PNG");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a picture that loaded, so there is something to clear. From the
        // second case on, this also shows that a good load removes the notice left by the case
        // before.
        window->ChargerImage(before);
        ASSERT_EQ(PictureSize(window), QSize(300, 300));
        EXPECT_TRUE(window->Img->text().isEmpty());
        // The log keeps growing over the cases, so the count is taken just before the load and
        // only the difference is checked.
        const int reports = site.LogLinesWith(QStringLiteral("Err: 481")).size();

        const QString path = c.written ? WriteFile(QString::fromLatin1(c.name), c.bytes)
                                       : kFolder + QString::fromLatin1(c.name);
        window->ChargerImage(path);
        EXPECT_TRUE(window->Img->pixmap().isNull());
        // The empty window says why, over the whole window.
        EXPECT_EQ(window->Img->text(), QStringLiteral("Image absente"));
        EXPECT_EQ(window->Img->geometry(), window->rect());
        EXPECT_EQ(window->size(), QSize(300, 300));
        EXPECT_EQ(window->windowTitle(), path);
        EXPECT_EQ(site.LogLinesWith(QStringLiteral("Err: 481")).size(),
                  reports + (c.reported ? 1 : 0));
    }
    // An empty path is accepted too: the caption goes from the path of the missing file to
    // nothing.
    window->ChargerImage(QString());
    EXPECT_TRUE(window->Img->pixmap().isNull());
    EXPECT_EQ(window->windowTitle(), QString());
}

TEST_F(FrmPictureTest, AMaximisedWindowChangesPictureAndCaptionButNotItsSize) {
    FrmPicture* window = FrmPicture::Load(nullptr);
    window->show();
    window->setWindowState(Qt::WindowMaximized);
    // Taken after maximising, so the comparison holds whatever the size of the screen.
    const QSize maximised = window->size();
    const QString path = WritePicture(QStringLiteral("small.png"), {200, 100}, "PNG");
    window->ChargerImage(path);
    EXPECT_EQ(window->size(), maximised);
    // The picture still follows the square rule, 200 x 100 becoming 200 x 200; only the resizing
    // of the window is left out.
    EXPECT_EQ(PictureSize(window), QSize(200, 200));
    EXPECT_EQ(window->windowTitle(), path);
}

TEST_F(FrmPictureTest, IsLoadedOnceAtItsSavedPlaceAndSavesItWhenClosed) {
    const QString file =
        Lib_Public::NomFichierSettings(QStringLiteral("_Positions"), QStringLiteral(".Ini"));
    // Places are stored at 15 units to a pixel: 450 and 600 become the point (30, 40) checked
    // below. They must be written before the first `Load`, which places the window.
    Lib_Systeme::EcritureIni(file, QStringLiteral("FrmPos"), QStringLiteral("FrmPicture_Left"),
                             QStringLiteral("450"));
    Lib_Systeme::EcritureIni(file, QStringLiteral("FrmPos"), QStringLiteral("FrmPicture_Top"),
                             QStringLiteral("600"));
    EXPECT_FALSE(Viewers.FrmPictureLoaded);

    FrmPicture* window = FrmPicture::Load(nullptr);
    EXPECT_TRUE(Viewers.FrmPictureLoaded);
    // A second `Load` returns the existing window, so callers share one instance.
    EXPECT_EQ(FrmPicture::Load(nullptr), window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Image"));
    EXPECT_EQ(window->pos(), QPoint(30, 40));

    window->move(60, 80);
    window->close();
    // The flag and the pointer are checked only after the deferred deletion, once the window is
    // really gone. The place saved is that of the move, 60 x 15 = 900 and 80 x 15 = 1200.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Viewers.FrmPictureLoaded);
    EXPECT_EQ(FrmPicture::Loaded(), nullptr);
    EXPECT_EQ(Positions(QStringLiteral("FrmPicture_Left")), QStringLiteral("900"));
    EXPECT_EQ(Positions(QStringLiteral("FrmPicture_Top")), QStringLiteral("1200"));
}

TEST_F(FrmPictureTest, PictureOfTheWindow) {
    FrmPicture* window = FrmPicture::Load(nullptr);
    window->ChargerImage(WritePicture(QStringLiteral("wide.png"), {1000, 400}, "PNG"));
    window->show();
    const QString folder = QStringLiteral(KX7_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QImage picture = window->grab().toImage();
    // The capture is measured in device pixels, so 465 also assumes a display ratio of 1.
    EXPECT_EQ(picture.size(), QSize(465, 465));
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/FrmPicture.png"), "PNG"));
}

}  // namespace
