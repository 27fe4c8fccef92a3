#pragma once
// A window manager (Debian's openbox) on a test display, for what only shows
// on a desktop: the focus moving between windows, fullscreen, minimising.
#include <sys/types.h>

#include <string>

class WindowManager
{
public:
    // Starts openbox on the display and waits until it manages the screen.
    explicit WindowManager(const std::string& display);
    ~WindowManager(); // stops it again
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool running() const { return pid > 0; }

private:
    pid_t pid = -1;
};
