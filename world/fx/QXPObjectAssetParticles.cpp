/*
 * Runs one engine particle system per usable emitter model and keeps them all in a map by emitter
 * id. The systems hang on this object until setGameFieldNode moves them into the field; from then
 * on update converts each emitter's position to field space and steps its system by hand. The map
 * holds its own reference to each system, so they survive a change of parent. Colours depend on
 * the opacity factor and are set again when it changes.
 */
#include "world/fx/QXPObjectAssetParticles.h"

#include <algorithm>
#include <cmath>

#include "model/attributes/QXPAttributePoint.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "particles/CCParticleSystemQuad.h"
#include "runtime/QXPAnimationObject.h"
#include "world/fx/QXFxDraw.h"

using namespace cocos2d;

namespace {
ccColor4F scaled(const QXColor& c, float factor)
{
    return ccc4f(c.r * factor, c.g * factor, c.b * factor, c.a * factor);
}
} // namespace

QXPObjectAssetParticles* QXPObjectAssetParticles::create(QXModelObjectAssetParticles* model)
{
    if (!model) {
        return nullptr;
    }
    QXPObjectAssetParticles* particles = new QXPObjectAssetParticles(model);
    particles->autorelease();
    return particles;
}

QXPObjectAssetParticles::QXPObjectAssetParticles(QXModelObjectAssetParticles* model)
    : QXPObjectAsset(model), m_particles(model)
{
    setEffectKind();
    for (QXModelObjectAssetParticlesEmitter* emitter : m_particles->emitters()) {
        createEmitter(emitter);
    }
}

QXPObjectAssetParticles::~QXPObjectAssetParticles()
{
    for (auto& entry : m_emitters) {
        // Systems in the game field are not children of this object, so without this call they
        // would stay in the field. The release then gives up the reference from `new`.
        entry.second.system->removeFromParentAndCleanup(true);
        entry.second.system->release();
    }
}

void QXPObjectAssetParticles::createEmitter(QXModelObjectAssetParticlesEmitter* emitter)
{
    // The first emitter with an id wins. A second one with the same id gets no system, and
    // systemFor returns null for it because it compares the model too.
    if (!emitter || m_emitters.count(emitter->id())) {
        return;
    }
    CCTexture2D* texture = qxEffectTexture(emitter->texture());
    if (!texture) {
        return;
    }
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    const int total = emitter->totalParticles();
    // The sign is tested before the cast, which would turn -1 into 4294967295 particles.
    if (total < 0 || !system->initWithTotalParticles(static_cast<unsigned int>(total))) {
        debugLog("QXPObjectAssetParticles::createEmitter - unable to init emitter");
        delete system;
        return;
    }
    system->setTexture(texture);
    // The mode is set before configure, whose gravity, radial acceleration and speed setters
    // belong to gravity mode.
    system->setEmitterMode(kCCParticleModeGravity);
    system->setDuration(kCCParticleDurationInfinity);
    const Emitter entry{emitter, system};
    // configure then replaces the z order given here with the model's depth. In the game field the
    // next update sets the field's order again through m_zOrderFixPending.
    attach(entry);
    configure(entry);
    // `new` gave the one reference this object keeps.
    m_emitters[emitter->id()] = entry;
    // Driven by this object, not by the engine's scheduler.
    system->unscheduleUpdate();
}

void QXPObjectAssetParticles::attach(const Emitter& emitter)
{
    if (CCNode* field = gameFieldNode()) {
        // No position is set in this branch: update and setVisible convert it to the field's
        // space.
        field->addChild(emitter.system, fieldZOrder());
        m_zOrderFixPending = true;
    } else {
        addChild(emitter.system, getZOrder());
        emitter.system->setPosition(emitter.model->position(0.0f, 0));
    }
}

void QXPObjectAssetParticles::setColors(const Emitter& emitter)
{
    const float f = opacityFactor();
    CCParticleSystemQuad* s = emitter.system;
    // The colours are read only at the two ends, 0 and 1, and the engine blends between them.
    s->setStartColor(scaled(emitter.model->colorAt(0.0f), f));
    s->setEndColor(scaled(emitter.model->colorAt(1.0f), f));
    s->setStartColorVar(scaled(emitter.model->colorVariationAt(0.0f), f));
    s->setEndColorVar(scaled(emitter.model->colorVariationAt(1.0f), f));
}

