// The hidden helper window: a sorted list used as a sorting aid and a picture holder used to copy
// pictures. It is never shown, so it is a plain holder here: loaded on first use, unloaded by the
// main window's unload.
#pragma once

#include <QImage>
#include <QStringList>
#include <memory>

#include "shell/window_holder.h"

class Frm_MainBis {
public:
    // The loaded window; loads it (Form_Load) on first use.
    static Frm_MainBis& Instance();
    static bool IsLoaded();
    static void Unload();

    static inline const QString Caption = QStringLiteral("Blind Main Form");

    // A list that keeps its items in text order, without case (the sorting aid).
    class SortedList {
    public:
        void Clear() { items_.clear(); }
        void AddItem(const QString& item);
        int ListCount() const { return static_cast<int>(items_.size()); }
        const QString& List(int index) const { return items_.at(index); }

    private:
        QStringList items_;
    };
    SortedList ListeTriee;

    // The picture holder.
    QImage ImageTemp;

private:
    Frm_MainBis() = default;
    void Form_Load();
    static WindowHolder<Frm_MainBis>& Holder();
};
