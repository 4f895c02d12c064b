// The error window of frm_error.h.
#include "mainwindow/frm_error.h"

#include <QApplication>
#include <QStyle>

#include "shell/window_holder.h"

FrmError* FrmError::Instance() {
    static WindowHolder<FrmError> holder;
    return holder.Load([] { return new FrmError(); });
}

FrmError::FrmError() {
    setObjectName(QStringLiteral("FrmError"));
    setWindowTitle(QStringLiteral("Ondivox: Zunder"));
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical));
    // Deleted with the application's widgets at the end; never shown.
    setAttribute(Qt::WA_DontShowOnScreen);
}
