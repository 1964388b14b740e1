/*
 * Simulates a pool of particles and turns them into textured quads for a single renderer call.
 * Each tick `update` emits through `addParticle`, then ages and moves the live particles; `draw`
 * reads that state and fills `m_quads` without changing the simulation. Slots 0 to
 * `m_uParticleCount - 1` are live, and both arrays must hold at least `m_uTotalParticles` entries,
 * because emission and drawing index them unchecked. Positions are offsets from an anchor taken at
 * emission, which `drawPosition` reconciles with where the emitter is now.
 */
#include "particles/CCParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <random>
#include "base/DebugLog.h"
#include "base/ccMacros.h"
#include "render/CCRenderer.h"
#include "render/CCTexture2D.h"
#include "render/kmGLMatrixStack.h"

NS_CC_BEGIN

namespace {

std::mt19937& generator()
{
    static std::mt19937 engine(5489u);
    return engine;
}

// Uniform in [-1, 1].
float random11()
{
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(generator());
}

// NaN maps to 0, so the cast in `toByte` gets a value in range.
float clamp01(float v)
{
    return std::isnan(v) ? 0.0f : std::min(1.0f, std::max(0.0f, v));
}

ccColor4F varied(const ccColor4F& base, const ccColor4F& variance)
{
    ccColor4F c;
    c.r = clamp01(base.r + variance.r * random11());
    c.g = clamp01(base.g + variance.g * random11());
    c.b = clamp01(base.b + variance.b * random11());
    c.a = clamp01(base.a + variance.a * random11());
    return c;
}

GLubyte toByte(float v)
{
    // Adding 0.5 rounds to nearest: 0.5 gives 128, and 1.0 gives 255.5, which truncates to 255.
    return static_cast<GLubyte>(clamp01(v) * 255.0f + 0.5f);
}

} // namespace

void ccParticleRandomSeed(uint32_t seed)
{
    generator().seed(seed);
}

CCParticleSystemQuad::CCParticleSystemQuad() = default;

CCParticleSystemQuad::~CCParticleSystemQuad()
{
    CC_SAFE_RELEASE(m_pTexture);
}

