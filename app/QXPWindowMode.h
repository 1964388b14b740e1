#pragma once
#include "base/CCGeometry.h"
#include "platform/CCWindowMessage.h"

namespace cocos2d {
class CCEGLView;
}

// The window's two modes and its message hook. Fullscreen is a borderless window covering the
// window's monitor; windowed is a window centred on that monitor with 60% of its width and
// height. A window-mode request (a posted User message, wParam 1 fullscreen, 0 windowed)
// saves the player store and then applies the mode. A user resize re-fits the view's frame
// to the client area with the launch design size; a client area with a zero side is never
// fitted (the last frame stays), and the window keeps a minimum client size of a tenth of the
// design size.
class QXPWindowMode {
public:
    // `designSize` is the one launch chooses (1136 x 640 landscape, 640 x 1136 portrait). The
    // view is not owned and must outlive this object.
    QXPWindowMode(cocos2d::CCEGLView* view, const cocos2d::CCSize& designSize);

    // Applies the mode and shows the window. Without force, the mode already in force changes
    // nothing, and the design resolution is set again in the policy in force (at start-up the
    // application delegate sets it).
    void setFullscreenMode(bool fullscreen, bool force);
    bool isFullscreen() const { return m_fullscreen; }

    // The view's window hook (CCEGLView::setWndProc).
    void handleMessage(const cocos2d::QXWindowMessage& message, bool* handled);
    // The frame to the client area, unless it has a zero side.
    void refit();

    static cocos2d::CCSize minimumClientSize(const cocos2d::CCSize& designSize);

private:
    void applyDesignResolution();

    cocos2d::CCEGLView* m_view;
    cocos2d::CCSize m_designSize;
    bool m_fullscreen = false;
};
