// The one loaded copy of a window, as every window of the program keeps it: loaded on first use,
// the same copy until it is unloaded, and seen as not loaded once it is gone, whoever destroyed
// it. A window that is a QObject is only watched (its owner or its own close may delete it); any
// other window belongs to the holder.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <type_traits>

template <class Window>
class WindowHolder {
    struct NoLoad {
        void operator()(Window*) const {}
    };
    static constexpr bool kWatched = std::is_base_of_v<QObject, Window>;

public:
    // The loaded window, nullptr when none is.
    Window* Loaded() const {
        if constexpr (kWatched) {
            return window_.data();
        } else {
            return window_.get();
        }
    }
    bool IsLoaded() const { return Loaded() != nullptr; }

    // The loaded window. When none is, make() makes one and load(window) then runs on it; the
    // window is held before its load runs, so whatever the load calls finds it loaded already.
    template <class Make, class Step = NoLoad>
    Window* Load(Make&& make, Step&& load = {}) {
        if (IsLoaded()) return Loaded();
        Window* window = make();
        if constexpr (kWatched) {
            window_ = window;
        } else {
            window_.reset(window);
        }
        load(window);
        return Loaded();
    }

    // Destroys the loaded window, if any.
    void Unload() {
        if constexpr (kWatched) {
            delete window_.data();
        } else {
            window_.reset();
        }
    }

    // Lets go of window, when it is the loaded one, without destroying it: a window that unloads
    // itself and goes on its own.
    void Release(const Window* window) {
        static_assert(kWatched, "a window the holder owns is destroyed by Unload");
        if (Loaded() == window) window_ = nullptr;
    }

private:
    std::conditional_t<kWatched, QPointer<Window>, std::unique_ptr<Window>> window_;
};
