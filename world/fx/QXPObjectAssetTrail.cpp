/*
 * Draws a ribbon through a history of recent positions kept in game-field space. initPhysics
 * restarts the history from the place in the field, each update extends and drifts it before
 * setting a new head, and draw turns it into a strip while undoing the node's own placement. A
 * trail that follows an object copies its state, so it also stops drawing when that object is
 * defeated or removed.
 */
#include "world/fx/QXPObjectAssetTrail.h"

#include <cmath>
#include "model/QXNumeric.h"

#include "model/catalog/QXModelPlacedAssets.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "render/CCGLProgram.h"
#include "render/CCShaderCache.h"
#include "render/CCTextureCache.h"
#include "render/kmGLMatrixStack.h"
#include "runtime/QXPDrawing.h"
#include "world/fx/QXFxDraw.h"

using namespace cocos2d;

QXPObjectAssetTrail* QXPObjectAssetTrail::create(QXModelObjectAssetTrail* model)
{
    if (!model) {
        return nullptr;
    }
    QXPObjectAssetTrail* trail = new QXPObjectAssetTrail(model);
    trail->autorelease();
    return trail;
}

QXPObjectAssetTrail::QXPObjectAssetTrail(QXModelObjectAssetTrail* model) : QXPObjectAsset(model), m_trail(model)
{
    setEffectKind();
    m_program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor);
    if (m_program) {
        m_colorLocation = m_program->getUniformLocationForName("u_color");
    }
    // A random start between 0 and 100 keeps trails from waving in step.
    m_phase = static_cast<float>(qxRand15()) / kQXRand15Max * 100.0f;
    m_texture = qxEffectTexture(m_trail->texture());
    if (!m_texture) {
        m_texture = CCTextureCache::sharedTextureCache()->addImage("data/fx/trailMap.png");
    }
    m_history.fill(getPosition());
}

void QXPObjectAssetTrail::initPhysics(QXPhysicsWorld* world, bool bodyOptional)
{
    // No body: the base only remembers the world.
    QXPObject::initPhysics(world, bodyOptional);
    // This replaces the constructor's parent-space position and sets the count back to 0, so no
    // strip is drawn until the next update.
    m_history.fill(gameFieldPosition());
}

CCRect QXPObjectAssetTrail::boundingRect()
{
    const CCPoint centre = gameFieldPosition();
    return CCRect(centre.x - 50.0f, centre.y - 50.0f, 100.0f, 100.0f);
}

CCPoint QXPObjectAssetTrail::headPosition()
{
    CCNode* parent = getParent();
    const CCPoint world = parent ? parent->convertToWorldSpace(getPosition()) : getPosition();
    CCNode* field = gameFieldNode();
    return field ? world - field->getPosition() : world;
}

void QXPObjectAssetTrail::update(float dt)
{
    // The runtime-object update: the trail draws where its node is and has no body to move.
    QXPObject::update(dt);
    m_time += dt * 0.5f;
    m_history.start();
    const float wave =
        static_cast<float>(noise1(m_trail->waveLength() / 50.0f * (m_phase + m_time))) * m_trail->waveHeight() / 50.0f;
    // The gap is measured from point 1 to the head set by the previous update, so setHead has to
    // wait until insert and drift are done.
    m_history.insert(m_trail->length(), wave);

    const float r = CC_DEGREES_TO_RADIANS(getRotation());
    // Node rotation runs clockwise, hence the minus: at 90 degrees the x axis is (0, -1) and the y
    // axis (1, 0). The step is per update and not scaled by dt: a speed of 100 moves the points by
    // 1.66.
    m_history.drift(CCPoint(std::cos(r), -std::sin(r)), CCPoint(std::sin(r), std::cos(r)), m_trail->speed());
    m_history.setHead(headPosition());

    // Attached to its object, the trail goes with it.
    if (followsNode()) {
        if (QXPObject* owner = dynamic_cast<QXPObject*>(getParent())) {
            setState(owner->state());
        }
    }
}

void QXPObjectAssetTrail::draw()
{
    if (state() == kObjectStateDefeated || state() == kObjectStateRemoved || !m_texture) {
        return;
    }
    const int count =
        m_history.buildStrip(m_trail->length(), m_trail->startWidth(), m_trail->endWidth(), m_vertices, m_texCoords);
    if (count == 0) {
        return;
    }
    kmGLPushMatrix();
    // History points are in game-field coordinates.
    kmGLRotatef(m_trail->rotation(0.0f, 0), 0.0f, 0.0f, 1.0f);
    // The transform issued last acts first: the points are moved so that the trail's position is
    // the origin, then turned counter-clockwise, which cancels a node rotation of the same angle.
    const CCPoint position = gameFieldPosition();
    kmGLTranslatef(-position.x, -position.y, 0.0f);
    const float o = m_trail->opacity(0.0f, 0) * opacityFactor();
    qxDrawTextured(m_program, m_colorLocation, GL_TRIANGLE_STRIP, m_vertices, m_texCoords, count, m_texture, o, o, o,
                   o);
    kmGLPopMatrix();
}
