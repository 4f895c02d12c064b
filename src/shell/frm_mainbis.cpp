// The hidden helper window of frm_mainbis.h.
#include "shell/frm_mainbis.h"

#include <algorithm>

#include "core/error_reporter.h"

WindowHolder<Frm_MainBis>& Frm_MainBis::Holder() {
    // Built on the first call, so the holder exists before any caller uses it, even one that runs
    // during static initialisation.
    static WindowHolder<Frm_MainBis> holder;
    return holder;
}

Frm_MainBis& Frm_MainBis::Instance() {
    return *Holder().Load([] { return new Frm_MainBis(); },
                          [](Frm_MainBis* window) { window->Form_Load(); });
}

bool Frm_MainBis::IsLoaded() {
    return Holder().IsLoaded();
}

void Frm_MainBis::Unload() {
    Holder().Unload();
}

void Frm_MainBis::Form_Load() {
    Lib_Public::TrapStep(QStringLiteral("Frm_MainBis:Form_Load"),
                         [] { Lib_Public::EntryTrace(QStringLiteral("Frm_MainBis:Form_Load")); });
}

void Frm_MainBis::SortedList::AddItem(const QString& item) {
    // The binary search relies on items_ being sorted already, which holds because only this
    // insert and Clear change it. An equal item goes after those present: adding "ABC" to "abc",
    // "Zed" gives "abc", "ABC", "Zed".
    const auto at = std::upper_bound(items_.begin(), items_.end(), item,
                                     [](const QString& a, const QString& b) {
                                         return QString::compare(a, b, Qt::CaseInsensitive) < 0;
                                     });
    items_.insert(at, item);
}
