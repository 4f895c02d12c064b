// The window holder: one loaded copy made on first use, its load run once it is held, a window
// destroyed by someone else seen as gone, and windows that are not QObjects owned by the holder.
#include "shell/window_holder.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

TEST(WindowHolder, LoadMakesTheWindowOnceAndRunsItsLoadWhenItIsAlreadyHeld) {
    WindowHolder<QWidget> holder;
    EXPECT_EQ(holder.Loaded(), nullptr);
    int made = 0;
    QWidget* seenByLoad = nullptr;
    const auto make = [&] {
        ++made;
        return new QWidget();
    };
    QWidget* first = holder.Load(make, [&](QWidget*) { seenByLoad = holder.Loaded(); });
    QWidget* again = holder.Load(make, [&](QWidget*) { ADD_FAILURE() << "loaded twice"; });

    EXPECT_EQ(made, 1);
    EXPECT_EQ(first, again);
    EXPECT_EQ(seenByLoad, first);
    EXPECT_TRUE(holder.IsLoaded());
    holder.Unload();
    EXPECT_FALSE(holder.IsLoaded());
}

TEST(WindowHolder, AWindowDestroyedByItsOwnerIsNoLongerLoaded) {
    auto* owner = new QWidget();
    WindowHolder<QWidget> holder;
    holder.Load([owner] { return new QWidget(owner); });
    delete owner;
    EXPECT_EQ(holder.Loaded(), nullptr);
    // The next load makes a new window.
    QWidget* fresh = holder.Load([] { return new QWidget(); });
    EXPECT_NE(fresh, nullptr);
    holder.Unload();
}

TEST(WindowHolder, AReleasedWindowStaysAliveButIsNoLongerLoaded) {
    WindowHolder<QWidget> holder;
    QWidget* window = holder.Load([] { return new QWidget(); });
    QWidget other;
    holder.Release(&other);
    EXPECT_EQ(holder.Loaded(), window) << "only the loaded window is let go";
    holder.Release(window);
    EXPECT_EQ(holder.Loaded(), nullptr);
    delete window;
}

// A window that is not a QObject: the holder owns it.
struct PlainWindow {
    explicit PlainWindow(int* destroyed) : destroyed_(destroyed) {}
    ~PlainWindow() { ++*destroyed_; }
    int* destroyed_;
};

TEST(WindowHolder, APlainWindowIsDestroyedByUnloadAndWithItsHolder) {
    int destroyed = 0;
    {
        WindowHolder<PlainWindow> holder;
        holder.Load([&] { return new PlainWindow(&destroyed); });
        holder.Unload();
        EXPECT_EQ(destroyed, 1);
        EXPECT_FALSE(holder.IsLoaded());
        holder.Load([&] { return new PlainWindow(&destroyed); });
    }
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