CCParticleSystemQuad* CCParticleSystemQuad::createWithTotalParticles(unsigned int count)
{
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    if (!system->initWithTotalParticles(count)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool CCParticleSystemQuad::initWithTotalParticles(unsigned int count)
{
    if (count > kMaxParticles) {
        debugLog("[CCParticleSystemQuad] %u particles is above the limit of %u", count, kMaxParticles);
        return false;
    }
    try {
        m_particles.assign(count, Particle());
        m_quads.assign(count, ccV3F_C4B_T2F_Quad());
    } catch (const std::bad_alloc&) {
        debugLog("[CCParticleSystemQuad] no memory for %u particles", count);
        return false;
    }
    m_uTotalParticles = count;
    m_uParticleCount = 0;
    m_bIsActive = true;
    m_fElapsed = 0;
    m_fEmitCounter = 0;
    scheduleUpdateWithPriority(1);
    return true;
}

void CCParticleSystemQuad::setTotalParticles(unsigned int count)
{
    if (count > kMaxParticles) {
        return;
    }
    if (count > m_particles.size()) {
        m_particles.resize(count);
        m_quads.resize(count);
    }
    m_uTotalParticles = count;
    // A lower cap cuts live particles from the tail of the pool, whatever their age.
    m_uParticleCount = std::min(m_uParticleCount, count);
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture)
{
    if (texture == m_pTexture) {
        return;
    }
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
}

// Additive wins over everything. A texture with straight alpha then overrides the function set,
// because `draw` leaves the colours for such a texture unmultiplied.
ccBlendFunc CCParticleSystemQuad::getBlendFunc() const
{
    if (m_bBlendAdditive) {
        return kCCBlendFuncAdditive;
    }
    if (m_pTexture && !m_pTexture->hasPremultipliedAlpha()) {
        return kCCBlendFuncStraight;
    }
    return m_tBlendFunc;
}

void CCParticleSystemQuad::resetSystem()
{
    m_bIsActive = true;
    m_fElapsed = 0;
    m_fEmitCounter = 0;
    // The old slots need no clearing, since `addParticle` writes every field of the slot it takes.
    m_uParticleCount = 0;
}

void CCParticleSystemQuad::stopSystem()
{
    m_bIsActive = false;
    m_fElapsed = m_fDuration;
    m_fEmitCounter = 0;
}

CCPoint CCParticleSystemQuad::currentAnchor()
{
    switch (m_ePositionType) {
    case kCCPositionTypeFree:
        return convertToWorldSpace(CCPoint(0, 0));
    case kCCPositionTypeRelative:
        return getPosition();
    default:
        return CCPoint(0, 0);
    }
}

// Needs a free slot: the caller first checks that `m_uParticleCount` is below `m_uTotalParticles`.
// Variance is applied once here; afterwards the particle changes at the fixed rates stored in it.
void CCParticleSystemQuad::addParticle(const CCPoint& anchor)
{
    Particle& p = m_particles[m_uParticleCount++];
    p.timeToLive = std::max(0.0f, m_fLife + m_fLifeVar * random11());
    p.pos = CCPoint(m_tSourcePosition.x + m_tPosVar.x * random11(),
                    m_tSourcePosition.y + m_tPosVar.y * random11());

    const ccColor4F start = varied(m_tStartColor, m_tStartColorVar);
    const ccColor4F end = varied(m_tEndColor, m_tEndColorVar);
    const float life = p.timeToLive;
    p.color = start;
    const float startSize = std::max(0.0f, m_fStartSize + m_fStartSizeVar * random11());
    p.size = startSize;
    const float startSpin = m_fStartSpin + m_fStartSpinVar * random11();
    const float endSpin = m_fEndSpin + m_fEndSpinVar * random11();
    p.rotation = startSpin;
    // A zero life would divide by zero below. Such a particle gets flat deltas and is removed by
    // the ageing loop of the same `update`.
    if (life > 0.0f) {
        p.deltaColor.r = (end.r - start.r) / life;
        p.deltaColor.g = (end.g - start.g) / life;
        p.deltaColor.b = (end.b - start.b) / life;
        p.deltaColor.a = (end.a - start.a) / life;
        // The sentinel is compared with the base end size, before variance. Otherwise a size going
        // from 20 to 10 over 2 seconds changes by -5 per second.
        p.deltaSize = m_fEndSize == kCCParticleStartSizeEqualToEndSize
                          ? 0.0f
                          : (std::max(0.0f, m_fEndSize + m_fEndSizeVar * random11()) - startSize) / life;
        p.deltaRotation = (endSpin - startSpin) / life;
    } else {
        p.deltaColor = ccColor4F();
        p.deltaSize = 0.0f;
        p.deltaRotation = 0.0f;
    }
    p.startPos = anchor;

    const float angle = CC_DEGREES_TO_RADIANS(m_fAngle + m_fAngleVar * random11());
    const float speed = m_fSpeed + m_fSpeedVar * random11();
    p.dir = CCPoint(std::cos(angle) * speed, std::sin(angle) * speed);
    p.radialAccel = m_fRadialAccel + m_fRadialAccelVar * random11();
    p.tangentialAccel = m_fTangentialAccel + m_fTangentialAccelVar * random11();
}

void CCParticleSystemQuad::update(float dt)
{
    // Written as a negation so that NaN is refused too; a dt of 0 passes.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) {
        return;
    }
    if (m_bIsActive && m_fEmissionRate > 0.0f) {
        // Seconds per particle. At 10 per second this is 0.1, so a tick of 0.25 emits two
        // particles and carries about 0.05 over to the next. While the pool is full the counter
        // stands still, so no further backlog builds up.
        const float rate = 1.0f / m_fEmissionRate;
        if (m_uParticleCount < m_uTotalParticles) {
            m_fEmitCounter += dt;
            if (m_fEmitCounter > rate) {
                const CCPoint anchor = currentAnchor();
                while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
                    addParticle(anchor);
                    m_fEmitCounter -= rate;
                }
            }
        }
        m_fElapsed += dt;
        // Checked after emission, so the tick that crosses the duration still emits its share.
        if (m_fDuration != kCCParticleDurationInfinity && m_fDuration < m_fElapsed) {
            stopSystem();
        }
    }

    unsigned int i = 0;
    while (i < m_uParticleCount) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.0f) {
            CCPoint radial;
            // At (0, 0) there is no outward direction, and dividing by the length would be 0 / 0.
            if (p.pos.x != 0.0f || p.pos.y != 0.0f) {
                const float length = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
                radial = CCPoint(p.pos.x / length, p.pos.y / length);
            }
            // The outward direction turned 90 degrees counter-clockwise: (1, 0) becomes (0, 1).
            const CCPoint tangential = CCPoint(-radial.y, radial.x) * p.tangentialAccel;
            const CCPoint accel = radial * p.radialAccel + tangential + m_tGravity;
            // Velocity changes first and the position uses the new one. From rest, an acceleration
            // of -10 over 0.1 s gives a speed of -1 and a shift of -0.1.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
            p.color.r += p.deltaColor.r * dt;
            p.color.g += p.deltaColor.g * dt;
            p.color.b += p.deltaColor.b * dt;
            p.color.a += p.deltaColor.a * dt;
            p.size = std::max(0.0f, p.size + p.deltaSize * dt);
            p.rotation += p.deltaRotation * dt;
            ++i;
        } else {
            // Keep the live ones packed at the front.
            if (i != m_uParticleCount - 1) {
                m_particles[i] = m_particles[m_uParticleCount - 1];
            }
            // `i` stays put, because the slot may now hold a particle that has not been aged this
            // tick.
            --m_uParticleCount;
        }
    }
}

