// The window over SDL2 (x11 video driver) with an OpenGL 2.1 compatibility context via GLEW.
#include <GL/glew.h>

#include <string>
#include "base/DebugLog.h"
#include "platform/CCEGLView.h"
#include "platform/CCIcoReader.h"
#include "platform/CCViewBackend.h"
#include "platform/sdl/CCSDLKeyCodes.h"

#include <SDL.h>
#include <SDL_syswm.h>

NS_CC_BEGIN

namespace {

// Owns one SDL window, its GL context and a reference on SDL's video subsystem. create() must
// succeed before use; close() releases whatever was acquired and may be called again. Window
// operations check m_window, so after close() they do nothing or return zero values. Events travel
// from SDL's queue through pumpEvents and handle to the view's handlers.
class CCSDLViewBackend : public CCViewBackend {
public:
    // Also cleans up after a create() that failed halfway, since the factory deletes the object in
    // that case.
    ~CCSDLViewBackend() override { close(); }

    bool create()
    {
        // SDL picks its video driver during initialisation, so the hint has to come before
        // SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            debugLog("[SDL] no video: %s", SDL_GetError());
            return false;
        }
        // Set as soon as the subsystem is up, so that close() balances it with SDL_QuitSubSystem
        // even when a later step fails.
        m_videoInit = true;
        // SDL applies GL attributes when it creates the window and context; set after that, they
        // would have no effect on this window.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // Created hidden so that size, title and icon can be set before show() makes it visible.
        // The size here is only a starting value.
        m_window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        if (!m_window) {
            debugLog("[SDL] cannot create the window: %s", SDL_GetError());
            return false;
        }
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) {
            debugLog("[SDL] cannot create a GL context: %s", SDL_GetError());
            return false;
        }
        // GLEW loads its function pointers through the current context. SDL_GL_CreateContext has
        // just made the new one current, so this cannot move above it.
        const GLenum glew = glewInit();
        if (glew != GLEW_OK) {
            debugLog("[SDL] glewInit failed: %s", reinterpret_cast<const char*>(glewGetErrorString(glew)));
            return false;
        }
        if (!GLEW_VERSION_2_1) {
            debugLog("[SDL] OpenGL 2.1 is not available: %s",
                     reinterpret_cast<const char*>(glGetString(GL_VERSION)));
            return false;
        }
        // Asks for swaps synchronised with the display. The result is not checked: a driver that
        // refuses leaves the window usable.
        SDL_GL_SetSwapInterval(1);
        // Reserves an event number for postMessage. SDL returns the largest Uint32 when none is
        // left, which is the same value m_userEvent starts with.
        m_userEvent = SDL_RegisterEvents(1);
        // Set last, so isOpenGLReady() is true only when the context exists and GL 2.1 functions
        // are loaded.
        m_ready = true;
        return true;
    }

    bool isOpenGLReady() const override { return m_ready; }

    void setClientSize(int width, int height) override
    {
        // Non-positive sizes are dropped here, as in the headless backend. SDL applies the minimum
        // size itself.
        if (m_window && width > 0 && height > 0) {
            SDL_SetWindowSize(m_window, width, height);
        }
    }

    CCSize getClientSize() const override
    {
        int w = 0, h = 0;
        if (m_window) {
            SDL_GetWindowSize(m_window, &w, &h);
        }
        return CCSize(static_cast<float>(w), static_cast<float>(h));
    }

    void show() override
    {
        if (m_window) {
            SDL_ShowWindow(m_window);
            // Without a window manager nobody else hands out the focus.
            SDL_RaiseWindow(m_window);
        }
    }

    void setTitle(const char* utf8) override
    {
        if (m_window) {
            SDL_SetWindowTitle(m_window, utf8 ? utf8 : "");
        }
    }

    bool setIcon(const char* path) override
    {
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        if (!ccLoadIcoFile(path, 32, rgba, w, h)) {
            return false;
        }
        if (m_window) {
            // The surface borrows the pixels of rgba, which must outlive it. The row pitch is w *
            // 4 because the rows are tightly packed, and RGBA32 means the bytes lie in the order
            // R, G, B, A on either endianness.
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4,
                                                                      SDL_PIXELFORMAT_RGBA32);
            if (!surface) {
                return false;
            }
            // SDL keeps its own copy of the icon, so the surface and the pixel buffer can go right
            // after. Freeing the surface does not free the borrowed pixels.
            SDL_SetWindowIcon(m_window, surface);
            SDL_FreeSurface(surface);
        }
        // With no window the result still tells whether the file could be decoded.
        return true;
    }

    void setBordered(bool bordered) override
    {
        if (m_window) {
            SDL_SetWindowBordered(m_window, bordered ? SDL_TRUE : SDL_FALSE);
        }
    }

    void setResizable(bool resizable) override
    {
        if (m_window) {
            SDL_SetWindowResizable(m_window, resizable ? SDL_TRUE : SDL_FALSE);
        }
    }

    void setPosition(int x, int y) override
    {
        if (m_window) {
            SDL_SetWindowPosition(m_window, x, y);
        }
    }

    CCPoint getPosition() const override
    {
        int x = 0, y = 0;
        if (m_window) {
            SDL_GetWindowPosition(m_window, &x, &y);
        }
        return CCPoint(static_cast<float>(x), static_cast<float>(y));
    }

    void setMinimumSize(int width, int height) override
    {
        if (m_window) {
            SDL_SetWindowMinimumSize(m_window, width, height);
        }
    }

    void maximize() override
    {
        if (m_window) {
            SDL_MaximizeWindow(m_window);
        }
    }

    void minimize() override
    {
        if (m_window) {
            SDL_MinimizeWindow(m_window);
        }
    }

    void restore() override
    {
        if (m_window) {
            SDL_RestoreWindow(m_window);
        }
    }

    bool isMinimized() const override
    {
        return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED);
    }

    // SDL places a window by its client origin minus the frame it last heard of. A window manager
    // reports the frame of a window that lost its border only a moment later; placed before that,
    // the window would land the old frame's size off the monitor's corner.
    void awaitNoBorders()
    {
        // The wait is bounded to half a second, for the case that the window manager never reports
        // a frame of zero size.
        const Uint32 end = SDL_GetTicks() + 500;
        int top = 0, left = 0, bottom = 0, right = 0;
        // Three ways out: SDL cannot tell the borders (non-zero result), all four are zero (the OR
        // of them is 0), or the time is up.
        while (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) == 0 &&
               (top | left | bottom | right) != 0 && !SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
            // Takes in the window manager's reply so SDL can update the border sizes. Pumping
            // leaves the events in SDL's queue, so the view still receives them at its next
            // pumpEvents.
            SDL_PumpEvents();
            SDL_Delay(5);
        }
    }

    // A borderless window covering the monitor: works with and without a window manager.
    void setFullscreenDesktop(bool on) override
    {
        if (!m_window) {
            return;
        }
        if (on) {
            // Read before anything changes, so the window covers the monitor it is on now.
            const CCRect monitor = getMonitorRect();
            SDL_SetWindowBordered(m_window, SDL_FALSE);
            SDL_SetWindowResizable(m_window, SDL_FALSE);
            // Must stay between removing the border and setting the position, since the position
            // is computed from the frame SDL knows at that moment.
            awaitNoBorders();
            SDL_SetWindowPosition(m_window, static_cast<int>(monitor.origin.x), static_cast<int>(monitor.origin.y));
            SDL_SetWindowSize(m_window, static_cast<int>(monitor.size.width), static_cast<int>(monitor.size.height));
        } else {
            // Gives back the frame and the resizing only; size and position stay as they are until
            // set separately.
            SDL_SetWindowBordered(m_window, SDL_TRUE);
            SDL_SetWindowResizable(m_window, SDL_TRUE);
        }
    }

    CCRect getMonitorRect() const override
    {
        SDL_Rect bounds{0, 0, 0, 0};
        const int display = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
        // A negative index means SDL could not tell the window's display, and the first display is
        // used. If its bounds cannot be read either, the caller gets an empty rectangle.
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) {
            return CCRect(0, 0, 0, 0);
        }
        return CCRect(static_cast<float>(bounds.x), static_cast<float>(bounds.y),
                      static_cast<float>(bounds.w), static_cast<float>(bounds.h));
    }

    unsigned long getX11WindowId() const override
    {
        if (!m_window) {
            return 0;
        }
        SDL_SysWMinfo info;
        // SDL compares this version with its own to know the layout of the structure, so it has to
        // be filled in before the query.
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11) {
            return 0;
        }
        return static_cast<unsigned long>(info.info.x11.window);
    }

    void swapBuffers() override
    {
        if (m_window) {
            SDL_GL_SwapWindow(m_window);
        }
    }

    bool captureFrame(std::vector<unsigned char>& rgba, int& width, int& height) override
    {
        if (!m_ready) {
            return false;
        }
        // The drawable size counts pixels of the framebuffer, which is what glReadPixels needs.
        // Both outputs are written even when the call then returns false.
        SDL_GL_GetDrawableSize(m_window, &width, &height);
        if (width <= 0 || height <= 0) {
            return false;
        }
        std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 4);
        // Reads the frame drawn but not yet presented, so call this before swapBuffers; after a
        // swap the content of the back buffer is undefined.
        glReadBuffer(GL_BACK);
        // Removes any padding between rows, so the stride is exactly width * 4 bytes. The setting
        // stays in the GL state afterwards.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        rgba.resize(rows.size());
        const size_t stride = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y) {
            // GL delivers the bottom row first, while the result starts at the top. With a height
            // of 3, output row 0 comes from source row 2, row 1 from row 1 and row 2 from row 0.
            std::copy_n(&rows[stride * (height - 1 - y)], stride, &rgba[stride * y]);
        }
        return true;
    }

    void pumpEvents(CCEGLView& view) override
    {
        // Events posted while handling arrive at the next pump.
        SDL_PumpEvents();
        // With a null buffer SDL only counts the queued events and removes none. That count caps
        // the loop, so a handler that posts an event each time cannot keep this call from
        // returning.
        const int pending = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event event;
        for (int i = 0; i < pending && SDL_PollEvent(&event); ++i) {
            handle(view, event);
        }
    }

    void waitEvents(int timeoutMs) override
    {
        if (m_videoInit) {
            // Given no event to fill in, SDL leaves the one that ended the wait in its queue,
            // where pumpEvents finds it.
            SDL_WaitEventTimeout(nullptr, timeoutMs);
        }
    }

    void postMessage(long wParam, long lParam) override
    {
        // Needs a running event queue and a registered event number; otherwise the message is
        // dropped without notice.
        if (!m_videoInit || m_userEvent == static_cast<Uint32>(-1)) {
            return;
        }
        SDL_Event event;
        SDL_zero(event);
        event.type = m_userEvent;
        // The two numbers travel in the pointer fields and are cast back in handle; they are never
        // dereferenced. This relies on long being as wide as a pointer, as on 64-bit Linux.
        event.user.data1 = reinterpret_cast<void*>(wParam);
        event.user.data2 = reinterpret_cast<void*>(lParam);
        SDL_PushEvent(&event);
    }

    void postClose() override
    {
        if (!m_videoInit) {
            return;
        }
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_QUIT;
        // SDL copies the event into its queue, so the local may go out of scope.
        SDL_PushEvent(&event);
    }

    std::string keyName(OIS::KeyCode key) const override { return ccSDLKeyName(key); }

    // The view has told its key hook (the input bridge, which holds this window) first.
    void close() override
    {
        // The order matters: the context goes before its window, and both before the video
        // subsystem. Clearing each member makes a second call, such as the one from the
        // destructor, do nothing.
        if (m_context) {
            SDL_GL_DeleteContext(m_context);
            m_context = nullptr;
        }
        if (m_window) {
            SDL_DestroyWindow(m_window);
            m_window = nullptr;
        }
        if (m_videoInit) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            m_videoInit = false;
        }
        m_ready = false;
    }

