// The about box: the program's name, version and build date, the operating system, and the
// folders the program works with, so that a user can tell support what runs where.
#pragma once

#include <QWidget>

#include "shell/window_holder.h"

class QLabel;
class QPushButton;

class FrmAbout : public QWidget {
public:
    // Loads the box when it is not loaded, centred on owner, then shows it (not modal), owned by
    // owner.
    static FrmAbout* Open(QWidget* owner);
    // The loaded box, or null.
    static FrmAbout* Loaded();

    static inline const QString ProgramName = QStringLiteral("Ondivox: Zunder");
    static inline const QString SysInfoMessage =
        QStringLiteral("Les informations système ne sont pas disponibles actuellement");

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblSystem = nullptr;
    QLabel* lblFolders = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdSysInfo = nullptr;

    // There is no system-information program to start on this platform: says so to the user.
    void StartSysInfo();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit FrmAbout(QWidget* owner);
    // Places the box at the centre of the owner's window, or of the screen without one.
    void CentreOn(const QWidget* owner);
    void Form_Load();
    void cmdOk_Click();
    void cmdSysInfo_Click();

    // The window's holder needs no reset: a window gone reads as not loaded.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static WindowHolder<FrmAbout> holder_;
};
