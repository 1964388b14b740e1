/*
 * Builds a fan of triangles around a placed node and draws it tinted with the light map. update
 * rebuilds the fan in metres from the game-field position, and draw places it without the node's
 * rotation or scale. The fan needs the world that initPhysics stores, so none is built before that
 * call. Once setState removes the light, the null model pointer stops the bounds, update and draw.
 */
#include "world/fx/QXPObjectAssetLight.h"

#include "host/store/QXPSettingsController.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "render/CCGLProgram.h"
#include "render/CCShaderCache.h"
#include "render/CCTextureCache.h"
#include "render/kmGLMatrixStack.h"
#include "world/fx/QXFxDraw.h"

using namespace cocos2d;

QXPObjectAssetLight* QXPObjectAssetLight::create(QXModelObjectAssetLight* model)
{
    if (!model) {
        return nullptr;
    }
    QXPObjectAssetLight* light = new QXPObjectAssetLight(model);
    light->autorelease();
    return light;
}

QXPObjectAssetLight::QXPObjectAssetLight(QXModelObjectAssetLight* model) : QXPObjectAsset(model), m_light(model)
{
    setEffectKind();
    m_program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor);
    if (m_program) {
        m_colorLocation = m_program->getUniformLocationForName("u_color");
    }
    // A missing file leaves the light untextured; it still draws its fan.
    m_lightMap = CCTextureCache::sharedTextureCache()->addImage("data/fx/lightMap.png");
}

bool QXPObjectAssetLight::ownerCastsShadow(void* owner)
{
    // The pointer arrives untyped, so it must have been stored as a QXPObject pointer for this
    // cast to hold. A null owner casts no shadow.
    return owner && static_cast<QXPObject*>(owner)->castsShadow();
}

void QXPObjectAssetLight::initPhysics(QXPhysicsWorld* world, bool bodyOptional)
{
    // The base only remembers the world: the light has no body.
    QXPObject::initPhysics(world, bodyOptional);
}

void QXPObjectAssetLight::setState(int state)
{
    // The base handles the change first, while both model pointers are still set.
    QXPObjectAsset::setState(state);
    if (state == kObjectStateRemoved) {
        m_light = nullptr;
        forgetModel();
    }
}

CCRect QXPObjectAssetLight::boundingRect()
{
    if (!m_light) {
        return CCRectZero;
    }
    // The radius is in metres at 20 units each: a radius of 5 gives a side of 200.
    const float side = 2.0f * m_light->radius() * 20.0f;
    const CCPoint centre = gameFieldPosition();
    return CCRect(centre.x - side * 0.5f, centre.y - side * 0.5f, side, side);
}

void QXPObjectAssetLight::update(float dt)
{
    if (!m_light) {
        return;
    }
    // The runtime-object update: a light has no body to move and no loop sound.
    QXPObject::update(dt);
    // Clearing before the checks leaves a hidden light, or one without a world, with no fan from
    // the last update to draw.
    m_fan.clear();
    if (!physicsWorld() || !isVisible() || !m_light) {
        return;
    }
    const CCPoint position = gameFieldPosition();
    const bool shadows = m_light->castShadow() && !QXPSettingsController::sharedInstance()->isSlowDevice();
    m_fan.build(physicsWorld(), b2Vec2(position.x * 0.05f, position.y * 0.05f), m_light->radius(), shadows,
                ownerCastsShadow);
}

void QXPObjectAssetLight::draw()
{
    if (!m_light || m_fan.vertexCount() < 2 || !m_program) {
        return;
    }
    const float radius = m_light->radius();
    const int count = m_fan.prepareDraw(radius);
    // This return comes before the push, so the matrix stack stays balanced.
    if (count == 0) {
        return;
    }

    kmGLPushMatrix();
    if (getParent()) {
        // Drawn at the light's position, neither turned nor scaled with the node.
        CCAffineTransform inverse = CCAffineTransformInvert(nodeToParentTransform());
        kmMat4 m;
        CGAffineToGL(&inverse, m.mat);
        kmGLMultMatrix(&m);
        kmGLTranslatef(getPositionX(), getPositionY(), 0.0f);
    }

    const QXColor& c = m_light->color();
    const float f = opacityFactor();
    // The colour is premultiplied: red 255 with alpha 128 and a factor of 0.5 gives about 0.25 for
    // both red and alpha.
    const float alpha = c.a / 255.0f;
    qxDrawTextured(m_program, m_colorLocation, GL_TRIANGLE_FAN, m_fan.vertices(), m_fan.texCoords(), count, m_lightMap,
                   c.r / 255.0f * alpha * f, c.g / 255.0f * alpha * f, c.b / 255.0f * alpha * f, alpha * f);
    kmGLPopMatrix();
}
