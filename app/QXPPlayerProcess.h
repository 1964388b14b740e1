// What the process does around the application delegate's loop: before it, the game's general
// settings, the player store, the one window in its mode with the game's title and icon, the
// keyboard and gamepad, and the world's object kinds; after it, the same taken down in reverse.
// The player's entry and the benchmarks that drive the player frame by frame share it.
#pragma once

#include <memory>
#include <optional>

#include "app/QXPAppDelegate.h"

class CaptureObject;
class EventHandler;
class QXPWindowMode;

class QXPPlayerProcess {
public:
    enum class WindowMode { kStored, kWindowed };

    explicit QXPPlayerProcess(WindowMode mode = WindowMode::kStored);
    // Takes down what `open` set up, then the delegate.
    ~QXPPlayerProcess();
    QXPPlayerProcess(const QXPPlayerProcess&) = delete;
    QXPPlayerProcess& operator=(const QXPPlayerProcess&) = delete;

    // False after one "ERROR!" line on the log when the game has no general settings or no
    // window can be opened; nothing is left set up then.
    bool open();

    // The delegate, made by `open` (after the store is read, before the window).
    QXPAppDelegate& app() { return *m_app; }

private:
    WindowMode m_mode;
    std::optional<QXPAppDelegate> m_app;
    // Owned; set while the process is open.
    std::unique_ptr<QXPWindowMode> m_windowMode;
    std::unique_ptr<EventHandler> m_handler;
    CaptureObject* m_capture = nullptr;
    bool m_open = false;
};
