/*
 * Keeps the single view and links a window backend to the engine: window calls go down to the
 * backend, and its events come back through the handle methods. The mouse is turned into touch 0,
 * which takes the same begin, move and end path to the touch dispatcher as other touches. A touch
 * in m_touches holds one reference from its begin until its end or the view's destruction. Closing
 * only sets a flag here, for the owner of the loop to read through isCloseRequested.
 */
#include "platform/CCEGLView.h"

#include <algorithm>
#include "base/CCEngineServices.h"
#include "base/CCSet.h"
#include "base/DebugLog.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"
#include "platform/headless/CCHeadlessViewBackend.h"

NS_CC_BEGIN

namespace {
CCEGLView*& viewInstance()
{
    // Handed out by reference, so that the create and purge functions can replace the pointer
    // itself.
    static CCEGLView* instance = nullptr;
    return instance;
}

// Stands in when no window could be made: nothing is ready, every operation is harmless.
class NoWindowBackend : public CCHeadlessViewBackend {
public:
    NoWindowBackend() : CCHeadlessViewBackend(0, 0) {}
    bool isOpenGLReady() const override { return false; }
};
}

CCEGLView* CCEGLView::sharedOpenGLView()
{
    CCEGLView*& instance = viewInstance();
    if (!instance) {
        // On failure the substitute is kept as the instance, so later calls return it and don't
        // try for a window again until the view is purged or replaced.
        CCViewBackend* backend = ccCreatePlatformViewBackend();
        if (!backend) {
            debugLog("[CCEGLView] no window or GL context available");
            backend = new NoWindowBackend();
        }
        instance = new CCEGLView(backend);
    }
    return instance;
}

CCEGLView* CCEGLView::createHeadless(int width, int height)
{
    return createWithBackend(new CCHeadlessViewBackend(width, height));
}

CCEGLView* CCEGLView::createWithBackend(CCViewBackend* backend)
{
    purgeSharedOpenGLView();
    viewInstance() = new CCEGLView(backend);
    return viewInstance();
}

void CCEGLView::purgeSharedOpenGLView()
{
    CCEGLView*& instance = viewInstance();
    if (instance) {
        // Told before the delete, while the view is still whole and viewInstance() still holds it.
        ccEngineServices()->viewDestroyed(instance);
        delete instance;
        instance = nullptr;
    }
}

CCEGLView::CCEGLView(CCViewBackend* backend) : m_backend(backend)
{
    const CCSize client = m_backend->getClientSize();
    // The base version is named to skip the override, which would send the backend its own size
    // again. With a positive size this already reaches onDesignChanged, so viewDesignChanged gets
    // this view before viewInstance() holds it.
    CCEGLViewProtocol::setFrameSize(client.width, client.height);
}

CCEGLView::~CCEGLView()
{
    // The hook is called while m_backend still exists, since members are destroyed only after this
    // body.
    if (m_keyHook) {
        m_keyHook->windowClosing();
    }
    // Touches still held are released without a touchesEnded.
    for (auto& t : m_touches) {
        t.second->release();
    }
}

bool CCEGLView::isOpenGLReady() const { return m_backend->isOpenGLReady(); }

CCHeadlessViewBackend* CCEGLView::headless() const
{
    // The no-window substitute derives from the headless backend, so it is returned here too.
    return dynamic_cast<CCHeadlessViewBackend*>(m_backend.get());
}

void CCEGLView::setFrameSize(float width, float height)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(width > 0.0f) || !(height > 0.0f)) {
        return;
    }
    m_backend->setClientSize(static_cast<int>(width), static_cast<int>(height));
    CCEGLViewProtocol::setFrameSize(width, height);
}

void CCEGLView::onViewNameChanged() { m_backend->setTitle(m_viewName); }

void CCEGLView::onDesignChanged()
{
    ccEngineServices()->viewDesignChanged(this);
}

void CCEGLView::show() { m_backend->show(); }
void CCEGLView::setBordered(bool bordered) { m_backend->setBordered(bordered); }
void CCEGLView::setResizable(bool resizable) { m_backend->setResizable(resizable); }
void CCEGLView::setPosition(int x, int y) { m_backend->setPosition(x, y); }
CCPoint CCEGLView::getPosition() const { return m_backend->getPosition(); }
CCSize CCEGLView::getClientSize() const { return m_backend->getClientSize(); }
void CCEGLView::setMinimumSize(int width, int height) { m_backend->setMinimumSize(width, height); }
void CCEGLView::maximize() { m_backend->maximize(); }
void CCEGLView::minimize() { m_backend->minimize(); }
bool CCEGLView::isMinimized() const { return m_backend->isMinimized(); }
void CCEGLView::setFullscreenDesktop(bool on) { m_backend->setFullscreenDesktop(on); }
CCRect CCEGLView::getMonitorRect() const { return m_backend->getMonitorRect(); }
bool CCEGLView::setIcon(const char* path) { return m_backend->setIcon(path); }
unsigned long CCEGLView::getX11WindowId() const { return m_backend->getX11WindowId(); }
void CCEGLView::swapBuffers() { m_backend->swapBuffers(); }
bool CCEGLView::captureFrame(std::vector<unsigned char>& rgba, int& width, int& height)
{
    return m_backend->captureFrame(rgba, width, height);
}
void CCEGLView::end()
{
    // m_keyHook stays set, so the destructor calls windowClosing once more; a hook must accept
    // hearing it twice.
    if (m_keyHook) {
        m_keyHook->windowClosing();
    }
    m_backend->close();
    m_closeRequested = true;
}
void CCEGLView::postMessage(long wParam, long lParam) { m_backend->postMessage(wParam, lParam); }
void CCEGLView::postClose() { m_backend->postClose(); }
void CCEGLView::pollEvents() { m_backend->pumpEvents(*this); }
void CCEGLView::waitEvents(int timeoutMs) { m_backend->waitEvents(timeoutMs); }

