// The Bya page of the main window.
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "mainwindow/frm_main.h"
#include "mainwindow/tab_control.h"

namespace {

// Adds a combo to the bar, after a label unless the caption is empty. The parent owns both
// widgets; the returned pointer is only for access.
QComboBox* Combo(QWidget* parent, QHBoxLayout* bar, const QString& caption) {
    if (!caption.isEmpty()) bar->addWidget(new QLabel(caption, parent));
    auto* combo = new QComboBox(parent);
    // The width follows the minimum contents length, so long entries filled in later do not widen
    // the bar.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bar->addWidget(combo);
    return combo;
}

}  // namespace

void Frm_Main::BuildByaPage() {
    auto* bya = new QWidget();
    SftTabsMain->Hold(bya, SftTabsMain->IndexOfKey(QStringLiteral("Bya")));
    bya->setGeometry(0, 24, 800, 500);
    auto* byaPage = new QVBoxLayout(bya);
    auto* byaBar = new QHBoxLayout();
    byaPage->addLayout(byaBar);
    ComboBya[0] = Combo(bya, byaBar, QStringLiteral("Recherche par"));
    ComboBya[1] = Combo(bya, byaBar, QStringLiteral("Résultats par page"));
    ComboFormatBya = Combo(bya, byaBar, QStringLiteral("Format"));
    ComboDossierImportBya = Combo(bya, byaBar, QStringLiteral("Dossier d'export"));
    ComboDossierImportBya->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Reserves about 20 characters for folder names, which this size policy would otherwise not
    // make room for.
    ComboDossierImportBya->setMinimumContentsLength(20);
    // The stretch takes the spare height and keeps the bar at the top.
    byaPage->addStretch(1);
}
