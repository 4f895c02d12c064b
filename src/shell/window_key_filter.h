// The modifier keys of a window: every key pressed or released in the window, whichever of its
// controls has the focus, updates the program's record of the keys held (Lib_Systeme::
// TouchesEnfoncees) before the control sees it. One filter for every window that needs it.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

class WindowKeyFilter : public QObject {
public:
    // Installs itself on the application, for the keys of window; it goes with the window. A
    // failure is reported under label.
    static void Install(QWidget* window, const QString& label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowKeyFilter(QWidget* window, const QString& label);

    QWidget* window_;
    QString label_;
};
