// The artist sheet's picture: a picture chosen on its line, and the delete, show and import
// buttons of its category. Artist pictures are JPEG files named after the code; an artist never
// saved keeps its picture in a private file until its save gives it the code's name.
#include "records/artist_sheet_pictures.h"

#include <QDir>
#include <QImage>
#include <QTemporaryFile>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "dialogs/frm_picture.h"
#include "musicstory/ms_answer.h"
#include "musicstory/ms_cache_names.h"
#include "musicstory/ms_relay.h"
#include "platform/paths/path_mapper.h"
#include "platform/propertygrid/property_grid.h"
#include "records/artist_edit_buffer.h"
#include "records/picture_files.h"
#include "state/program_state.h"
#include "state/site_state.h"
#include "state/viewers_state.h"
#include "system/files.h"

namespace Lib_Records::ArtistSheet {

namespace {

using BlankText::IsBlank;
using BlankText::Trim;

const QString kValueLabel = QStringLiteral("Frm_Main:PropertyGridMS_ValueChanged");
const QString kButtonLabel = QStringLiteral("Frm_Main:PropertyGridMS_InplaceButtonDown");

const QString kAskDeletePicture =
    QStringLiteral("Voulez-vous supprimer l'image liée à cet artiste ?");
const QString kNoPictureChosen = QStringLiteral("Vous devez d'abord sélectionner une image.");
const QString kFileNotFound = QStringLiteral("Fichier non trouvé:");
const QString kAskReplacePicture =
    QStringLiteral("Il y a déjà une image associée à cet artiste. Voulez-vous la remplacer ?");

constexpr int16_t kPicture = 2046;

// The artist's own picture file: its code's name in the base's artist picture folder.
QString ArtistPictureFile(const QString& code, const QString& label) {
    const int16_t base = Program.CurrentBase;
    if (base < 0 || base >= int16_t(Site.Bases.size())) {
        Lib_Public::ReportError(label, ErrNo::OutOfRange,
                                QStringLiteral("Subscript out of range: base %1").arg(base));
        return {};
    }
    return Site.Bases[size_t(base)].ArtistImageFolder + Trim(code) + QStringLiteral(".jpg");
}

// An artist never saved has no file name of its own yet, and the folder's bare ".jpg" would be
// shared by every such artist of every workstation: its picture waits in a file of this run's
// own until the save files it under the new code.
QString PrivatePictureFile(const QString& label) {
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/kx7_artiste_XXXXXX.jpg"));
    file.setAutoRemove(false);
    if (!file.open()) {
        Lib_Public::ReportError(label, ErrNo::PathAccess,
                                QStringLiteral("Path/File access error: ") + file.fileTemplate());
        return {};
    }
    return Paths::ToWindows(file.fileName());
}

void ShowInPictureWindow(const QString& file) {
    if (!Viewers.FrmPictureLoaded) return;
    if (FrmPicture* window = FrmPicture::Loaded()) window->ChargerImage(file);
}

void DeletePicture(const Sheet& sheet, ArtistEditData& artist) {
    if (IsBlank(artist.Code) || !Lib_Systeme::File_Exist(artist.ImageFile, kButtonLabel, false))
        return;
    if (!AskYes(kAskDeletePicture)) return;
    Lib_Systeme::File_Delete(artist.ImageFile, kButtonLabel, Lib_Systeme::FileOp::DeleteDefault, 0);
    artist.ImageFile.clear();
    if (PropertyGrid::Item* line = Line(sheet, kPicture)) {
        line->SetPicturePath(QString());
        line->SetPicture(QImage());
    }
}

void ShowPicture(const Sheet& sheet, const ArtistEditData& artist) {
    FrmPicture* window = FrmPicture::Load(MainWindow(sheet));
    if (window == nullptr) return;
    window->ChargerImage(artist.ImageFile);
    window->show();
    window->raise();
}

void ImportPicture(const Sheet& sheet, ArtistEditData& artist) {
    const QString pictureId = Trim(MsAnswers().MsPicturesAnswer.SelId);
    if (pictureId.isEmpty()) {
        Warn(kNoPictureChosen);
        return;
    }
    // The ids come from the service's answers; the display stores pictures only under ids fit
    // for a file name.
    const QString artistId = Trim(MsAnswers().MsSearchAnswer.SelId);
    if (!Lib_MusicStory::SafeSelId(artistId) || !Lib_MusicStory::SafeSelId(pictureId)) {
        Lib_Public::ReportError(kButtonLabel, ErrNo::InvalidCall,
                                QStringLiteral("Id refused: ") + artistId + u' ' + pictureId);
        return;
    }
    const QString cache = Lib_MusicStory::MusicStoryWorkFolder() + QStringLiteral("MS_06_Img_") +
                          artistId + u'_' + pictureId + QStringLiteral(".jpg");
    if (!Lib_Systeme::File_Exist(cache, kButtonLabel, false)) {
        Warn(kFileNotFound + QStringLiteral("\r\n\r\n") + cache);
        return;
    }
    if (Lib_Systeme::File_Exist(artist.ImageFile, kButtonLabel, false) &&
        !AskYes(kAskReplacePicture)) {
        return;
    }
    artist.ImageFile = IsBlank(artist.Code) ? PrivatePictureFile(kButtonLabel)
                                            : ArtistPictureFile(artist.Code, kButtonLabel);
    if (artist.ImageFile.isEmpty()) return;
    if (!Lib_Systeme::File_Copy(cache, artist.ImageFile, Lib_Systeme::FileOp::CopyDefault, 0))
        return;
    if (PropertyGrid::Item* line = Line(sheet, kPicture)) {
        line->SetPicturePath(artist.ImageFile);
        line->SetPicture(QImage(Paths::ToNative(artist.ImageFile)));
    }
    ShowInPictureWindow(artist.ImageFile);
}

}  // namespace

// A picture chosen on the picture line becomes the artist's picture file.
void PictureChanged(const PropertyGrid::Item& line, ArtistEditData& artist) {
    if (line.Kind() != PropertyGrid::ItemKind::Picture) return;
    const QString path = line.PicturePath();
    if (!IsBlank(path)) {
        const bool newArtist = IsBlank(artist.Code);
        const QString own = newArtist ? QString() : ArtistPictureFile(artist.Code, kValueLabel);
        if (newArtist || (!own.isEmpty() && Trim(path).compare(own, Qt::CaseInsensitive) != 0)) {
            const QString target = newArtist ? PrivatePictureFile(kValueLabel) : own;
            if (!target.isEmpty() && Lib_Records::StoreAsJpeg(Trim(path), target, kValueLabel))
                artist.ImageFile = target;
        }
    }
    ShowInPictureWindow(artist.ImageFile);
}

void PictureButton(const Sheet& sheet, int16_t button, ArtistEditData& artist) {
    switch (button) {
        case 1: DeletePicture(sheet, artist); break;
        case 2: ShowPicture(sheet, artist); break;
        case 3: ImportPicture(sheet, artist); break;
        default: break;
    }
}

}  // namespace Lib_Records::ArtistSheet
