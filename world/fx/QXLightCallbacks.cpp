/*
 * Filters what Box2D reports to a light down to shadow casters, for area queries and for rays.
 */
#include "world/fx/QXLightCallbacks.h"

#include "physics/QXPhysicsChecks.h"

namespace {
// A fixture without an owner, or a callback without a test, counts as casting no shadow.
bool castsShadow(QXShadowTest test, const b2Fixture* fixture)
{
    void* owner = qxObjectOf(fixture);
    return owner && test && test(owner);
}
} // namespace

bool QXLightFixturesQueryCallback::ReportFixture(b2Fixture* fixture)
{
    if (m_fixtures.size() < kMaxFixtures && castsShadow(m_castsShadow, fixture)) {
        m_fixtures.push_back(fixture);
    }
    return true;
}

float QXLightFixturesRaycastCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&,
                                                    float fraction)
{
    if (fixture->IsSensor() || !castsShadow(m_castsShadow, fixture)) {
        // In Box2D -1 ignores this fixture and lets the ray go on.
        return -1.0f;
    }
    m_point = point;
    m_hit = true;
    // Shortens the ray to this hit, so later reports can only be nearer: after a hit at 0.8, one
    // at 0.3 overwrites it and one at 0.9 is not reported.
    return fraction;
}
