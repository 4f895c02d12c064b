// The error window of frm_error.h.
#include "mainwindow/frm_error.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>

FrmError* FrmError::Instance() {
    static QPointer<FrmError> window;
    if (window == nullptr) window = new FrmError();
    return window;
}

FrmError::FrmError() {
    setObjectName(QStringLiteral("FrmError"));
    setWindowTitle(QStringLiteral("Ondivox: Zunder"));
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical));
    // Deleted with the application's widgets at the end; never shown.
    setAttribute(Qt::WA_DontShowOnScreen);
}
