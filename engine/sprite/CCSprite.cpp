/*
 * Keeps one textured quad in step with a sprite's texture, rect, flips and colour, and hands it to
 * the renderer. The init variants converge on one that sets the texture and then the rect; a
 * sprite frame is applied on top of that. Setting a texture picks the blend function and recolours
 * the corners, while setting a rect recomputes content size, texture coordinates and corner
 * positions. Flips run the rect step again from stored values, and colour or opacity changes touch
 * the corner colours alone. Drawing reads the finished quad.
 */
#include "sprite/CCSprite.h"

#include "render/CCRenderer.h"
#include "render/CCTextureCache.h"
#include "render/ccGLStateCache.h"
#include "render/kmGLMatrixStack.h"
#include "sprite/CCSpriteFrame.h"
#include "sprite/CCSpriteFrameCache.h"

NS_CC_BEGIN

namespace {
// Shared ending of the factories: a sprite whose init succeeds is autoreleased, one whose init
// fails is deleted and null is returned. The init callable runs before make returns, which is why
// the callers can capture a rect by reference.
template <class Init>
CCSprite* make(Init init)
{
    CCSprite* sprite = new CCSprite();
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}
}

CCSprite::CCSprite() = default;

CCSprite::~CCSprite()
{
    CC_SAFE_RELEASE(m_pobTexture);
}

CCSprite* CCSprite::create() { return make([](CCSprite* s) { return s->init(); }); }
CCSprite* CCSprite::create(const char* file) { return make([file](CCSprite* s) { return s->initWithFile(file); }); }
CCSprite* CCSprite::create(const char* file, const CCRect& rect)
{
    return make([file, &rect](CCSprite* s) { return s->initWithFile(file, rect); });
}
CCSprite* CCSprite::createWithTexture(CCTexture2D* texture)
{
    return make([texture](CCSprite* s) { return s->initWithTexture(texture); });
}
CCSprite* CCSprite::createWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    return make([texture, &rect](CCSprite* s) { return s->initWithTexture(texture, rect); });
}
CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* frame)
{
    return make([frame](CCSprite* s) { return s->initWithSpriteFrame(frame); });
}
CCSprite* CCSprite::createWithSpriteFrameName(const char* name)
{
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

bool CCSprite::init()
{
    // Goes to the overload with a rect because the one without refuses a null texture. The result
    // is a valid sprite with an empty rect.
    return initWithTexture(nullptr, CCRectZero);
}

bool CCSprite::initWithFile(const char* file)
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    if (!texture) {
        return false;
    }
    const CCSize size = texture->getContentSize();
    return initWithTexture(texture, CCRect(0, 0, size.width, size.height));
}

bool CCSprite::initWithFile(const char* file, const CCRect& rect)
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    return texture && initWithTexture(texture, rect);
}

bool CCSprite::initWithTexture(CCTexture2D* texture)
{
    if (!texture) {
        return false;
    }
    const CCSize size = texture->getContentSize();
    return initWithTexture(texture, CCRect(0, 0, size.width, size.height));
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    return initWithTexture(texture, rect, false);
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated)
{
    if (!CCNodeRGBA::init()) {
        return false;
    }
    // Flips and offsets are cleared before setTextureRect below, which reads them to place the
    // quad; values from an earlier init would shift or mirror it.
    m_bFlipX = m_bFlipY = false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_obOffsetPosition = CCPointZero;
    m_obUnflippedOffsetPositionFromCenter = CCPointZero;
    const ccColor4B white = ccc4(255, 255, 255, 255);
    for (ccV3F_C4B_T2F* v : {&m_sQuad.tl, &m_sQuad.bl, &m_sQuad.tr, &m_sQuad.br}) {
        v->colors = white;
    }
    // The texture goes first, since texture coordinates are divided by its pixel size and are
    // skipped while there is none.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame)
{
    if (!frame) {
        return false;
    }
    if (!initWithTexture(frame->getTexture(), frame->getRect())) {
        return false;
    }
    // The init above used the plain rect, so this second pass brings in the frame's rotation, trim
    // offset and untrimmed size.
    setDisplayFrame(frame);
    return true;
}

bool CCSprite::initWithSpriteFrameName(const char* name)
{
    return initWithSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name));
}

