// The note editor's tools and its note file: size, colour, alignment and style of the selection
// (or of the insertion point), and the note written back to its file or read from it. The file is
// the box's RTF followed by a line end; an empty note has no file. A save goes through a temporary
// file renamed over the note, so a failed save never leaves a half-written note behind.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTextCursor>

#include "core/error_reporter.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "dialogs/frm_note.h"
#include "platform/paths/path_mapper.h"
#include "platform/rtf/rich_text_box.h"
#include "system/files.h"
#include "system/whole_file.h"

namespace {

const QString kSizeLabel = QStringLiteral("FrmNote:ComboFontSize_Click");
const QString kColourLabel = QStringLiteral("FrmNote:MnuCouleur_Click");
const QString kAlignLabel = QStringLiteral("FrmNote:MnuMiseEnForme_Click");
const QString kStyleLabel = QStringLiteral("FrmNote:MnuStyle_Click");
const QString kSaveLabel = QStringLiteral("FrmNote:CommandFermer_Click");
const QString kFillLabel = QStringLiteral("FrmNote:FillFromFile");

const QString kNoFileMessage =
    QStringLiteral("Ce Bloc-Note n'est lié à aucun fichier: il ne peut pas être enregistré.");
const QString kNotSavedMessage =
    QStringLiteral("Le Bloc-Note n'a pas pu être enregistré dans le fichier:\r\n\r\n");
const QString kNotDeletedMessage =
    QStringLiteral("Le fichier du Bloc-Note vide n'a pas pu être supprimé:\r\n\r\n");

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// "Noir", "Rouge", "Bleu".
const std::array<QColor, 3> kColours{QColor(0, 0, 0), QColor(255, 0, 0), QColor(0, 0, 255)};
// "Aligné à gauche", "Centré", "Aligné à droite".
constexpr std::array<Qt::Alignment, 3> kAlignments{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};

}  // namespace

void FrmNote::FocusBackToBox() {
    if (isVisible() && RTFData->isEnabled()) RTFData->setFocus();
}

void FrmNote::ComboFontSize_Click() {
    Lib_Public::EntryTrace(kSizeLabel);
    Lib_Public::TrapStep(kSizeLabel, [this] {
        const double points = Lib_Public::Val(ComboFontSize->currentText());
        if (points <= 0) return;
        if (RTFData->textCursor().hasSelection()) {
            RTFData->setFontPointSize(points);
        } else {
            QFont base = RTFData->font();
            base.setPointSizeF(points);
            RTFData->setFont(base);
        }
    });
    FocusBackToBox();
}

void FrmNote::MnuCouleur_Click(int index) {
    Lib_Public::EntryTrace(kColourLabel);
    Lib_Public::TrapStep(kColourLabel, [&] { RTFData->setTextColor(kColours.at(size_t(index))); });
    FocusBackToBox();
}

void FrmNote::MnuMiseEnForme_Click(int index) {
    Lib_Public::EntryTrace(kAlignLabel);
    Lib_Public::TrapStep(kAlignLabel,
                         [&] { RTFData->setAlignment(kAlignments.at(size_t(index))); });
    FocusBackToBox();
}

// Each style switches to the opposite of what the selection (or the insertion point) has; a
// selection of mixed style takes the state of its end.
void FrmNote::MnuStyle_Click(int index) {
    Lib_Public::EntryTrace(kStyleLabel);
    Lib_Public::TrapStep(kStyleLabel, [&] {
        const QTextCharFormat current = RTFData->currentCharFormat();
        QTextCharFormat change;
        switch (index) {
            case 0:
                change.setFontWeight(current.fontWeight() >= QFont::Bold ? QFont::Normal
                                                                         : QFont::Bold);
                break;
            case 1: change.setFontItalic(!current.fontItalic()); break;
            case 2: change.setFontUnderline(!current.fontUnderline()); break;
            case 3: change.setFontStrikeOut(!current.fontStrikeOut()); break;
            default: return;
        }
        RTFData->mergeCurrentCharFormat(change);
    });
    FocusBackToBox();
}

// An empty note deletes its file; any other note replaces it. What could not be done is said,
// and the note stays to be saved.
bool FrmNote::SaveNote() {
    // The click, the quit or the stop that saves has traced its own entry.
    bool saved = false;
    Lib_Public::TrapStep(kSaveLabel, [&] {
        const QString path = LabelFichierRTF->text();
        const bool named = !path.trimmed().isEmpty();
        QString failure;
        if (RTFData->toPlainText().isEmpty()) {
            if (named && Lib_Systeme::File_Exist(path, kSaveLabel, false) &&
                !Lib_Systeme::File_Delete(path, kSaveLabel, Lib_Systeme::FileOp::DeleteDefault,
                                          0)) {
                failure = kNotDeletedMessage + path;
            }
        } else if (!named) {
            failure = kNoFileMessage;
        } else {
            const QString native = Paths::ToNative(path);
            QDir().mkpath(QFileInfo(native).absolutePath());
            QString reason;
            if (!Lib_Systeme::SaveWholeFile(native, RTFData->TextRTF() + kLineEnd, &reason)) {
                Lib_Public::ReportError(kSaveLabel, ErrNo::PathAccess, reason + u' ' + path);
                failure = kNotSavedMessage + path + QStringLiteral("\r\n\r\n") +
                          Lib_Systeme::UserReason(reason);
            }
        }
        if (!failure.isEmpty()) {
            Lib_Public::ShowMessageBox(failure, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation,
                                       windowTitle());
            return;
        }
        NoteChanged = false;
        userEdited_ = false;
        saved = true;
    });
    return saved;
}

bool FrmNote::FillFromFile(const QString& path) {
    Lib_Public::EntryTrace(kFillLabel);
    bool filled = false;
    Lib_Public::TrapStep(kFillLabel, [&] {
        QFile file(Paths::ToNative(path));
        if (path.trimmed().isEmpty() || !file.open(QIODevice::ReadOnly)) {
            FillRTF(QByteArray());
            return;
        }
        FillRTF(file.readAll());
        filled = true;
    });
    return filled;
}
