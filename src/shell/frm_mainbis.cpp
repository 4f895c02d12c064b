// The hidden helper window of frm_mainbis.h.
#include "shell/frm_mainbis.h"

#include <algorithm>

#include "core/error_reporter.h"

std::unique_ptr<Frm_MainBis>& Frm_MainBis::Loaded() {
    static std::unique_ptr<Frm_MainBis> loaded;
    return loaded;
}

Frm_MainBis& Frm_MainBis::Instance() {
    if (!Loaded()) {
        Loaded().reset(new Frm_MainBis());
        Loaded()->Form_Load();
    }
    return *Loaded();
}

bool Frm_MainBis::IsLoaded() {
    return Loaded() != nullptr;
}

void Frm_MainBis::Unload() {
    Loaded().reset();
}

void Frm_MainBis::Form_Load() {
    Lib_Public::TrapStep(QStringLiteral("Frm_MainBis:Form_Load"),
                         [] { Lib_Public::EntryTrace(QStringLiteral("Frm_MainBis:Form_Load")); });
}

void Frm_MainBis::SortedList::AddItem(const QString& item) {
    const auto at = std::upper_bound(items_.begin(), items_.end(), item,
                                     [](const QString& a, const QString& b) {
                                         return QString::compare(a, b, Qt::CaseInsensitive) < 0;
                                     });
    items_.insert(at, item);
}