void CCSprite::setTexture(CCTexture2D* texture)
{
    // The new texture is retained before the old one is released. The blend update below runs even
    // for an unchanged texture, so a blend function set by hand is lost on each call and has to be
    // set again afterwards.
    if (texture != m_pobTexture) {
        CC_SAFE_RETAIN(texture);
        CC_SAFE_RELEASE(m_pobTexture);
        m_pobTexture = texture;
    }
    updateBlendFunc();
}

void CCSprite::updateBlendFunc()
{
    // A sprite without a texture gets the straight blend. The RGB flag follows the same choice,
    // because premultiplied texels need vertex colours that are scaled by opacity too.
    if (!m_pobTexture || !m_pobTexture->hasPremultipliedAlpha()) {
        m_sBlendFunc = kCCBlendFuncStraight;
        m_bOpacityModifyRGB = false;
    } else {
        m_sBlendFunc = kCCBlendFuncPremultiplied;
        m_bOpacityModifyRGB = true;
    }
    updateColor();
}

void CCSprite::setTextureRect(const CCRect& rect)
{
    // Drops any rotation and makes the content size equal to the rect's size, but flips and the
    // stored offset from the centre still apply.
    setTextureRect(rect, false, rect.size);
}

void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize)
{
    // Rotation and m_obRect are stored before they are used: setTextureCoords reads the first, the
    // offset computation below reads the second.
    m_bRectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    CCPoint relative = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX) {
        relative.x = -relative.x;
    }
    if (m_bFlipY) {
        relative.y = -relative.y;
    }
    // Centres the trimmed rect in the untrimmed size, then shifts it. Untrimmed 100x80, rect 60x40
    // and offset (5, -3) give (5 + 20, -3 + 20) = (25, 17), so the quad spans x 25 to 85 and y 17
    // to 57. With flip X the offset is mirrored and x starts at -5 + 20 = 15.
    m_obOffsetPosition.x = relative.x + (m_obContentSize.width - m_obRect.size.width) / 2.0f;
    m_obOffsetPosition.y = relative.y + (m_obContentSize.height - m_obRect.size.height) / 2.0f;

    const float x1 = m_obOffsetPosition.x;
    const float y1 = m_obOffsetPosition.y;
    const float x2 = x1 + m_obRect.size.width;
    const float y2 = y1 + m_obRect.size.height;
    m_sQuad.bl.vertices = ccVertex3F{x1, y1, 0};
    m_sQuad.br.vertices = ccVertex3F{x2, y1, 0};
    m_sQuad.tl.vertices = ccVertex3F{x1, y2, 0};
    m_sQuad.tr.vertices = ccVertex3F{x2, y2, 0};
}

void CCSprite::setTextureCoords(const CCRect& rect)
{
    if (!m_pobTexture) {
        return;
    }
    const float atlasW = static_cast<float>(m_pobTexture->getPixelsWide());
    const float atlasH = static_cast<float>(m_pobTexture->getPixelsHigh());
    // The quad's edges sample the centres of the rect's border texels: a sprite drawn larger
    // than its rect with linear filtering would otherwise blend in the texels beyond the rect
    // (an atlas neighbour or its transparent padding), giving every scaled sprite a faded rim
    // and a visible seam where tiles of a scaled sprite meet.
    auto inset = [](float extent) { return extent >= 1.0f ? 0.5f : 0.0f; };
    if (m_bRectRotated) {
        // Stored turned 90 degrees: the rect's width runs down the texture.
        float left = (rect.origin.x + inset(rect.size.height)) / atlasW;
        // Width and height trade places here. A rect at (10, 20) of size 30x50 covers 50 texels
        // across and 30 down, so the edges are 10.5 and 59.5 across, 20.5 and 49.5 down, before
        // division by the atlas size.
        float right = (rect.origin.x + rect.size.height - inset(rect.size.height)) / atlasW;
        float top = (rect.origin.y + inset(rect.size.width)) / atlasH;
        float bottom = (rect.origin.y + rect.size.width - inset(rect.size.width)) / atlasH;
        // The sprite's x axis runs down the texture in this layout, so flip X swaps top and
        // bottom, and flip Y swaps left and right.
        if (m_bFlipX) {
            std::swap(top, bottom);
        }
        if (m_bFlipY) {
            std::swap(left, right);
        }
        m_sQuad.bl.texCoords = ccTex2F{left, top};
        m_sQuad.br.texCoords = ccTex2F{left, bottom};
        m_sQuad.tl.texCoords = ccTex2F{right, top};
        m_sQuad.tr.texCoords = ccTex2F{right, bottom};
    } else {
        // A rect at x = 32 with width 32 in a 128 texel wide atlas runs from 32.5 / 128 to 63.5 /
        // 128. An extent below one texel gets no inset, as half a texel from both sides would make
        // the edges cross.
        float left = (rect.origin.x + inset(rect.size.width)) / atlasW;
        float right = (rect.origin.x + rect.size.width - inset(rect.size.width)) / atlasW;
        float top = (rect.origin.y + inset(rect.size.height)) / atlasH;
        float bottom = (rect.origin.y + rect.size.height - inset(rect.size.height)) / atlasH;
        if (m_bFlipX) {
            std::swap(left, right);
        }
        if (m_bFlipY) {
            std::swap(top, bottom);
        }
        // Vertex y grows upwards while the rect's y grows down the texture, so the bottom corners
        // take the larger coordinate.
        m_sQuad.bl.texCoords = ccTex2F{left, bottom};
        m_sQuad.br.texCoords = ccTex2F{right, bottom};
        m_sQuad.tl.texCoords = ccTex2F{left, top};
        m_sQuad.tr.texCoords = ccTex2F{right, top};
    }
}

