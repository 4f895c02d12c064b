// The picture window of frm_picture.h: its load and unload (left and top in the positions file's
// [FrmPos] section) and the showing of a picture file, measured from the picture itself and
// stretched to a square of its longer side.
#include "dialogs/frm_picture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

#include "core/error_reporter.h"
#include "core/settings_files.h"
#include "platform/paths/path_mapper.h"
#include "shell/look.h"
#include "shell/window_positions.h"
#include "state/viewers_state.h"
#include "system/files.h"

// The window's holder needs no reset: a window gone reads as not loaded.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
WindowHolder<FrmPicture> FrmPicture::holder_;

namespace {

const QString kLoadLabel = QStringLiteral("FrmPicture:Form_Load");
const QString kUnloadLabel = QStringLiteral("FrmPicture:Form_Unload");
const QString kChargerImageLabel = QStringLiteral("FrmPicture:ChargerImage");
const QString kNoPicture = QStringLiteral("Image absente");

// The error a file that holds no readable picture raises.
constexpr int32_t kInvalidPicture = 481;

// Design sizes, in twips: the window, and the picture area, whose side is the longest a picture
// is shown with.
constexpr int kDesignWidth = 7005;
constexpr int kDesignHeight = 7005;
constexpr int kImgSideTwips = 6975;

constexpr Qt::WindowStates kNotNormal =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// The side of the square a picture is stretched to: its longer side, at most the design side.
int ShownSide(const QSize& picture) {
    const int limit = qRound(double(kImgSideTwips) / TwipsPerPixel);
    return std::min(std::max(picture.width(), picture.height()), limit);
}

}  // namespace

FrmPicture::FrmPicture(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("FrmPicture"));
    setWindowTitle(DesignCaption);
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(TwipsToPixels(kDesignWidth), TwipsToPixels(kDesignHeight));
    Img = new QLabel(this);
    Img->setObjectName(QStringLiteral("Img"));
    Img->setScaledContents(true);
    Img->setAlignment(Qt::AlignCenter);
    Img->setTextFormat(Qt::PlainText);
    Img->setText(kNoPicture);
    Img->setGeometry(0, 0, TwipsToPixels(kImgSideTwips), TwipsToPixels(kImgSideTwips));
    Form_Load();
}

FrmPicture::~FrmPicture() {
    // Destroyed with its owner without a close: the program is going away with the window open.
    if (!unloaded_) Form_Unload();
}

FrmPicture* FrmPicture::Load(QWidget* owner) {
    return holder_.Load([owner] { return new FrmPicture(owner); });
}

FrmPicture* FrmPicture::Loaded() {
    return holder_.Loaded();
}

void FrmPicture::Form_Load() {
    Lib_Public::EntryTrace(kLoadLabel);
    Lib_Public::TrapStep(kLoadLabel, [this] { Lib_Look::LookFenetre(this); });
    Lib_Public::TrapStep(kLoadLabel, [this] {
        QString suffix;
        Lib_Public::PositionFeuille(this, suffix);
    });
    Viewers.FrmPictureLoaded = true;
}

void FrmPicture::Form_Unload() {
    Lib_Public::EntryTrace(kUnloadLabel);
    unloaded_ = true;
    Lib_Public::TrapStep(kUnloadLabel, [this] {
        QString suffix;
        Lib_Public::PositionFeuilleSauvegarde(this, suffix);
    });
    if (holder_.Loaded() == this) {
        holder_.Release(this);
        Viewers.FrmPictureLoaded = false;
    }
}

void FrmPicture::closeEvent(QCloseEvent* event) {
    if (!unloaded_) Form_Unload();
    event->accept();
}

// An empty window says why it is empty: the record has no picture, or its file is missing or
// unreadable.
void FrmPicture::ClearPicture() {
    Img->setPixmap(QPixmap());
    Img->setText(kNoPicture);
    Img->setGeometry(rect());
}

void FrmPicture::ChargerImage(const QString& FichierImage) {
    Lib_Public::EntryTrace(kChargerImageLabel);
    Lib_Public::TrapStep(kChargerImageLabel, [&] {
        if (!Lib_Systeme::File_Exist(FichierImage, kChargerImageLabel, true)) {
            ClearPicture();
            return;
        }
        QImageReader reader(Paths::ToNative(FichierImage));
        const QImage picture = reader.read();
        // What cannot be shown must not stay on screen as the picture of another record.
        if (picture.isNull()) {
            ClearPicture();
            Lib_Public::ReportError(
                kChargerImageLabel, kInvalidPicture,
                QStringLiteral("Invalid picture (") + reader.errorString() + QStringLiteral(")"));
            return;
        }
        // The picture area is always a square: the picture is stretched to it.
        const int side = ShownSide(picture.size());
        const QSize shown(side, side);
        Img->setGeometry(0, 0, side, side);
        // The window's caption and borders come on top of its inner size.
        if (!(windowState() & kNotNormal)) resize(shown);
        Img->setPixmap(QPixmap::fromImage(
            picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    });
    Lib_Public::TrapStep(kChargerImageLabel, [&] { setWindowTitle(FichierImage); });
}
