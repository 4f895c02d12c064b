// The about box of frm_about.h. Folders are shown in the Windows form the settings use, followed
// by the folder of this computer they stand for. Its procedures write no entry traces.
#include "shell/frm_about.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/message_box.h"
#include "core/settings_files.h"
#include "core/site_model.h"
#include "platform/msgbox/msgbox.h"
#include "platform/paths/path_mapper.h"
#include "shell/look.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/site_state.h"
#include "system/ticks.h"
#include "system/versions.h"

// The window's holder needs no reset: a window gone reads as not loaded.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
WindowHolder<FrmAbout> FrmAbout::holder_;

namespace {

const QString kLoadLabel = QStringLiteral("FrmAbout:Form_Load");

const QString kCaption = QStringLiteral("A propos de Ondivox: Zunder");
const QString kEditionSuffix = QStringLiteral(" - Pro");
const QString kNotSet = QStringLiteral("(non défini)");

constexpr int kTextWidth = 520;

struct FolderRow {
    const char16_t* name;
    QString (*folder)();
};

// The folders a user may be asked about, in the order they matter to support.
const FolderRow kFolderRows[] = {
    {u"Programme", [] { return Program.RootFolder; }},
    {u"Réglages", [] { return Program.SettingsFolder; }},
    {u"Log technique", [] { return Settings.TechLogFolder; }},
    {u"Configuration de la base",
     [] {
         const int base = Program.CurrentBase;
         return base >= 0 && base < int(Site.Bases.size()) ? Site.Bases[base].ConfigFolder
                                                           : QString();
     }},
};

QString FolderLine(const FolderRow& row) {
    const QString folder = row.folder();
    QString line = QString::fromUtf16(row.name) + QStringLiteral(" : ");
    if (BlankText::IsBlank(folder)) return line + kNotSet;
    // The folder of this computer goes on its own line: it is often long.
    return line + folder + QStringLiteral("\n      ") + Paths::ToNative(folder);
}

QLabel* TextLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

FrmAbout::FrmAbout(QWidget* owner) : QWidget(owner, Qt::Dialog) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);

    lblTitle = new QLabel(ProgramName, this);
    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblVersion = TextLabel(this);
    lblDate = TextLabel(this);
    lblSystem = TextLabel(this);
    lblFolders = TextLabel(this);
    lblFolders->setFixedWidth(kTextWidth);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    cmdSysInfo = new QPushButton(QStringLiteral("&Infos système..."), this);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cmdSysInfo);
    buttons->addWidget(cmdOk);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(lblVersion);
    layout->addWidget(lblDate);
    layout->addWidget(lblSystem);
    layout->addWidget(rule);
    layout->addWidget(lblFolders);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Form_Load();
}

FrmAbout* FrmAbout::Open(QWidget* owner) {
    FrmAbout* box = holder_.Load([owner] { return new FrmAbout(owner); },
                                 [owner](FrmAbout* loaded) { loaded->CentreOn(owner); });
    box->show();
    box->raise();
    box->activateWindow();
    return box;
}

FrmAbout* FrmAbout::Loaded() {
    return holder_.Loaded();
}

// A new top-level window would open in the screen's corner, over the main window's menu bar.
// The frame is not known before the box is shown: the inner areas are centred, which centres the
// frames too, as the box and its owner wear the same.
void FrmAbout::CentreOn(const QWidget* owner) {
    // The size it will show at: the look's style sheet changes the texts' measures.
    ensurePolished();
    adjustSize();
    QRect area;
    if (owner != nullptr) {
        area = owner->window()->geometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (!area.isValid()) return;
    QRect place(QPoint(), size());
    place.moveCenter(area.center());
    setGeometry(place);
}

void FrmAbout::Form_Load() {
    Lib_Public::TrapStep(kLoadLabel, [&] { Lib_Look::LookFenetre(this); });
    Lib_Public::TrapStep(kLoadLabel, [&] {
        lblVersion->setText(QStringLiteral("Version ") + Lib_Systeme::VersionApplication() +
                            kEditionSuffix);
    });
    Lib_Public::TrapStep(kLoadLabel, [&] {
        lblDate->setText(
            QStringLiteral("Date de compilation : ") +
            Lib_Systeme::DateApplication().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    });
    Lib_Public::TrapStep(kLoadLabel, [&] {
        lblSystem->setText(QStringLiteral("Système : ") + Lib_Systeme::GetOSDisplayString());
    });
    Lib_Public::TrapStep(kLoadLabel, [&] {
        QStringList lines{QStringLiteral("Dossiers :")};
        for (const FolderRow& row : kFolderRows) lines << FolderLine(row);
        lblFolders->setText(lines.join(u'\n'));
    });
}

void FrmAbout::cmdOk_Click() {
    close();
}

void FrmAbout::cmdSysInfo_Click() {
    StartSysInfo();
}

void FrmAbout::StartSysInfo() {
    // The desktops this program runs on share no system-information program that could stand in
    // for the one the suite's users know, so the box says it is not available.
    Lib_Public::ShowMessageBox(SysInfoMessage, MsgBox::Buttons::Ok, MsgBox::Icon::None,
                               Program.Caption);
}

void FrmAbout::keyPressEvent(QKeyEvent* event) {
    Lib_Systeme::TouchesEnfoncees(Lib_Systeme::ShiftMaskOf(event->modifiers()));
    QWidget::keyPressEvent(event);
}

void FrmAbout::keyReleaseEvent(QKeyEvent* event) {
    Lib_Systeme::TouchesEnfoncees(Lib_Systeme::ShiftMaskOf(event->modifiers()));
    QWidget::keyReleaseEvent(event);
}

void FrmAbout::closeEvent(QCloseEvent* event) {
    // Closed is unloaded: the next opening builds the box afresh.
    holder_.Release(this);
    QWidget::closeEvent(event);
}