void CCSprite::setDisplayFrame(CCSpriteFrame* frame)
{
    if (!frame) {
        return;
    }
    // Stored before setTextureRect, which derives the quad's position from it.
    m_obUnflippedOffsetPositionFromCenter = frame->getOffset();
    // Skipping setTexture for an unchanged texture keeps a custom blend function while frames of
    // one atlas are swapped, for instance by CCAnimate.
    if (frame->getTexture() != m_pobTexture) {
        setTexture(frame->getTexture());
    }
    m_bRectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), m_bRectRotated, frame->getOriginalSize());
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame) const
{
    // Compares texture and rect only; frames that differ just in rotation, offset or untrimmed
    // size count as displayed.
    return frame && frame->getTexture() == m_pobTexture && frame->getRect().equals(m_obRect);
}

CCSpriteFrame* CCSprite::displayFrame()
{
    // Describes the current state as a frame. The offset passed is the unflipped one, so handing
    // the frame back to setDisplayFrame does not mirror it twice.
    return CCSpriteFrame::createWithTexture(m_pobTexture, m_obRect, m_bRectRotated,
                                            m_obUnflippedOffsetPositionFromCenter, m_obContentSize);
}

void CCSprite::setFlipX(bool flip)
{
    if (m_bFlipX != flip) {
        m_bFlipX = flip;
        // A flip alters both the texture coordinates and the trim offset, so the whole rect step
        // is repeated with the stored rect, rotation and size.
        setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
    }
}

void CCSprite::setFlipY(bool flip)
{
    if (m_bFlipY != flip) {
        m_bFlipY = flip;
        setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
    }
}

void CCSprite::updateColor()
{
    // Uses the displayed values, which include what the parent contributes, and gives all four
    // corners the same colour.
    const ccColor4B c = ccVertexColor(m_tDisplayedColor, m_cDisplayedOpacity, m_bOpacityModifyRGB);
    m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = c;
}

void CCSprite::setColor(const ccColor3B& color)
{
    // The base class goes first because updateColor reads the displayed colour from the node, not
    // the argument. The three overrides below keep the same order.
    CCNodeRGBA::setColor(color);
    updateColor();
}

void CCSprite::setOpacity(GLubyte opacity)
{
    CCNodeRGBA::setOpacity(opacity);
    updateColor();
}

void CCSprite::updateDisplayedColor(const ccColor3B& parentColor)
{
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCSprite::updateDisplayedOpacity(GLubyte parentOpacity)
{
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCSprite::setOpacityModifyRGB(bool modify)
{
    if (m_bOpacityModifyRGB != modify) {
        // Lasts until the next setTexture call, which chooses the flag again from the texture.
        m_bOpacityModifyRGB = modify;
        updateColor();
    }
}

void CCSprite::draw()
{
    if (!m_pobTexture) {
        return;
    }
    kmMat4 mvp;
    // Corner positions are in the sprite's own space, so the matrix is read at draw time, when the
    // stack holds this node's transform and any projection that CCRenderTexture has put in place.
    kmGLGetMVPMatrix(&mvp);
    ccRenderer()->drawQuads(m_pobTexture, &m_sQuad, 1, m_sBlendFunc, mvp);
    CC_INCREMENT_GL_DRAWS(1);
}

NS_CC_END