void CCEGLView::handleWindowMessage(const QXWindowMessage& message)
{
    switch (message.type) {
    case QXWindowMessage::Close:
        m_closeRequested = true;
        break;
    case QXWindowMessage::SizeMinimized:
        // The flag passes on changes only: a repeated minimize is reported once, and maximizing a
        // window that wasn't minimized reports nothing.
        if (!m_inBackground) {
            m_inBackground = true;
            ccEngineServices()->applicationDidEnterBackground();
        }
        break;
    case QXWindowMessage::SizeRestored:
    case QXWindowMessage::SizeMaximized:
        if (m_inBackground) {
            m_inBackground = false;
            ccEngineServices()->applicationWillEnterForeground();
        }
        break;
    case QXWindowMessage::FocusGained:
        if (m_keyHook) {
            m_keyHook->windowFocusChanged(true);
        }
        break;
    case QXWindowMessage::FocusLost:
        if (m_keyHook) {
            m_keyHook->windowFocusChanged(false);
        }
        // Losing focus ends a held mouse touch, as the button may be released where this window
        // doesn't hear of it.
        handleMouseLost();
        break;
    default:
        break;
    }
    // Runs after the state above is updated, and for message types the switch ignores as well. The
    // value left in `handled` is not read, so a hook can't hold back the handling above.
    if (m_hook) {
        bool handled = false;
        m_hook(message, &handled);
    }
}

void CCEGLView::handleQuit()
{
    // Goes through the message path so that the hook hears a quit as it hears a window close.
    QXWindowMessage close;
    close.type = QXWindowMessage::Close;
    handleWindowMessage(close);
}

void CCEGLView::handleMouseDown(float px, float py)
{
    const CCPoint pixel(px, py);
    // Only the press must fall inside the viewport. A drag may leave it and still moves and ends
    // its touch, with coordinates outside the design area.
    if (m_mouseDown || !pixelInViewport(pixel)) {
        return;
    }
    m_mouseDown = true;
    m_lastMousePixel = pixel;
    const CCPoint v = pixelToView(pixel);
    handleTouchBegin(0, v.x, v.y);
}

void CCEGLView::handleMouseMove(float px, float py)
{
    if (!m_mouseDown) {
        return;
    }
    m_lastMousePixel = CCPoint(px, py);
    const CCPoint v = pixelToView(m_lastMousePixel);
    handleTouchMove(0, v.x, v.y);
}

void CCEGLView::handleMouseUp(float px, float py)
{
    if (!m_mouseDown) {
        return;
    }
    // Cleared before the touch ends, so a focus loss raised by a touch handler doesn't end it
    // twice.
    m_mouseDown = false;
    m_lastMousePixel = CCPoint(px, py);
    const CCPoint v = pixelToView(m_lastMousePixel);
    handleTouchEnd(0, v.x, v.y);
}

void CCEGLView::handleMouseLost()
{
    if (m_mouseDown) {
        handleMouseUp(m_lastMousePixel.x, m_lastMousePixel.y);
    }
}

void CCEGLView::handleKey(const CCKeyEvent& key)
{
    if (m_keyHook) {
        m_keyHook->windowKey(key);
    }
}

namespace {
void dispatch(CCTouch* touch, void (CCTouchDispatcher::*phase)(CCSet*, CCEvent*))
{
    CCSet* set = new CCSet();
    set->addObject(touch);
    (ccEngineServices()->getTouchDispatcher()->*phase)(set, nullptr);
    set->release();
}
}

CCTouch* CCEGLView::findTouch(int id) const
{
    for (const auto& t : m_touches) {
        if (t.first == id) {
            return t.second;
        }
    }
    return nullptr;
}

void CCEGLView::handleTouchBegin(int id, float x, float y)
{
    // A second begin for a live id would leave two entries, of which findTouch reaches only the
    // first.
    if (findTouch(id)) {
        return;
    }
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(id, x, y);
    // The list takes over the reference from `new`, and does so before dispatch, so a handler
    // already finds the touch by its id.
    m_touches.emplace_back(id, touch);
    dispatch(touch, &CCTouchDispatcher::touchesBegan);
}

void CCEGLView::handleTouchMove(int id, float x, float y)
{
    CCTouch* touch = findTouch(id);
    if (!touch) {
        return;
    }
    touch->setTouchInfo(id, x, y);
    dispatch(touch, &CCTouchDispatcher::touchesMoved);
}

void CCEGLView::handleTouchEnd(int id, float x, float y)
{
    CCTouch* touch = findTouch(id);
    if (!touch) {
        return;
    }
    // Removed before dispatch, so a handler may begin a new touch with the same id. The list's
    // reference is kept until the release at the end, which keeps the touch alive through the
    // callbacks.
    m_touches.erase(std::find_if(m_touches.begin(), m_touches.end(),
                                 [id](const std::pair<int, CCTouch*>& t) { return t.first == id; }));
    touch->setTouchInfo(id, x, y);
    dispatch(touch, &CCTouchDispatcher::touchesEnded);
    touch->release();
}

NS_CC_END
