#pragma once
// A placed particle effect: one engine quad particle system per emitter model with a texture,
// configured from the emitter and driven by this object. In a gameplay scene the systems live
// in the game-field node, so live particles stay in the world while the emitter moves.
#include <map>

#include "world/QXPObjectAsset.h"

class QXModelObjectAssetParticles;
class QXModelObjectAssetParticlesEmitter;
namespace cocos2d {
class CCParticleSystemQuad;
}

class QXPObjectAssetParticles : public QXPObjectAsset {
public:
    // Autoreleased; null without a model.
    static QXPObjectAssetParticles* create(QXModelObjectAssetParticles* model);
    // Every system leaves its parent and is released.
    ~QXPObjectAssetParticles() override;

    // Builds the system of one emitter; nothing for an emitter without texture, and a log line
    // for one whose system cannot be initialised.
    void createEmitter(QXModelObjectAssetParticlesEmitter* emitter);
    // Stores the node, then moves every system into it (or back onto this object without one).
    void setGameFieldNode(cocos2d::CCNode* node) override;
    // Start and end colours and their variances again, every component times the factor.
    void setOpacityFactor(float factor) override;
    // In the game field, systems follow their emitters and stop emitting while hidden (live
    // particles finish their lives).
    void setVisible(bool visible) override;
    // Every system restarts, or stops emitting.
    void resetSystems();
    void stopSystems();
    void resetEmitters() override { resetSystems(); }
    void stopEmitters() override { stopSystems(); }
    void update(float dt) override;

    // The system of an emitter, or null. Retained by this object.
    cocos2d::CCParticleSystemQuad* systemFor(const QXModelObjectAssetParticlesEmitter* emitter) const;
    size_t systemCount() const { return m_emitters.size(); }

private:
    struct Emitter {
        QXModelObjectAssetParticlesEmitter* model;
        cocos2d::CCParticleSystemQuad* system;
    };
    explicit QXPObjectAssetParticles(QXModelObjectAssetParticles* model);
    void attach(const Emitter& emitter);
    void configure(const Emitter& emitter);
    void setColors(const Emitter& emitter);
    // The emitter's position (time 0, state 0) in the game-field node's space.
    cocos2d::CCPoint fieldPositionOf(QXModelObjectAssetParticlesEmitter* emitter);

    QXModelObjectAssetParticles* m_particles = nullptr;
    // By emitter model id, so that systems are attached in a stable order.
    std::map<unsigned int, Emitter> m_emitters;
    bool m_zOrderFixPending = false;
};
