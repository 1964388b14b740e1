#pragma once
// The two Box2D callbacks of a light: one collects the shadow casters around it, the other
// finds the closest caster along a ray.
#include <vector>
#include <box2d/box2d.h>

// Whether the runtime object stored as a fixture's user data casts shadows.
using QXShadowTest = bool (*)(void* owner);

// Collects up to 80 fixtures whose owner casts shadows; never stops the query early.
class QXLightFixturesQueryCallback : public b2QueryCallback {
public:
    static constexpr size_t kMaxFixtures = 80;

    explicit QXLightFixturesQueryCallback(QXShadowTest castsShadow) : m_castsShadow(castsShadow) {}
    bool ReportFixture(b2Fixture* fixture) override;

    // In the order Box2D reported them. The fixtures belong to the world.
    const std::vector<b2Fixture*>& fixtures() const { return m_fixtures; }

private:
    QXShadowTest m_castsShadow;
    std::vector<b2Fixture*> m_fixtures;
};

// Keeps the closest hit of a solid (not sensor) fixture whose owner casts shadows.
class QXLightFixturesRaycastCallback : public b2RayCastCallback {
public:
    explicit QXLightFixturesRaycastCallback(QXShadowTest castsShadow) : m_castsShadow(castsShadow) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

    bool hit() const { return m_hit; }
    // In metres, world coordinates.
    const b2Vec2& point() const { return m_point; }

private:
    QXShadowTest m_castsShadow;
    bool m_hit = false;
    b2Vec2 m_point{0.0f, 0.0f};
};
