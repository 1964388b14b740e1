#pragma once
#include <cstdint>
#include <vector>
#include "base/ccTypes.h"
#include "scene/CCNode.h"

NS_CC_BEGIN

class CCTexture2D;

enum { kCCParticleStartSizeEqualToEndSize = -1 };
enum { kCCParticleModeGravity = 0, kCCParticleModeRadius = 1 };

// Particle numbers come from the engine's own generator, never from rand(), so particles do
// not shift the sequence game code draws from rand().
void ccParticleRandomSeed(uint32_t seed);

// A gravity-mode emitter of textured quads, drawn in one batch. Position types (ccTypes.h):
// free keeps live particles where they were emitted in the world, relative makes them follow
// the emitter's parent, grouped moves them with the emitter.
class CCParticleSystemQuad : public CCNode {
public:
    // Above this many particles `initWithTotalParticles` fails.
    static const unsigned int kMaxParticles = 100000;

    CCParticleSystemQuad();
    ~CCParticleSystemQuad() override;

    // False when `count` is above the cap or the storage cannot be had; never releases itself.
    // Schedules the system's own update at priority 1.
    virtual bool initWithTotalParticles(unsigned int count);
    static CCParticleSystemQuad* createWithTotalParticles(unsigned int count);

    void update(float dt) override;
    void draw() override;

    // Restarts emission and clears the live particles.
    void resetSystem();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const { return m_bIsActive; }
    bool isFull() const { return m_uParticleCount == m_uTotalParticles; }
    unsigned int getParticleCount() const { return m_uParticleCount; }

    unsigned int getTotalParticles() const { return m_uTotalParticles; }
    // Grows the storage when needed.
    void setTotalParticles(unsigned int count);

    void setTexture(CCTexture2D* texture);
    CCTexture2D* getTexture() const { return m_pTexture; }
    void setBlendAdditive(bool additive) { m_bBlendAdditive = additive; }
    bool isBlendAdditive() const { return m_bBlendAdditive; }
    void setBlendFunc(const ccBlendFunc& blend) { m_tBlendFunc = blend; m_bBlendAdditive = false; }
    // Additive: (SRC_ALPHA, ONE); otherwise the function set, or the texture's.
    ccBlendFunc getBlendFunc() const;

    void setEmitterMode(int mode) { m_nEmitterMode = mode; }
    int getEmitterMode() const { return m_nEmitterMode; }
    void setDuration(float duration) { m_fDuration = duration; }
    float getDuration() const { return m_fDuration; }
    void setEmissionRate(float rate) { m_fEmissionRate = rate; }
    float getEmissionRate() const { return m_fEmissionRate; }
    void setPositionType(tCCPositionType type) { m_ePositionType = type; }
    tCCPositionType getPositionType() const { return m_ePositionType; }
    void setSourcePosition(const CCPoint& p) { m_tSourcePosition = p; }
    const CCPoint& getSourcePosition() const { return m_tSourcePosition; }
    void setPosVar(const CCPoint& v) { m_tPosVar = v; }
    const CCPoint& getPosVar() const { return m_tPosVar; }

    void setLife(float v) { m_fLife = v; }
    float getLife() const { return m_fLife; }
    void setLifeVar(float v) { m_fLifeVar = v; }
    float getLifeVar() const { return m_fLifeVar; }
    void setAngle(float v) { m_fAngle = v; }
    float getAngle() const { return m_fAngle; }
    void setAngleVar(float v) { m_fAngleVar = v; }
    float getAngleVar() const { return m_fAngleVar; }
    void setSpeed(float v) { m_fSpeed = v; }
    float getSpeed() const { return m_fSpeed; }
    void setSpeedVar(float v) { m_fSpeedVar = v; }
    float getSpeedVar() const { return m_fSpeedVar; }
    void setGravity(const CCPoint& g) { m_tGravity = g; }
    const CCPoint& getGravity() const { return m_tGravity; }
    void setRadialAccel(float v) { m_fRadialAccel = v; }
    float getRadialAccel() const { return m_fRadialAccel; }
    void setRadialAccelVar(float v) { m_fRadialAccelVar = v; }
    float getRadialAccelVar() const { return m_fRadialAccelVar; }
    void setTangentialAccel(float v) { m_fTangentialAccel = v; }
    float getTangentialAccel() const { return m_fTangentialAccel; }
    void setTangentialAccelVar(float v) { m_fTangentialAccelVar = v; }
    float getTangentialAccelVar() const { return m_fTangentialAccelVar; }

