// The base-selection dialog "Choix de la base", in which the user chooses at start-up the base the
// program works on when the site has two bases or more. The site set-up asks for the choice
// (ProgramNews::BaseToChoose); ChooseBase answers it with this dialog.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

class FrmSelectBase : public QDialog {
    Q_OBJECT

public:
    // Loads the dialog (Form_Load): the look, then the design geometry scaled by DisplayScale.
    explicit FrmSelectBase(QWidget* parent = nullptr);

    // Lists the site's bases that have a configuration folder, selects the current one, shows
    // the dialog modally and leaves the chosen base's index in Site.SelectedBase (-1: none).
    static void ChooseBase();

    // Adds a base to the list: its label and its base index. Bases without a configuration
    // folder are not listed, so a position in the list is not always a base index.
    void AddBase(const QString& label, int16_t baseIndex);
    // The base index of the entry at position (the position itself for an entry added straight
    // to ComboBase), -1 when there is no such entry.
    int16_t BaseIndexAt(int position) const;

    // Shows the dialog modally and returns once it has closed. When OnShowModal is set it is
    // called instead of the modal loop, so that a test answers the dialog by driving it
    // (select an entry, then CommandFermer_Click); without a screen to show it on, the dialog is
    // answered with its default button, "Valider".
    void ShowModal();
    // A test hook, reset by the fresh run of frm_selectbase.cpp.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::function<void(FrmSelectBase&)> OnShowModal;

    // Runs whenever an entry of ComboBase is selected, by the user or in code: fills the
    // station list of the chosen base.
    void ComboBase_Click();
    // "Valider" (0) or "Quitter" (1); both close the dialog.
    void CommandFermer_Click(int index);

    // The controls: Label(0) "Base:", (1) "Station", (2) the prompt, (3) "Ondivox"; the station
    // label and list are hidden.
    std::array<QLabel*, 4> Label{};
    QComboBox* ComboBase = nullptr;
    QComboBox* ComboStation = nullptr;
    std::array<QPushButton*, 2> CommandFermer{};

protected:
    // A close from the window manager (Alt+F4) is Form_QueryUnload; Escape is "Quitter".
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
    void Form_QueryUnload();
    void PlaceControls(double scale);
};
