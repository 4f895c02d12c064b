// A tab control whose controls sit on the control itself, placed in its own coordinates, each
// shown while its tab is current; the tab strip stays in front. The pages of the underlying tab
// widget stay empty. Tabs have a label, shown, and a key, compared.
#pragma once

#include <QPointer>
#include <QTabWidget>
#include <functional>
#include <map>
#include <vector>

class TabControl : public QTabWidget {
    Q_OBJECT

public:
    // Every tab shows the control it holds with this tab index.
    static constexpr int kEveryTab = -1;

    explicit TabControl(QWidget* parent = nullptr);

    // Adds a tab; the key is the label unless given. Returns its index.
    int AddTab(const QString& label, const QString& key = QString());
    QString KeyAt(int index) const;
    // The index of the first tab with the key, -1 when none.
    int IndexOfKey(const QString& key) const;

    // Makes control a child of this tab control, shown while tab is current; a control held
    // already moves to the new tab.
    void Hold(QWidget* control, int tab);

    // Runs build once, when tab first becomes the current one (now, if it is): a page that is
    // never shown costs nothing. The build runs before anyone else hears of the switch, so the
    // page's controls are there for whoever lays the tab out.
    void BuildAtFirstShow(int tab, std::function<void()> build);

private:
    void ShowCurrent();

    struct Held {
        QPointer<QWidget> control;
        int tab;
    };
    std::vector<Held> held_;
    std::map<int, std::function<void()>> builds_;
    bool building_ = false;
};