void QXPObjectAssetParticles::configure(const Emitter& emitter)
{
    QXModelObjectAssetParticlesEmitter* m = emitter.model;
    CCParticleSystemQuad* s = emitter.system;
    const int total = std::max(0, m->totalParticles());
    if (static_cast<unsigned int>(total) != s->getTotalParticles()) {
        s->setTotalParticles(static_cast<unsigned int>(total));
    }
    s->setEmissionRate(m->emissionRate());
    s->setBlendAdditive(m->blendAdditive());
    s->setStartSize(m->startSize());
    s->setStartSizeVar(m->startSizeVariation());
    s->setEndSize(m->endSize());
    s->setEndSizeVar(m->endSizeVariation());
    s->setStartSpin(m->startSpin());
    s->setStartSpinVar(m->startSpinVariation());
    s->setEndSpin(m->endSpin());
    s->setEndSpinVar(m->endSpinVariation());
    s->setGravity(m->gravity());
    s->setRadialAccel(m->radialAcceleration());
    s->setRadialAccelVar(m->radialAccelerationVariation());
    s->setSpeed(m->speed());
    s->setSpeedVar(m->speedVariation());
    s->setAngle(m->angle());
    s->setAngleVar(m->angleVariation());
    s->setLife(m->life());
    s->setLifeVar(m->lifeVariation());
    setColors(emitter);
    s->setPositionType(static_cast<tCCPositionType>(m->positionType()));
    s->setPosition(m->position(0.0f, 0));
    s->setPosVar(m->positionAttribute()->variableValue());
    s->setRotation(m->rotation(0.0f, 0));
    s->setZOrder(m->zDepth());
    const CCPoint scale = m->scale(0.0f, 0);
    s->setScaleX(scale.x);
    s->setScaleY(scale.y);
    s->setVisible(!m->isHidden());
}

CCPoint QXPObjectAssetParticles::fieldPositionOf(QXModelObjectAssetParticlesEmitter* emitter)
{
    const CCPoint local = emitter->position(0.0f, 0);
    CCNode* field = gameFieldNode();
    return field ? field->convertToNodeSpace(convertToWorldSpace(local)) : local;
}

void QXPObjectAssetParticles::setGameFieldNode(CCNode* node)
{
    QXPObjectAsset::setGameFieldNode(node);
    for (auto& entry : m_emitters) {
        // Cleanup is off because the system is added again at once, and the map's reference keeps
        // it alive while it has no parent.
        entry.second.system->removeFromParentAndCleanup(false);
        attach(entry.second);
    }
}

void QXPObjectAssetParticles::setOpacityFactor(float factor)
{
    // The base must store the factor first, since setColors reads it back through opacityFactor().
    QXPObjectAsset::setOpacityFactor(factor);
    for (auto& entry : m_emitters) {
        setColors(entry.second);
    }
}

void QXPObjectAssetParticles::setVisible(bool visible)
{
    QXPObjectAsset::setVisible(visible);
    // Without a game field the systems are children of this object and are hidden along with it.
    if (!gameFieldNode()) {
        return;
    }
    for (auto& entry : m_emitters) {
        CCParticleSystemQuad* s = entry.second.system;
        s->setPosition(fieldPositionOf(entry.second.model));
        s->setEmissionRate(visible ? entry.second.model->emissionRate() : 0.0f);
        // A step of zero time lets the system take up the new position and rate without ageing its
        // particles.
        s->update(0.0f);
    }
}

void QXPObjectAssetParticles::resetSystems()
{
    for (auto& entry : m_emitters) {
        entry.second.system->resetSystem();
    }
}

void QXPObjectAssetParticles::stopSystems()
{
    for (auto& entry : m_emitters) {
        entry.second.system->stopSystem();
    }
}

CCParticleSystemQuad* QXPObjectAssetParticles::systemFor(const QXModelObjectAssetParticlesEmitter* emitter) const
{
    if (!emitter) {
        return nullptr;
    }
    auto found = m_emitters.find(emitter->id());
    return found != m_emitters.end() && found->second.model == emitter ? found->second.system : nullptr;
}

void QXPObjectAssetParticles::update(float dt)
{
    if (m_zOrderFixPending) {
        m_zOrderFixPending = false;
        const int z = fieldZOrder();
        for (auto& entry : m_emitters) {
            CCParticleSystemQuad* s = entry.second.system;
            // With a fieldZOrder of 10, an object at z 0 puts its systems at 9; at another z they
            // go to 10.
            const int target = getZOrder() == 0 ? z - 1 : z;
            if (CCNode* parent = s->getParent()) {
                parent->reorderChild(s, target);
            } else {
                s->setZOrder(target);
            }
        }
    }

    if (!gameFieldNode()) {
        // Keep the particles' size on screen when an animation object scales this object.
        CCNode* ancestor = getParent();
        // Animation objects are passed over, so the scale comes from the first ancestor of another
        // kind.
        while (ancestor && dynamic_cast<QXPAnimationObject*>(ancestor)) {
            ancestor = ancestor->getParent();
        }
        if (ancestor) {
            const float sx = ancestor->getScaleX();
            const float sy = ancestor->getScaleY();
            const float c = std::min(std::fabs(sx), std::fabs(sy));
            // A scale of 2 gives 0.5 and a scale of 0.5 gives 1.5. The two forms meet at 1, and
            // the second avoids dividing by a scale near 0. The smaller axis sets the size, while
            // each axis copies its own sign so that an ancestor's mirroring cancels out.
            const float e = c >= 1.0f ? 1.0f / c : 2.0f - c;
            setScaleX(sx < 0 ? -e : e);
            setScaleY(sy < 0 ? -e : e);
        }
    }

    QXPObjectAsset::update(dt);

    if (gameFieldNode()) {
        for (auto& entry : m_emitters) {
            // This follows the base update, which may move the object, and precedes the system's
            // own step, so new particles start from the current place.
            entry.second.system->setPosition(fieldPositionOf(entry.second.model));
            entry.second.system->update(dt);
        }
    }
}
