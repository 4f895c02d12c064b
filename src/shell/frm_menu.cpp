// The popup-menu window of frm_menu.h. The check item turns its own mark over when clicked (a
// checkable action does that); the click handler only traces.
#include "shell/frm_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "core/error_reporter.h"

namespace {
const QString kClickLabel = QStringLiteral("FrmMenu:Mnu01GenererRequetes_Click");
}  // namespace

FrmMenu::FrmMenu() : Mnu01(new QMenu()) {
    Mnu01->setObjectName(QStringLiteral("Mnu01"));
    Mnu01GenererRequetes = Mnu01->addAction(QStringLiteral("Regénérer les requêtes"));
    Mnu01GenererRequetes->setObjectName(QStringLiteral("Mnu01GenererRequetes"));
    Mnu01GenererRequetes->setCheckable(true);
    Mnu01GenererRequetes->setChecked(false);
    QObject::connect(Mnu01GenererRequetes, &QAction::triggered, Mnu01,
                     [this] { Mnu01GenererRequetes_Click(); });
}

FrmMenu::~FrmMenu() {
    // A menu still loaded when the application object is already gone (the end of the process)
    // can no longer be destroyed safely; the process is ending anyway.
    if (QCoreApplication::instance() != nullptr) delete Mnu01;
}

WindowHolder<FrmMenu>& FrmMenu::Holder() {
    static WindowHolder<FrmMenu> holder;
    return holder;
}

FrmMenu& FrmMenu::Instance() {
    return *Holder().Load([] { return new FrmMenu(); });
}

bool FrmMenu::IsLoaded() {
    return Holder().IsLoaded();
}

void FrmMenu::Unload() {
    Holder().Unload();
}

void FrmMenu::Mnu01GenererRequetes_Click() {
    Lib_Public::EntryTrace(kClickLabel);
}
