#include "pages/tab_control.h"

#include <QTabBar>

TabControl::TabControl(QWidget* parent) : QTabWidget(parent) {
    // Before anyone else hears of the switch, the new tab's controls are the ones shown.
    connect(this, &QTabWidget::currentChanged, this, [this] { ShowCurrent(); });
}

int TabControl::AddTab(const QString& label, const QString& key) {
    auto* page = new QWidget(this);
    // The page is empty: it sets no smallest size for the window.
    page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    const int index = addTab(page, label);
    tabBar()->setTabData(index, key.isEmpty() ? label : key);
    ShowCurrent();
    return index;
}

QString TabControl::KeyAt(int index) const {
    return index >= 0 && index < count() ? tabBar()->tabData(index).toString() : QString();
}

int TabControl::IndexOfKey(const QString& key) const {
    for (int i = 0; i < count(); ++i) {
        if (KeyAt(i) == key) return i;
    }
    return -1;
}

void TabControl::Hold(QWidget* control, int tab) {
    // Held again, a control moves to the new tab: one entry a control, or the entries would
    // disagree on whether it shows.
    for (Held& held : held_) {
        if (held.control == control) {
            held.tab = tab;
            ShowCurrent();
            return;
        }
    }
    control->setParent(this);
    held_.push_back({control, tab});
    tabBar()->raise();
    // A page built while its tab shows keeps its controls hidden until it is whole: a control
    // shown at once would leave hidden the children made on it afterwards.
    if (!building_) ShowCurrent();
}

void TabControl::BuildAtFirstShow(int tab, std::function<void()> build) {
    builds_[tab] = std::move(build);
    ShowCurrent();
}

void TabControl::ShowCurrent() {
    const int current = currentIndex();
    // Taken out before it runs: the build holds its controls here, which comes back here.
    if (const auto found = builds_.find(current); found != builds_.end()) {
        const std::function<void()> build = std::move(found->second);
        builds_.erase(found);
        building_ = true;
        build();
        building_ = false;
    }
    for (const Held& held : held_) {
        if (held.control) held.control->setVisible(held.tab == kEveryTab || held.tab == current);
    }
}
