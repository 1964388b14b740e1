/*
 * Ties scene nodes to window-level input and fills rectangles with colour. The touch, keypad and
 * accelerometer setters store a flag and reach the dispatchers only while the layer is running;
 * otherwise onEnter registers what the flags ask for and onExit withdraws it. The flags survive
 * onExit, so a layer that enters again registers again. A subclass overriding onEnter or onExit
 * must call these versions to keep registrations paired.
 */
#include "scene/CCLayer.h"

#include "base/CCEngineServices.h"
#include "input/CCTouchDispatcher.h"
#include "render/CCDrawingPrimitives.h"
#include "scene/CCScene.h"

NS_CC_BEGIN

CCScene* CCScene::create()
{
    CCScene* scene = new CCScene();
    if (scene->init()) {
        // The autorelease pool takes over the creating reference, so a caller must retain the
        // scene, or hand it to an owner, to keep it.
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool CCScene::init()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setContentSize(ccEngineServices()->getWinSize());
    return true;
}

CCLayer::CCLayer()
{
    // Position now places the lower-left corner, while scale and rotation still pivot on the
    // centre.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCLayer::~CCLayer() = default;

CCLayer* CCLayer::create()
{
    CCLayer* layer = new CCLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool CCLayer::init()
{
    // This also recomputes the anchor in points: a 480 by 320 window gives (240, 160).
    setContentSize(ccEngineServices()->getWinSize());
    return true;
}

void CCLayer::registerWithTouchDispatcher()
{
    CCTouchDispatcher* dispatcher = ccEngineServices()->getTouchDispatcher();
    if (m_eTouchMode == kCCTouchesAllAtOnce) {
        dispatcher->addStandardDelegate(this, m_nTouchPriority);
    } else {
        dispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
    }
}

void CCLayer::unregisterTouch()
{
    ccEngineServices()->getTouchDispatcher()->removeDelegate(this);
}

void CCLayer::setTouchEnabled(bool enabled)
{
    // A repeated call must stop here, or a running layer would be registered twice.
    if (m_bTouchEnabled == enabled) {
        return;
    }
    m_bTouchEnabled = enabled;
    if (m_bRunning) {
        if (enabled) {
            registerWithTouchDispatcher();
        } else {
            unregisterTouch();
        }
    }
}

void CCLayer::reregisterTouch()
{
    if (m_bTouchEnabled && m_bRunning) {
        // Mode and priority are handed over at registration, so a change is passed on by removing
        // the layer and adding it again.
        unregisterTouch();
        registerWithTouchDispatcher();
    }
}

void CCLayer::setTouchMode(ccTouchesMode mode)
{
    if (m_eTouchMode != mode) {
        m_eTouchMode = mode;
        reregisterTouch();
    }
}

void CCLayer::setTouchPriority(int priority)
{
    if (m_nTouchPriority != priority) {
        m_nTouchPriority = priority;
        reregisterTouch();
    }
}

void CCLayer::setKeypadEnabled(bool enabled)
{
    if (m_bKeypadEnabled == enabled) {
        return;
    }
    m_bKeypadEnabled = enabled;
    if (m_bRunning) {
        CCKeypadDispatcher* keypad = ccEngineServices()->getKeypadDispatcher();
        if (enabled) {
            keypad->addDelegate(this);
        } else {
            keypad->removeDelegate(this);
        }
    }
}

void CCLayer::setAccelerometerEnabled(bool enabled)
{
    if (m_bAccelerometerEnabled == enabled) {
        return;
    }
    m_bAccelerometerEnabled = enabled;
    if (m_bRunning) {
        ccEngineServices()->getAccelerometer()->setDelegate(enabled ? this : nullptr);
    }
}

void CCLayer::onEnter()
{
    CCEngineServices* director = ccEngineServices();
    if (m_bTouchEnabled) {
        // Done before CCNode::onEnter, so the layer registers ahead of any layers among its
        // children.
        registerWithTouchDispatcher();
    }
    CCNode::onEnter();
    if (m_bAccelerometerEnabled) {
        director->getAccelerometer()->setDelegate(this);
    }
    if (m_bKeypadEnabled) {
        director->getKeypadDispatcher()->addDelegate(this);
    }
}

void CCLayer::onExit()
{
    CCEngineServices* director = ccEngineServices();
    if (m_bTouchEnabled) {
        unregisterTouch();
    }
    // The accelerometer has a single delegate slot. If another object has taken it since, that
    // registration must survive this exit.
    if (m_bAccelerometerEnabled && director->getAccelerometer()->getDelegate() == this) {
        director->getAccelerometer()->setDelegate(nullptr);
    }
    if (m_bKeypadEnabled) {
        director->getKeypadDispatcher()->removeDelegate(this);
    }
    CCNode::onExit();
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color)
{
    CCSize size = ccEngineServices()->getWinSize();
    return create(color, size.width, size.height);
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color, float width, float height)
{
    CCLayerColor* layer = new CCLayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool CCLayerColor::initWithColor(const ccColor4B& color, float width, float height)
{
    m_color = ccc3(color.r, color.g, color.b);
    m_opacity = color.a;
    // CCLayer::init is not called here, so the requested size is not replaced by the window's.
    setContentSize(CCSize(width, height));
    return true;
}

void CCLayerColor::draw()
{
    // Opacity 128 gives about 0.502, so a red of 200 is drawn as 200 / 255 * 0.502, about 0.394.
    const float a = m_opacity / 255.0f;
    // Premultiplied, like every raw draw.
    ccDrawSolidRect(CCPointZero, CCPoint(m_obContentSize.width, m_obContentSize.height),
                    ccc4f(m_color.r / 255.0f * a, m_color.g / 255.0f * a, m_color.b / 255.0f * a, a));
}

NS_CC_END
