/*
 * Redirects drawing into a texture and shows the result through a child sprite. Initialisation
 * builds a blank texture, a framebuffer that writes to it and the sprite that displays it. Begin
 * and end bracket the drawing: the first switches matrices, framebuffer and viewport, the second
 * puts the old ones back, and a flag keeps the two paired.
 */
#include "sprite/CCRenderTexture.h"

#include <vector>
#include "base/DebugLog.h"
#include "render/kmGLMatrixStack.h"

NS_CC_BEGIN

CCRenderTexture::~CCRenderTexture()
{
    CC_SAFE_RELEASE(m_pSprite);
    CC_SAFE_RELEASE(m_pTexture);
    if (m_framebuffer) {
        ccRenderer()->deleteFramebuffer(m_framebuffer);
    }
}

CCRenderTexture* CCRenderTexture::create(int width, int height)
{
    CCRenderTexture* rt = new CCRenderTexture();
    if (rt->initWithWidthAndHeight(width, height)) {
        rt->autorelease();
        return rt;
    }
    delete rt;
    return nullptr;
}

bool CCRenderTexture::initWithWidthAndHeight(int width, int height)
{
    CCRenderer* renderer = ccRenderer();
    if (width <= 0 || height <= 0 || width > renderer->maxTextureSize() || height > renderer->maxTextureSize()) {
        debugLog("[CCRenderTexture] invalid size %dx%d", width, height);
        return false;
    }
    if (!renderer->supportsFramebuffers()) {
        debugLog("[CCRenderTexture] no framebuffer objects");
        return false;
    }
    // Four bytes per pixel; casting first makes the product size_t, so it is not computed in int.
    std::vector<unsigned char> blank(static_cast<size_t>(width) * height * 4, 0);
    m_pTexture = new CCTexture2D();
    if (!m_pTexture->initWithData(blank.data(), kCCTexture2DPixelFormat_RGBA8888, width, height,
                                  CCSize(static_cast<float>(width), static_cast<float>(height)))) {
        return false;
    }
    m_framebuffer = renderer->createFramebuffer(m_pTexture->getName());
    if (!m_framebuffer) {
        debugLog("[CCRenderTexture] cannot create a framebuffer");
        return false;
    }
    m_width = width;
    m_height = height;
    m_pSprite = new CCSprite();
    m_pSprite->initWithTexture(m_pTexture);
    // Drawing puts y = 0 in the first texture row, while CCSprite maps that row to its top edge,
    // so the image needs turning over.
    m_pSprite->setScaleY(-1.0f);
    // Set after initWithTexture, which picks a blend function from the texture and would overwrite
    // this one.
    m_pSprite->setBlendFunc(kCCBlendFuncPremultiplied);
    addChild(m_pSprite);
    return true;
}

void CCRenderTexture::begin()
{
    // A repeated begin must not save the offscreen state over the caller's.
    if (m_begun) {
        return;
    }
    m_begun = true;
    CCRenderer* renderer = ccRenderer();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    kmMat4 ortho;
    // For a 256x128 texture, (0, 0) is the bottom left corner and (256, 128) the top right.
    kmMat4OrthographicProjection(&ortho, 0, static_cast<float>(m_width), 0, static_cast<float>(m_height), -1024, 1024);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    renderer->getViewport(m_oldViewport);
    m_oldFramebuffer = renderer->bindFramebuffer(m_framebuffer);
    renderer->setViewport(0, 0, m_width, m_height);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a)
{
    begin();
    clear(r, g, b, a);
}

void CCRenderTexture::clear(float r, float g, float b, float a)
{
    ccRenderer()->clear(r, g, b, a);
}

void CCRenderTexture::end()
{
    if (!m_begun) {
        return;
    }
    m_begun = false;
    CCRenderer* renderer = ccRenderer();
    // Binding flushes what was batched for the target.
    renderer->bindFramebuffer(m_oldFramebuffer);
    renderer->setViewport(m_oldViewport[0], m_oldViewport[1], m_oldViewport[2], m_oldViewport[3]);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    // Modelview is popped last, so it stays the current mode, as after begin.
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
}

NS_CC_END
