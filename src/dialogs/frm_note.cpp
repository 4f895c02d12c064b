// The note editor of frm_note.h. Its size is kept in twips beside its place, in the positions
// file's [FrmPos] section, so that it opens again as the user left it.
#include "dialogs/frm_note.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QTextEdit>

#include "core/error_reporter.h"
#include "core/number_text.h"
#include "core/settings_files.h"
#include "platform/paths/path_mapper.h"
#include "platform/text/cp1252.h"
#include "system/ini.h"

QPointer<FrmNote> FrmNote::loaded_;

namespace {

const QString kLoadLabel = QStringLiteral("FrmNote:Form_Load");
const QString kUnloadLabel = QStringLiteral("FrmNote:Form_Unload");
const QString kFillLabel = QStringLiteral("FrmNote:FillFromFile");

const QString kPositionsSection = QStringLiteral("FrmPos");
const QString kDefaultWidth = QStringLiteral("7365");
const QString kDefaultHeight = QStringLiteral("5850");

// The note box sits under the row the editing tools take, across the window.
constexpr int kBoxTopTwips = 420;
constexpr int kBoxSideTwips = 120;
constexpr int kBoxBottomTwips = 495;

QString PositionsFile() {
    return Lib_Public::NomFichierSettings(QStringLiteral("_Positions"), QStringLiteral(".Ini"));
}

}  // namespace

FrmNote::FrmNote(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("FrmNote"));
    setWindowTitle(DesignCaption);
    setAttribute(Qt::WA_DeleteOnClose);

    RTFData = new QTextEdit(this);
    RTFData->setObjectName(QStringLiteral("RTFData"));
    RTFData->setFont(QFont(QStringLiteral("Arial")));
    LabelFichierRTF = new QLabel(this);
    LabelFichierRTF->setObjectName(QStringLiteral("LabelFichierRTF"));
    LabelFichierRTF->hide();
    Form_Load();
}

FrmNote::~FrmNote() {
    // Destroyed with its owner without a close: the program is going away with the note open.
    if (!unloaded_) Form_Unload();
}

FrmNote* FrmNote::Load(QWidget* owner) {
    if (loaded_ == nullptr) loaded_ = new FrmNote(owner);
    return loaded_;
}

FrmNote* FrmNote::Open(QWidget* owner) {
    FrmNote* note = Load(owner);
    note->show();
    note->raise();
    return note;
}

FrmNote* FrmNote::Loaded() {
    return loaded_;
}

void FrmNote::Unload() {
    if (loaded_ != nullptr) loaded_->close();
}

bool FrmNoteLoaded() {
    return FrmNote::Loaded() != nullptr;
}

void FrmNote::Form_Load() {
    Lib_Public::EntryTrace(kLoadLabel);
    Lib_Public::TrapStep(kLoadLabel, [this] {
        QString suffix;
        Lib_Public::PositionFeuille(this, suffix);
    });
    Lib_Public::TrapStep(kLoadLabel, [this] {
        const QString file = PositionsFile();
        const QString name = objectName();
        const double width = Lib_Public::Val(Lib_Systeme::LectureIni(
            file, kPositionsSection, name + QStringLiteral("_Width"), kDefaultWidth));
        const double height = Lib_Public::Val(Lib_Systeme::LectureIni(
            file, kPositionsSection, name + QStringLiteral("_Height"), kDefaultHeight));
        // A size no screen has is a damaged entry.
        constexpr double kLargest = 100000.0 * TwipsPerPixel;
        resize(qRound(qBound(0.0, width, kLargest) / TwipsPerPixel),
               qRound(qBound(0.0, height, kLargest) / TwipsPerPixel));
    });
}

void FrmNote::Form_Unload() {
    Lib_Public::EntryTrace(kUnloadLabel);
    unloaded_ = true;
    Lib_Public::TrapStep(kUnloadLabel, [this] {
        QString suffix;
        Lib_Public::PositionFeuilleSauvegarde(this, suffix);
    });
    // The size is kept whatever the window's state.
    Lib_Public::TrapStep(kUnloadLabel, [this] {
        const QString file = PositionsFile();
        const QString name = objectName();
        Lib_Systeme::EcritureIni(file, kPositionsSection, name + QStringLiteral("_Width"),
                                 QString::number(width() * TwipsPerPixel));
        Lib_Systeme::EcritureIni(file, kPositionsSection, name + QStringLiteral("_Height"),
                                 QString::number(height() * TwipsPerPixel));
    });
    if (loaded_ == this) loaded_ = nullptr;
}

bool FrmNote::FillFromFile(const QString& path) {
    Lib_Public::EntryTrace(kFillLabel);
    bool filled = false;
    Lib_Public::TrapStep(kFillLabel, [&] {
        RTFData->clear();
        QFile file(Paths::ToNative(path));
        if (path.trimmed().isEmpty() || !file.open(QIODevice::ReadOnly)) return;
        RTFData->setPlainText(Cp1252::Decode(file.readAll()));
        filled = true;
    });
    return filled;
}

void FrmNote::closeEvent(QCloseEvent* event) {
    event->accept();
    Form_Unload();
}

void FrmNote::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int top = TwipsToPixels(kBoxTopTwips);
    RTFData->setGeometry(0, top, qMax(0, width() - TwipsToPixels(kBoxSideTwips)),
                         qMax(0, height() - top - TwipsToPixels(kBoxBottomTwips)));
}
