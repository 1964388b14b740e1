#pragma once
#include "render/kmMat4.h"
#include "sprite/CCSprite.h"

NS_CC_BEGIN

// An offscreen target. Between begin and end, design points map 1:1 to texture pixels with
// the origin at the bottom left; the caller's matrix operations apply on top. Works inside an
// ongoing visit. Headless it is a shell that captures nothing.
class CCRenderTexture : public CCNode {
public:
    ~CCRenderTexture() override;
    // Null when a side is <= 0, above the maximum texture size, or there are no framebuffers.
    static CCRenderTexture* create(int width, int height);
    bool initWithWidthAndHeight(int width, int height);

    // Saves the framebuffer, the viewport and both matrices.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Restores what begin saved.
    void end();
    void clear(float r, float g, float b, float a);

    // Already flipped inside (scale Y -1), so it shows upright at scale 1.
    CCSprite* getSprite() const { return m_pSprite; }

private:
    CCSprite* m_pSprite = nullptr;
    CCTexture2D* m_pTexture = nullptr;
    GLuint m_framebuffer = 0;
    GLuint m_oldFramebuffer = 0;
    int m_oldViewport[4] = {0, 0, 0, 0};
    int m_width = 0;
    int m_height = 0;
    bool m_begun = false;
};

NS_CC_END
