#pragma once
#include "input/CCAccelerometer.h"
#include "input/CCKeypadDispatcher.h"
#include "input/CCTouchDelegateProtocol.h"
#include "scene/CCNode.h"

NS_CC_BEGIN

// A full-window node that can take touches, keypad and accelerometer input. `init` only sets
// the content size to the win size; nothing is registered until asked for.
class CCLayer : public CCNode, public CCTouchDelegate, public CCKeypadDelegate, public CCAccelerometerDelegate {
public:
    CCLayer();
    ~CCLayer() override;
    static CCLayer* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // Registers at onEnter, or at once when running. All-at-once mode is a standard delegate;
    // one-by-one a targeted one.
    virtual void registerWithTouchDispatcher();
    virtual void setTouchEnabled(bool enabled);
    virtual bool isTouchEnabled() const { return m_bTouchEnabled; }
    virtual void setTouchMode(ccTouchesMode mode);
    int getTouchMode() const { return m_eTouchMode; }
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return m_nTouchPriority; }
    // Joins the keypad dispatcher from onEnter to onExit.
    virtual void setKeypadEnabled(bool enabled);
    virtual bool isKeypadEnabled() const { return m_bKeypadEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    virtual bool isAccelerometerEnabled() const { return m_bAccelerometerEnabled; }

    void didAccelerate(CCAcceleration*) override {}

protected:
    bool m_bTouchEnabled = false;
    bool m_bKeypadEnabled = false;
    bool m_bAccelerometerEnabled = false;
    ccTouchesMode m_eTouchMode = kCCTouchesAllAtOnce;
    int m_nTouchPriority = 0;

private:
    void unregisterTouch();
    // Registers again with the current mode and priority, when registered at all.
    void reregisterTouch();
};

// A layer that fills itself with one colour.
class CCLayerColor : public CCLayer, public CCRGBAProtocol {
public:
    static CCLayerColor* create(const ccColor4B& color);
    static CCLayerColor* create(const ccColor4B& color, float width, float height);
    bool initWithColor(const ccColor4B& color, float width, float height);
    void draw() override;

    void setColor(const ccColor3B& color) override { m_color = color; }
    const ccColor3B& getColor() override { return m_color; }
    const ccColor3B& getDisplayedColor() override { return m_color; }
    GLubyte getDisplayedOpacity() override { return m_opacity; }
    GLubyte getOpacity() override { return m_opacity; }
    void setOpacity(GLubyte opacity) override { m_opacity = opacity; }
    bool isCascadeColorEnabled() override { return false; }
    void setCascadeColorEnabled(bool) override {}
    void updateDisplayedColor(const ccColor3B&) override {}
    bool isCascadeOpacityEnabled() override { return false; }
    void setCascadeOpacityEnabled(bool) override {}
    void updateDisplayedOpacity(GLubyte) override {}

private:
    ccColor3B m_color;
    GLubyte m_opacity = 255;
};

NS_CC_END
