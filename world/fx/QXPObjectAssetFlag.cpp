/*
 * Draws a waving textured ribbon at a placed node. Time moves only a phase: update changes it, and
 * draw passes it to qxBuildFlagStrip, which refills the member arrays just before they are drawn.
 * The constructor settles the texture once, taking the container's own first and the shared flag
 * map otherwise.
 */
#include "world/fx/QXPObjectAssetFlag.h"

#include "model/QXNumeric.h"

#include "model/catalog/QXModelPlacedAssets.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "render/CCGLProgram.h"
#include "render/CCShaderCache.h"
#include "render/CCTexture2D.h"
#include "render/CCTextureCache.h"
#include "world/fx/QXFxDraw.h"

using namespace cocos2d;

QXPObjectAssetFlag* QXPObjectAssetFlag::create(QXModelObjectAssetFlag* model)
{
    if (!model) {
        return nullptr;
    }
    QXPObjectAssetFlag* flag = new QXPObjectAssetFlag(model);
    flag->autorelease();
    return flag;
}

QXPObjectAssetFlag::QXPObjectAssetFlag(QXModelObjectAssetFlag* model) : QXPObjectAsset(model), m_flag(model)
{
    setEffectKind();
    m_texture = qxEffectTexture(m_flag->texture());
    if (!m_texture) {
        m_texture = CCTextureCache::sharedTextureCache()->addImage("data/fx/flagMap.png");
    }
    // The destructor releases this reference, so the texture stays alive even if the cache drops
    // it.
    CC_SAFE_RETAIN(m_texture);
    m_program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor);
    if (m_program) {
        m_colorLocation = m_program->getUniformLocationForName("u_color");
    }
    m_phase = qxRandSigned();
}

QXPObjectAssetFlag::~QXPObjectAssetFlag()
{
    CC_SAFE_RELEASE(m_texture);
}

CCRect QXPObjectAssetFlag::boundingRect()
{
    const CCPoint centre = gameFieldPosition();
    return CCRect(centre.x - 50.0f, centre.y - 50.0f, 100.0f, 100.0f);
}

void QXPObjectAssetFlag::update(float dt)
{
    QXPObjectAsset::update(dt);
    // With a positive speed the phase falls and the waves run towards the free end. The strip
    // samples noise at phase x 10 + t, so a speed of 100 over a dt of 1 shifts the pattern by one
    // whole length.
    m_phase -= m_flag->speed() * dt * 0.001f;
}

void QXPObjectAssetFlag::draw()
{
    if (!m_texture) {
        return;
    }
    const int count = qxBuildFlagStrip(m_phase, m_flag->waveLength(), m_flag->waveHeight(), m_flag->length(),
                                       m_flag->startWidth(), m_flag->endWidth(), m_vertices, m_texCoords);
    const float o = m_flag->opacity(0.0f, 0) * opacityFactor();
    qxDrawTextured(m_program, m_colorLocation, GL_TRIANGLE_STRIP, m_vertices, m_texCoords, count, m_texture, o, o, o, o);
}