private:
    // Delivers at once, inside the current pump; only SDL's queue puts messages off.
    void message(CCEGLView& view, QXWindowMessage::Type type, long wParam = 0, long lParam = 0)
    {
        QXWindowMessage m;
        m.type = type;
        m.wParam = wParam;
        m.lParam = lParam;
        view.handleWindowMessage(m);
    }

    void handle(CCEGLView& view, const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_QUIT:
            view.handleQuit();
            return;
        case SDL_WINDOWEVENT:
            handleWindowEvent(view, event.window);
            return;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                view.handleMouseDown(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            }
            return;
        case SDL_MOUSEMOTION:
            // Movement is passed on only while the left button is held, so the view sees drags and
            // not plain hovering.
            if (event.motion.state & SDL_BUTTON_LMASK) {
                view.handleMouseMove(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            }
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                view.handleMouseUp(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            }
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            CCKeyEvent key;
            key.key = ccOISKeyCodeForScancode(event.key.keysym.scancode);
            // Keys with no OIS code end here and do not reach the view, on press or release.
            if (key.key == OIS::KC_UNASSIGNED) {
                return;
            }
            key.down = event.type == SDL_KEYDOWN;
            key.repeat = event.key.repeat != 0;
            // A release types nothing, so its text is 0; a repeated press carries the character
            // again.
            key.text = key.down ? ccSDLKeyText(event.key.keysym.scancode) : 0;
            view.handleKey(key);
            return;
        }
        default:
            // The number is handed out at run time, so it cannot be a case label.
            if (event.type == m_userEvent) {
                message(view, QXWindowMessage::User, reinterpret_cast<long>(event.user.data1),
                        reinterpret_cast<long>(event.user.data2));
            }
            return;
        }
    }

    void handleWindowEvent(CCEGLView& view, const SDL_WindowEvent& event)
    {
        switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            message(view, QXWindowMessage::Close);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            message(view, QXWindowMessage::SizeMinimized);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            message(view, QXWindowMessage::SizeMaximized);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            message(view, QXWindowMessage::SizeRestored);
            break;
        case SDL_WINDOWEVENT_RESIZED:
            // SDL sends this one for changes from the user or window manager, and SIZE_CHANGED for
            // those made by the program as well. In both, data1 is the new width and data2 the new
            // height.
            message(view, QXWindowMessage::ResizeFinished, event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            message(view, QXWindowMessage::SizeChanged, event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            message(view, QXWindowMessage::FocusGained);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            message(view, QXWindowMessage::FocusLost);
            break;
        default:
            break;
        }
    }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    // The starting value doubles as "not registered", which postMessage tests.
    Uint32 m_userEvent = static_cast<Uint32>(-1);
    bool m_videoInit = false;
    bool m_ready = false;
};

} // namespace

// Returns a ready backend or null; a partly built one is deleted here, which releases what it had
// acquired. The pointer is handed over to the caller.
CCViewBackend* ccCreatePlatformViewBackend()
{
    CCSDLViewBackend* backend = new CCSDLViewBackend();
    if (!backend->create()) {
        delete backend;
        return nullptr;
    }
    return backend;
}

NS_CC_END
