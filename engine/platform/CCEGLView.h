#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/CCEGLViewProtocol.h"
#include "platform/CCViewBackend.h"

NS_CC_BEGIN

class CCTouch;
class CCHeadlessViewBackend;

// The one window of the program, over a backend: the platform window (SDL2 + GL) or the
// headless one for tests. The design-resolution formulas are the same for both.
class CCEGLView : public CCEGLViewProtocol {
public:
    // Creates the window on first use (hidden); without a display the view is not ready.
    static CCEGLView* sharedOpenGLView();
    // Before sharedOpenGLView(): a view with no window and no GL, frame w x h.
    static CCEGLView* createHeadless(int width, int height);
    // Destroys the view (tests; the next sharedOpenGLView() makes a new one).
    static void purgeSharedOpenGLView();
    // Builds a view over `backend` (owned afterwards), replacing any existing view.
    static CCEGLView* createWithBackend(CCViewBackend* backend);

    ~CCEGLView() override;

    bool isOpenGLReady() const;
    CCViewBackend* backend() const { return m_backend.get(); }
    // The headless backend, or null for a real window.
    CCHeadlessViewBackend* headless() const;

    // Client size; never moves the window.
    void setFrameSize(float width, float height) override;

    // Window operations (in-memory only when headless).
    void show();
    void setBordered(bool bordered);
    void setResizable(bool resizable);
    void setPosition(int x, int y);
    CCPoint getPosition() const;
    CCSize getClientSize() const;
    void setMinimumSize(int width, int height);
    void maximize();
    void minimize();
    bool isMinimized() const;
    void setFullscreenDesktop(bool on);
    CCRect getMonitorRect() const;
    bool setIcon(const char* path);
    unsigned long getX11WindowId() const;
    void swapBuffers();
    bool captureFrame(std::vector<unsigned char>& rgba, int& width, int& height);
    // Closes the window; the loop ends at its next pass.
    void end();

    void setWndProc(QXWindowHook hook) { m_hook = std::move(hook); }
    // Where every window key and focus change goes (the input bridge); null drops them. The
    // hook hears `windowClosing` before the window closes and before the view goes.
    void setKeyHook(CCKeyHook* hook) { m_keyHook = hook; }
    CCKeyHook* keyHook() const { return m_keyHook; }
    // The window system's name of a key ("Return"), "" when it has none.
    std::string keyName(OIS::KeyCode key) const { return m_backend->keyName(key); }
    // Both arrive at the next pump, after the current handler has returned.
    void postMessage(long wParam, long lParam);
    void postClose();

    void pollEvents();
    void waitEvents(int timeoutMs);
    bool isCloseRequested() const { return m_closeRequested; }
    void clearCloseRequest() { m_closeRequested = false; }
    bool isInBackground() const { return m_inBackground; }

    // Event handlers the backends call while pumping. Pixels are client pixels, y down.
    void handleWindowMessage(const QXWindowMessage& message);
    void handleMouseDown(float px, float py);
    void handleMouseMove(float px, float py);
    void handleMouseUp(float px, float py);
    // The button state was lost (focus change): the touch ends where it was.
    void handleMouseLost();
    void handleKey(const CCKeyEvent& key);
    void handleQuit();

    // Touches in design-scaled view coordinates (y down), for backends and tests.
    void handleTouchBegin(int id, float x, float y);
    void handleTouchMove(int id, float x, float y);
    void handleTouchEnd(int id, float x, float y);

protected:
    void onViewNameChanged() override;
    void onDesignChanged() override;

private:
    explicit CCEGLView(CCViewBackend* backend);

    std::unique_ptr<CCViewBackend> m_backend;
    QXWindowHook m_hook;
    CCKeyHook* m_keyHook = nullptr;
    CCTouch* findTouch(int id) const;

    std::vector<std::pair<int, CCTouch*>> m_touches;
    CCPoint m_lastMousePixel;
    bool m_mouseDown = false;
    bool m_closeRequested = false;
    bool m_inBackground = false;
};

NS_CC_END
