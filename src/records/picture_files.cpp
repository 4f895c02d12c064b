// The JPEG filing of picture_files.h.
#include "records/picture_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include "core/error_reporter.h"
#include "core/message_box.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "system/files.h"

namespace Lib_Records {

bool StoreAsJpeg(const QString& source, const QString& target, const QString& label) {
    const QString from = Paths::ToNative(source);
    const QString to = Paths::ToNative(target);
    QDir().mkpath(QFileInfo(to).absolutePath());
    QSaveFile file(to);
    if (QImageReader::imageFormat(from) == "jpeg") {
        QFile input(from);
        if (input.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly) &&
            file.write(input.readAll()) >= 0 && file.commit()) {
            return true;
        }
        Lib_Public::ReportError(label, ErrNo::PathAccess,
                                QStringLiteral("Path/File access error: ") + target);
        return false;
    }
    const QImage picture(from);
    if (picture.isNull()) {
        Lib_Public::ReportError(label, ErrNo::InvalidPicture,
                                QStringLiteral("Invalid picture: ") + source);
        return false;
    }
    if (file.open(QIODevice::WriteOnly) && picture.save(&file, "JPG") && file.commit()) return true;
    Lib_Public::ReportError(label, ErrNo::PathAccess,
                            QStringLiteral("Path/File access error: ") + target);
    return false;
}

void FilePicture(const QString& target, QString& imageFile, bool sizeCheck, const QString& label) {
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
    if (Lib_Systeme::File_Exist(target, label, false) ||
        !Lib_Systeme::File_Copy(source, target, Lib_Systeme::FileOp::CopyDefault, 0)) {
        Lib_Public::ShowMessageBox(notReplaced + QStringLiteral("\r\n\r\n") + target,
                                   MsgBox::Buttons::Ok, MsgBox::Icon::Critical, Program.Caption);
        return false;
    }
    return true;
}

}  // namespace Lib_Records
