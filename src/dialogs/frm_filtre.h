// The help window "Explication sur les filtres de nom de fichier": a fixed text on the wildcard
// characters a file-name filter may hold, with a "Fermer" button. A caller creates and shows it;
// it unloads itself when closed.
#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

class FrmFiltre : public QWidget {
public:
    // Loads the window (placed at its saved place), not shown.
    explicit FrmFiltre(QWidget* owner = nullptr);
    ~FrmFiltre() override;

    // Unloads the window.
    void CommandFermer_Click();

    // The title, then one line per wildcard.
    std::array<QLabel*, 6> Label{};
    QPushButton* CommandFermer = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void FitToText();

    bool unloaded_ = false;
};
