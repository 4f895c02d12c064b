// The popup-menu window: never shown, it holds the drop-down menu of the main window's Music
// Story button. Its one check item makes the Music Story requests ask the service again instead of
// reading their cache files; the check mark lasts until the program ends and is not stored.
#pragma once

#include <QString>
#include <memory>

#include "shell/window_holder.h"

class QAction;
class QMenu;

class FrmMenu {
public:
    // The loaded window; loads it on first use. It stays loaded until the program ends.
    static FrmMenu& Instance();
    static bool IsLoaded();
    static void Unload();

    static inline const QString Caption = QStringLiteral("Menu");

    // The menu the Music Story button drops down, and its check item "Regénérer les requêtes".
    QMenu* Mnu01 = nullptr;
    QAction* Mnu01GenererRequetes = nullptr;

    ~FrmMenu();

private:
    FrmMenu();
    void Mnu01GenererRequetes_Click();
    static WindowHolder<FrmMenu>& Holder();
};
