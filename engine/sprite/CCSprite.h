#pragma once
#include "render/CCTexture2D.h"
#include "scene/CCNode.h"

NS_CC_BEGIN

class CCSpriteFrame;

// A textured quad. The anchor is (0.5, 0.5). Colour and opacity modulate the texture; unlike
// other RGBA nodes the sprite does not cascade them to its children.
class CCSprite : public CCNodeRGBA {
public:
    CCSprite();
    ~CCSprite() override;

    // Empty: draws nothing.
    static CCSprite* create();
    // Null when the file cannot be loaded.
    static CCSprite* create(const char* file);
    static CCSprite* create(const char* file, const CCRect& rect);
    static CCSprite* createWithTexture(CCTexture2D* texture);
    static CCSprite* createWithTexture(CCTexture2D* texture, const CCRect& rect);
    static CCSprite* createWithSpriteFrame(CCSpriteFrame* frame);
    // Null, without an assert, for an unknown frame name.
    static CCSprite* createWithSpriteFrameName(const char* name);

    bool init() override;
    bool initWithFile(const char* file);
    bool initWithFile(const char* file, const CCRect& rect);
    bool initWithTexture(CCTexture2D* texture);
    bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated);
    bool initWithSpriteFrame(CCSpriteFrame* frame);
    bool initWithSpriteFrameName(const char* name);

    void draw() override;

    virtual void setTexture(CCTexture2D* texture);
    CCTexture2D* getTexture() const { return m_pobTexture; }
    // The rect in texture pixels; it may exceed the texture (a 1x1 texture stretched).
    void setTextureRect(const CCRect& rect);
    void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    const CCRect& getTextureRect() const { return m_obRect; }
    bool isTextureRectRotated() const { return m_bRectRotated; }
    // Content size = the untrimmed size; the quad sits at (untrimmed - rect)/2 + offset.
    virtual void setDisplayFrame(CCSpriteFrame* frame);
    bool isFrameDisplayed(CCSpriteFrame* frame) const;
    CCSpriteFrame* displayFrame();
    const CCPoint& getOffsetPosition() const { return m_obOffsetPosition; }

    void setColor(const ccColor3B& color) override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }

    void setFlipX(bool flip);
    bool isFlipX() const { return m_bFlipX; }
    void setFlipY(bool flip);
    bool isFlipY() const { return m_bFlipY; }

    // Premultiplied textures blend with (ONE, ONE_MINUS_SRC_ALPHA), others with
    // (SRC_ALPHA, ONE_MINUS_SRC_ALPHA).
    void setBlendFunc(const ccBlendFunc& blend) { m_sBlendFunc = blend; }
    const ccBlendFunc& getBlendFunc() const { return m_sBlendFunc; }
    const ccV3F_C4B_T2F_Quad& getQuad() const { return m_sQuad; }

protected:
    void updateBlendFunc();
    void updateColor();
    void setTextureCoords(const CCRect& rect);
    void setVertexRect(const CCRect& rect) { m_obRect = rect; }

    CCTexture2D* m_pobTexture = nullptr;
    ccBlendFunc m_sBlendFunc = kCCBlendFuncPremultiplied;
    CCRect m_obRect;
    bool m_bRectRotated = false;
    CCPoint m_obOffsetPosition;
    CCPoint m_obUnflippedOffsetPositionFromCenter;
    ccV3F_C4B_T2F_Quad m_sQuad;
    bool m_bOpacityModifyRGB = false;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
};

NS_CC_END
