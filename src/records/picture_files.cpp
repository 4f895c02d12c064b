// The JPEG filing of picture_files.h. The picture is made in memory and written through the
// whole-file write, so that a full disk fails the filing instead of leaving a cut picture.
#include "records/picture_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "core/error_reporter.h"
#include "core/message_box.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/whole_file.h"

namespace Lib_Records {

// Both branches only fill bytes, and the target is touched after the source has been read or
// encoded in full, so an unreadable source returns false with the target as it was.
bool StoreAsJpeg(const QString& source, const QString& target, const QString& label) {
    const QString from = Paths::ToNative(source);
    const QString to = Paths::ToNative(target);
    QByteArray bytes;
    // The format is found from the file's content, not its extension: a JPEG named cover.png is
    // copied as it is, which spares it a second lossy encoding.
    if (QImageReader::imageFormat(from) == "jpeg") {
        QFile input(from);
        if (input.open(QIODevice::ReadOnly)) bytes = input.readAll();
        // One test covers a failed open and a read that broke off midway; without it, empty or cut
        // bytes would be written as the picture.
        if (input.error() != QFileDevice::NoError) {
            Lib_Public::ReportError(label, ErrNo::PathAccess,
                                    QStringLiteral("Path/File access error: ") + source +
                                        QStringLiteral(": ") + input.errorString());
            return false;
        }
    } else {
        const QImage picture(from);
        if (picture.isNull()) {
            Lib_Public::ReportError(label, ErrNo::InvalidPicture,
                                    QStringLiteral("Invalid picture: ") + source);
            return false;
        }
        QBuffer encoded(&bytes);
        // The format is named because a buffer has no file extension to deduce it from.
        if (!encoded.open(QIODevice::WriteOnly) || !picture.save(&encoded, "JPG")) {
            Lib_Public::ReportError(label, ErrNo::InvalidPicture,
                                    QStringLiteral("Picture not encoded as JPEG: ") + source);
            return false;
        }
    }
    QDir().mkpath(QFileInfo(to).absolutePath());
    QString error;
    if (Lib_Systeme::SaveWholeFile(to, bytes, &error)) return true;
    Lib_Public::ReportError(
        label, ErrNo::PathAccess,
        QStringLiteral("Path/File access error: ") + target + QStringLiteral(": ") + error);
    return false;
}

// imageFile changes only once the picture is stored; after a missing source or a failed store it
// still names the file chosen.
void FilePicture(const QString& target, QString& imageFile, bool sizeCheck, const QString& label) {
    // Already filed under its own name, so there is nothing to read or rewrite.
    if (imageFile == target) return;
    if (!Lib_Systeme::File_Exist(imageFile, label, sizeCheck)) return;
    if (StoreAsJpeg(imageFile, target, label)) imageFile = target;
}

bool CopyOver(const QString& source, const QString& target, const QString& notReplaced,
              const QString& label) {
    if (!Lib_Systeme::File_Exist(source, label, false)) return false;
    if (Lib_Systeme::File_Exist(target, label, false)) {
        Lib_Systeme::File_Delete(target, label, Lib_Systeme::FileOp::DeleteDefault, 0);
    }
    // The target is looked for again after the delete: if it is still there, the copy is not
    // attempted and the user gets the same message as for a failed copy.
    if (Lib_Systeme::File_Exist(target, label, false) ||
        !Lib_Systeme::File_Copy(source, target, Lib_Systeme::FileOp::CopyDefault, 0)) {
        Lib_Public::ShowMessageBox(notReplaced + QStringLiteral("\r\n\r\n") + target,
                                   MsgBox::Buttons::Ok, MsgBox::Icon::Critical, Program.Caption);
        return false;
    }
    return true;
}

}  // namespace Lib_Records