    void setStartSize(float v) { m_fStartSize = v; }
    float getStartSize() const { return m_fStartSize; }
    void setStartSizeVar(float v) { m_fStartSizeVar = v; }
    float getStartSizeVar() const { return m_fStartSizeVar; }
    // kCCParticleStartSizeEqualToEndSize keeps the start size.
    void setEndSize(float v) { m_fEndSize = v; }
    float getEndSize() const { return m_fEndSize; }
    void setEndSizeVar(float v) { m_fEndSizeVar = v; }
    float getEndSizeVar() const { return m_fEndSizeVar; }
    void setStartSpin(float v) { m_fStartSpin = v; }
    float getStartSpin() const { return m_fStartSpin; }
    void setStartSpinVar(float v) { m_fStartSpinVar = v; }
    float getStartSpinVar() const { return m_fStartSpinVar; }
    void setEndSpin(float v) { m_fEndSpin = v; }
    float getEndSpin() const { return m_fEndSpin; }
    void setEndSpinVar(float v) { m_fEndSpinVar = v; }
    float getEndSpinVar() const { return m_fEndSpinVar; }

    void setStartColor(const ccColor4F& c) { m_tStartColor = c; }
    const ccColor4F& getStartColor() const { return m_tStartColor; }
    void setStartColorVar(const ccColor4F& c) { m_tStartColorVar = c; }
    const ccColor4F& getStartColorVar() const { return m_tStartColorVar; }
    void setEndColor(const ccColor4F& c) { m_tEndColor = c; }
    const ccColor4F& getEndColor() const { return m_tEndColor; }
    void setEndColorVar(const ccColor4F& c) { m_tEndColorVar = c; }
    const ccColor4F& getEndColorVar() const { return m_tEndColorVar; }

    // A live particle's position in the emitter's space as it would be drawn (tests).
    CCPoint particlePosition(unsigned int index);

private:
    struct Particle {
        CCPoint pos;
        CCPoint startPos;
        ccColor4F color;
        ccColor4F deltaColor;
        float size = 0;
        float deltaSize = 0;
        float rotation = 0;
        float deltaRotation = 0;
        float timeToLive = 0;
        CCPoint dir;
        float radialAccel = 0;
        float tangentialAccel = 0;
    };
    // `anchor` is `currentAnchor()`, taken once for all particles emitted in a tick.
    void addParticle(const CCPoint& anchor);
    // Where particles are anchored now: world origin (free), position in parent (relative).
    CCPoint currentAnchor();
    // `worldToNode` is `worldToNodeTransform()`, taken once per draw.
    CCPoint drawPosition(const Particle& p, const CCPoint& anchor,
                         const CCAffineTransform& worldToNode) const;

    std::vector<Particle> m_particles;
    std::vector<ccV3F_C4B_T2F_Quad> m_quads;
    unsigned int m_uParticleCount = 0;
    unsigned int m_uTotalParticles = 0;
    CCTexture2D* m_pTexture = nullptr;
    ccBlendFunc m_tBlendFunc = kCCBlendFuncPremultiplied;
    bool m_bBlendFuncSet = false;
    bool m_bBlendAdditive = false;
    bool m_bIsActive = true;
    float m_fElapsed = 0;
    float m_fEmitCounter = 0;

    int m_nEmitterMode = kCCParticleModeGravity;
    float m_fDuration = kCCParticleDurationInfinity;
    float m_fEmissionRate = 0;
    tCCPositionType m_ePositionType = kCCPositionTypeFree;
    CCPoint m_tSourcePosition;
    CCPoint m_tPosVar;
    float m_fLife = 0, m_fLifeVar = 0;
    float m_fAngle = 0, m_fAngleVar = 0;
    float m_fSpeed = 0, m_fSpeedVar = 0;
    CCPoint m_tGravity;
    float m_fRadialAccel = 0, m_fRadialAccelVar = 0;
    float m_fTangentialAccel = 0, m_fTangentialAccelVar = 0;
    float m_fStartSize = 0, m_fStartSizeVar = 0;
    float m_fEndSize = kCCParticleStartSizeEqualToEndSize, m_fEndSizeVar = 0;
    float m_fStartSpin = 0, m_fStartSpinVar = 0;
    float m_fEndSpin = 0, m_fEndSpinVar = 0;
    ccColor4F m_tStartColor, m_tStartColorVar, m_tEndColor, m_tEndColorVar;
};

NS_CC_END