CCPoint CCParticleSystemQuad::drawPosition(const Particle& p, const CCPoint& anchor,
                                           const CCAffineTransform& worldToNode) const
{
    if (m_ePositionType == kCCPositionTypeFree) {
        // Emitted at world anchor `startPos`; drawn in node space where that point now lies.
        return CCPointApplyAffineTransform(p.startPos + p.pos, worldToNode);
    }
    if (m_ePositionType == kCCPositionTypeRelative) {
        // Cancels the emitter's movement since emission. Emitted at x 10 with offset 5, a particle
        // is drawn at -15 once the emitter is at 30, which is still 15 in the parent.
        return p.pos - (anchor - p.startPos);
    }
    return p.pos;
}

CCPoint CCParticleSystemQuad::particlePosition(unsigned int index)
{
    if (index >= m_uParticleCount) {
        return CCPoint(0, 0);
    }
    return drawPosition(m_particles[index], currentAnchor(), worldToNodeTransform());
}

void CCParticleSystemQuad::draw()
{
    if (m_uParticleCount == 0) {
        return;
    }
    const CCPoint anchor = currentAnchor();
    // The parent chain is walked once per draw, not once per particle.
    const CCAffineTransform worldToNode = worldToNodeTransform();
    // Without a texture the colours count as premultiplied, matching the default `m_tBlendFunc`.
    const bool premultiply = !m_pTexture || m_pTexture->hasPremultipliedAlpha();
    const float maxS = m_pTexture ? m_pTexture->getMaxS() : 1.0f;
    const float maxT = m_pTexture ? m_pTexture->getMaxT() : 1.0f;
    for (unsigned int i = 0; i < m_uParticleCount; ++i) {
        const Particle& p = m_particles[i];
        const CCPoint at = drawPosition(p, anchor, worldToNode);
        const float half = p.size * 0.5f;
        const float a = p.color.a;
        ccColor4B color;
        color.r = toByte(premultiply ? p.color.r * a : p.color.r);
        color.g = toByte(premultiply ? p.color.g * a : p.color.g);
        color.b = toByte(premultiply ? p.color.b * a : p.color.b);
        color.a = toByte(a);
        // Rotation is clockwise in degrees, as for nodes.
        const float r = -CC_DEGREES_TO_RADIANS(p.rotation);
        // For a rotation of 90, c is 0 and s is -1, so the corner at (half, half) lands at (half,
        // -half), a clockwise turn.
        const float c = std::cos(r), s = std::sin(r);
        auto corner = [&](float dx, float dy) {
            ccVertex3F v;
            v.x = at.x + dx * c - dy * s;
            v.y = at.y + dx * s + dy * c;
            return v;
        };
        ccV3F_C4B_T2F_Quad& q = m_quads[i];
        q.bl.vertices = corner(-half, -half);
        q.br.vertices = corner(half, -half);
        q.tl.vertices = corner(-half, half);
        q.tr.vertices = corner(half, half);
        // Texture t runs downwards, so the top corners take 0 and the bottom ones `maxT`.
        q.tl.texCoords = ccTex2F{0.0f, 0.0f};
        q.bl.texCoords = ccTex2F{0.0f, maxT};
        q.tr.texCoords = ccTex2F{maxS, 0.0f};
        q.br.texCoords = ccTex2F{maxS, maxT};
        q.tl.colors = q.bl.colors = q.tr.colors = q.br.colors = color;
    }
    kmMat4 mvp;
    kmGLGetMVPMatrix(&mvp);
    ccRenderer()->drawQuads(m_pTexture, m_quads.data(), static_cast<int>(m_uParticleCount),
                            getBlendFunc(), mvp);
}

NS_CC_END
