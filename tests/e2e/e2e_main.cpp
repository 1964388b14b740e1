// Entry of the window tests. With "--other-window <log>" it is instead a plain X11 window of
// another client, which logs the keys it receives, so the tests can prove that the player does
// not keep the keyboard from other windows.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

int otherWindow(const char* logPath)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 700, 0, 120, 80, 0, 0, 0);
    XStoreName(display, window, "qx-other-window");
    XSelectInput(display, window, KeyPressMask | KeyReleaseMask);
    XMapWindow(display, window);
    XSync(display, False);
    const std::string stopPath = std::string(logPath) + ".stop";
    for (int i = 0; i < 3000 && access(stopPath.c_str(), F_OK) != 0; ++i) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress || event.type == KeyRelease) {
                if (std::FILE* log = std::fopen(logPath, "a")) {
                    std::fprintf(log, "%s %u\n", event.type == KeyPress ? "press" : "release", event.xkey.keycode);
                    std::fclose(log);
                }
            }
        }
        usleep(10000);
    }
    XCloseDisplay(display);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--other-window") == 0) {
        return otherWindow(argv[2]);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
