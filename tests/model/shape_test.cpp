/*
 * Checks how polygon and circle models turn their stored points into Box2D fixture definitions.
 * The builders fill a model, fixtureDef() is asked for a definition at some scale, and Fixture
 * takes over the resulting shape, which is null for a refused outline. In the main tests, accepted
 * shapes are measured and then run through a real Box2D world. The later tests cover point
 * editing, default shapes, convexity, dictionaries and cloning.
 */
#include <cmath>
#include <limits>
#include <memory>
#include "resource_test_support.h"
#include "model/resources/QXModelPolygon.h"

USING_NS_CC;

namespace {

using Points = std::vector<CCPoint>;

// Corners of a regular n-gon, counter-clockwise from (radius, 0). The loop stops short of the full
// turn, since a repeated first corner would be a duplicate point. regular(8, 100) has its second
// corner near (70.7, 70.7).
Points regular(int n, float radius)
{
    Points points;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        points.emplace_back(static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a)));
    }
    return points;
}

// Owns the shape a fixture definition hands out.
struct Fixture {
    b2FixtureDef def;
    std::unique_ptr<b2Shape> shape;
    // def keeps pointing at the shape that the unique_ptr owns, so it is usable only while the
    // Fixture lives. A null shape is fine and deletes nothing, but wrapping one definition twice
    // would delete its shape twice.
    explicit Fixture(const b2FixtureDef& d) : def(d), shape(const_cast<b2Shape*>(d.shape)) {}
};

class ShapeTest : public ResourceModelTest {
protected:
    QXModelPolygon* polygon(const Points& points)
    {
        auto* p = new QXModelPolygon();
        p->autorelease();
        for (const CCPoint& pt : points)
            p->addPoint(pt);
        return p;
    }
    // The first point is the centre and the second lies on the rim; further points are dropped.
    QXModelCircle* circle(const Points& points)
    {
        auto* c = new QXModelCircle();
        c->autorelease();
        for (const CCPoint& pt : points)
            c->addPoint(pt);
        return c;
    }
    // Hands the definition to a real Box2D body: an outline Box2D refuses would abort here.
    static void createInWorld(const b2FixtureDef& def)
    {
        // The world takes its body and fixture with it at the end of the scope. CreateFixture()
        // clones the shape, so the caller still owns its own.
        b2World world(b2Vec2(0, -10));
        b2BodyDef bodyDef;
        bodyDef.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&bodyDef);
        b2FixtureDef withDensity = def;
        // With the default density of 0 Box2D would skip the mass computation, and that is where
        // it asserts on an outline without area or inertia.
        withDensity.density = 1.0f;
        ASSERT_NE(body->CreateFixture(&withDensity), nullptr);
        world.Step(1.0f / 60, 8, 3);
    }
};

}  // namespace

TEST_F(ShapeTest, TriangleBecomesMetresWithYFlipped)
{
    // Twenty points make a metre and Y changes sign: (-10, -10) becomes (-0.5, 0.5).
    QXModelPolygon* p = polygon({{-10, -10}, {10, -10}, {10, 10}});
    Fixture f(p->fixtureDef(1, 1));
    ASSERT_NE(f.shape, nullptr);
    ASSERT_EQ(f.shape->GetType(), b2Shape::e_polygon);
    auto* poly = static_cast<b2PolygonShape*>(f.shape.get());
    ASSERT_EQ(poly->m_count, 3);
    const b2Vec2 expected[] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (const b2Vec2& e : expected) {
        // Box2D builds its own hull and may start at another corner, so each expected corner is
        // searched for instead of compared by index.
        const bool found = std::any_of(poly->m_vertices, poly->m_vertices + 3, [&](const b2Vec2& v) {
            return std::fabs(v.x - e.x) < 1e-6f && std::fabs(v.y - e.y) < 1e-6f;
        });
        EXPECT_TRUE(found) << e.x << "," << e.y;
    }
    // Box2D's defaults are what the caller gets.
    EXPECT_FLOAT_EQ(f.def.friction, 0.2f);
    EXPECT_FLOAT_EQ(f.def.density, 0.0f);
    EXPECT_FALSE(f.def.isSensor);
    createInWorld(f.def);

    // A negative Y scale cancels the flip.
    Fixture g(p->fixtureDef(2, -1));
    auto* scaled = static_cast<b2PolygonShape*>(g.shape.get());
    ASSERT_NE(scaled, nullptr);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < scaled->m_count; ++i) {
        minX = std::min(minX, scaled->m_vertices[i].x);
        maxX = std::max(maxX, scaled->m_vertices[i].x);
        minY = std::min(minY, scaled->m_vertices[i].y);
        maxY = std::max(maxY, scaled->m_vertices[i].y);
    }
    EXPECT_FLOAT_EQ(minX, -1.0f);
    EXPECT_FLOAT_EQ(maxX, 1.0f);
    EXPECT_FLOAT_EQ(minY, -0.5f);
    EXPECT_FLOAT_EQ(maxY, 0.5f);
}

TEST_F(ShapeTest, CircleTakesItsCentreAndTheXScaleForTheRadius)
{
    QXModelCircle* c = circle({{10, 0}, {40, 0}});
    // Centre: 10 * 2 / 20 = 1. Radius: 30 * 2 / 20 = 3, where the Y scale would have given 4.5.
    Fixture f(c->fixtureDef(2, 3));
    ASSERT_NE(f.shape, nullptr);
    ASSERT_EQ(f.shape->GetType(), b2Shape::e_circle);
    auto* shape = static_cast<b2CircleShape*>(f.shape.get());
    EXPECT_FLOAT_EQ(shape->m_p.x, 1.0f);
    EXPECT_FLOAT_EQ(shape->m_p.y, 0.0f);
    EXPECT_FLOAT_EQ(shape->m_radius, 3.0f);
    EXPECT_TRUE(c->isValidAtScale(2, 3));
    createInWorld(f.def);

    // A lone point is measured from the origin, giving a 3-4-5 triangle times ten.
    EXPECT_FLOAT_EQ(circle({{30, 40}})->radius(), 50.0f);
    EXPECT_FLOAT_EQ(circle({})->radius(), 0.0f);
}

// Every outline either becomes a shape that Box2D takes or no shape at all; nothing here may
// abort the process. Collinear and zero-area outlines pass the validity test and get the 1 m
// box that Box2D 2.3 put in their place.
TEST_F(ShapeTest, BadOutlinesNeverReachBox2D)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    enum Result { kNone, kPolygon, kBox };
    // valid and result differ in meaning: an outline can pass isValidAtScale() and still get the
    // substitute box.
    struct Case {
        const char* what;
        Points points;
        CCPoint scale;
        bool valid;
        Result result;
    };
    // Several rows sit on either side of a limit. Points 0.5 apart are 0.025 m apart at scale 1
    // and refused, but 0.1 m apart at scale 4 and accepted. A Y scale of 0 drops the third corner
    // onto the first. At scale 3e38 the 50 point side overflows float. The far out row steps by
    // 1e25 because a step of 100 would be lost in the rounding of 1e30. An offset of 90 times the
    // triangle's size passes, 5000 times does not.
    const Case cases[] = {
        {"no points", {}, {1, 1}, false, kNone},
        {"one point", {{5, 5}}, {1, 1}, false, kNone},
        {"two points", {{0, 0}, {50, 0}}, {1, 1}, false, kNone},
        {"triangle", {{0, 0}, {50, 0}, {0, 50}}, {1, 1}, true, kPolygon},
        {"octagon", regular(8, 100), {1, 1}, true, kPolygon},
        {"nine points", regular(9, 100), {1, 1}, true, kPolygon},
        {"64 points", regular(64, 1000), {1, 1}, true, kPolygon},
        {"100 points", regular(100, 3000), {1, 1}, true, kPolygon},
        {"duplicate point", {{0, 0}, {50, 0}, {50, 0}, {0, 50}}, {1, 1}, false, kNone},
        {"near duplicate", {{0, 0}, {0.5f, 0}, {10, 10}}, {1, 1}, false, kNone},
        {"near duplicate grown", {{0, 0}, {0.5f, 0}, {10, 10}}, {4, 4}, true, kPolygon},
        {"collinear", {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {1, 1}, true, kBox},
        {"collinear diagonal", {{0, 0}, {10, 10}, {20, 20}}, {1, 1}, true, kBox},
        {"thin but real", {{0, 0}, {100, 0}, {50, 0.001f}}, {1, 1}, true, kPolygon},
        {"nearly zero area", {{0, 0}, {100, 0}, {50, 1e-6f}}, {1, 1}, true, kBox},
        {"zero scale", {{0, 0}, {50, 0}, {0, 50}}, {0, 0}, false, kNone},
        {"flat scale", {{0, 0}, {50, 0}, {0, 50}}, {1, 0}, false, kNone},
        {"NaN point", {{0, 0}, {nan, 0}, {0, 50}}, {1, 1}, false, kNone},
        {"infinite point", {{0, 0}, {inf, 0}, {0, 50}}, {1, 1}, false, kNone},
        {"NaN scale", {{0, 0}, {50, 0}, {0, 50}}, {nan, 1}, false, kNone},
        {"huge scale", {{0, 0}, {50, 0}, {0, 50}}, {3e38f, 3e38f}, false, kNone},
        {"far out", {{1e30f, 0}, {1e30f, 100}, {1e30f + 1e25f, 0}}, {1, 1}, true, kBox},
        // Box2D loses the inertia of a shape far from its anchor compared with its size.
        {"offset by ten sizes", {{1000, 0}, {1100, 0}, {1000, 100}}, {1, 1}, true, kPolygon},
        {"offset near the limit", {{9000, 0}, {9100, 0}, {9000, 100}}, {1, 1}, true, kPolygon},
        {"tiny and far from its anchor", {{10000, 0}, {10002, 0}, {10000, 2}}, {1, 1}, false, kNone},
        {"fuzzed sliver", {{5, 0}, {7, 13}, {4.457e15f, 11}, {1, 26}}, {-1, 2}, false, kNone},
        {"too large", {{-3e7f, -3e7f}, {3e7f, -3e7f}, {0, 3e7f}}, {1, 1}, false, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QXModelPolygon* p = polygon(c.points);
        EXPECT_EQ(p->isValidAtScale(c.scale.x, c.scale.y), c.valid);
        Fixture f(p->fixtureDef(c.scale.x, c.scale.y));
        if (c.result == kNone) {
            EXPECT_EQ(f.shape, nullptr);
            continue;
        }
        ASSERT_NE(f.shape, nullptr);
        ASSERT_EQ(f.shape->GetType(), b2Shape::e_polygon);
        auto* poly = static_cast<b2PolygonShape*>(f.shape.get());
        if (c.result == kBox) {
            EXPECT_EQ(poly->m_count, 4);
            // SetAsBox() takes half-extents and lists the corners counter-clockwise from the lower
            // left, so index 2 is the corner at plus both of them.
            EXPECT_FLOAT_EQ(poly->m_vertices[2].x, 1.0f);
            EXPECT_FLOAT_EQ(poly->m_vertices[2].y, 1.0f);
        } else {
            // A b2PolygonShape holds at most 8 vertices, so the 9, 64 and 100 point outlines come
            // out with 8.
            EXPECT_EQ(poly->m_count, std::min<int>(static_cast<int>(c.points.size()), 8));
        }
        createInWorld(f.def);
    }
    EXPECT_TRUE(logged("has no area, using a 1 m box"));
}

TEST_F(ShapeTest, BadCirclesGiveNoShape)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Points points;
        float scaleX;
    };
    // Equal centre and rim give radius 0, as does an X scale of 0. The far row has a 0.05 m radius
    // 5000 m from the anchor, and the last row a radius of 5,000,000 m.
    const Case cases[] = {
        {"no points", {}, 1},
        {"centre on its rim", {{10, 10}, {10, 10}}, 1},
        {"zero scale", {{0, 0}, {30, 0}}, 0},
        {"NaN centre", {{nan, 0}, {30, 0}}, 1},
        {"NaN scale", {{0, 0}, {30, 0}}, nan},
        {"small and far from its anchor", {{100000, 0}, {100001, 0}}, 1},
        {"too large", {{0, 0}, {1e8f, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QXModelCircle* circ = circle(c.points);
        Fixture f(circ->fixtureDef(c.scaleX, 1));
        EXPECT_EQ(f.shape, nullptr);
        EXPECT_FALSE(circ->isValidAtScale(c.scaleX, 1));
    }
}

TEST_F(ShapeTest, NearDuplicatesLookAtTheFirstEightPointsOnly)
{
    // Ten points, one unit apart. Making index 9 equal to index 0 changes nothing, because it lies
    // past the eighth point; index 7 is the eighth and still counts. Box2D polygons have the same
    // limit of 8.
    b2Vec2 points[10];
    for (int i = 0; i < 10; ++i)
        points[i].Set(static_cast<float>(i), 0);
    EXPECT_FALSE(QXModelPolygon::hasNearDuplicates(points, 10));
    points[9] = points[0];
    EXPECT_FALSE(QXModelPolygon::hasNearDuplicates(points, 10));
    points[7].Set(0.04f, 0);  // 0.0016 squared from point 0
    EXPECT_TRUE(QXModelPolygon::hasNearDuplicates(points, 10));
}

TEST_F(ShapeTest, PointOperationsIgnoreIndexesOutOfRange)
{
    // Inserting accepts 0 up to the count, here 2, while setting and removing stop at count - 1.
    // Other indexes leave the list alone, and pointAt() answers them with the zero point.
    QXModelPolygon* p = polygon({{1, 1}, {2, 2}});
    p->insertPoint(-1, ccp(9, 9));
    p->insertPoint(3, ccp(9, 9));
    p->removePoint(-1);
    p->removePoint(2);
    p->setPoint(-1, ccp(9, 9));
    p->setPoint(2, ccp(9, 9));
    ASSERT_EQ(p->pointCount(), 2);
    EXPECT_EQ(p->pointAt(-1), CCPointZero);
    EXPECT_EQ(p->pointAt(2), CCPointZero);

    p->insertPoint(2, ccp(3, 3));  // at the count: appends
    p->insertPoint(0, ccp(0, 0));  // before the first
    p->setPoint(1, ccp(5, 5));
    p->removePoint(2);
    EXPECT_EQ((Points{{0, 0}, {5, 5}, {3, 3}}), p->points());
    p->clearPoints();
    EXPECT_TRUE(p->isEmpty());

    QXModelCircle* c = circle({{1, 1}, {2, 2}, {3, 3}});
    EXPECT_EQ(c->pointCount(), 2);
    // The move by (10, 0) takes the rim from (2, 2) to (12, 2), so the radius stays the same.
    c->setPoint(0, ccp(11, 1));  // the rim follows the centre
    EXPECT_EQ(c->pointAt(1), ccp(12, 2));
    // A circle loses both points here even though index 7 does not exist. Inserting into the empty
    // circle likewise disregards index and position and puts in a default centre and rim, 30
    // apart.
    c->removePoint(7);
    EXPECT_TRUE(c->isEmpty());
    c->insertPoint(5, ccp(100, 100));
    EXPECT_EQ((Points{{0, 0}, {30, 0}}), c->points());
}

TEST_F(ShapeTest, DefaultShapes)
{
    QXModelPolygon* p = polygon({});
    // One zero side is enough for the whole size to fall back to 120 by 80.
    p->addDefaultShape(CCSize(0, 50), CCPointZero);
    EXPECT_EQ((Points{{-60, -40}, {60, -40}, {60, 40}, {-60, 40}}), p->points());
    // The new corners follow the four already there, and the second argument is subtracted: the
    // first one is (-10 - 1, -5 - 2).
    p->addDefaultShape(CCSize(20, 10), ccp(1, 2));
    EXPECT_EQ(p->pointCount(), 8);
    EXPECT_EQ(p->pointAt(4), ccp(-11, -7));

    QXModelCircle* c = circle({});
    c->addDefaultShape(CCSize(100, 50), ccp(5, 5));
    EXPECT_EQ((Points{{-5, -5}, {25, -5}}), c->points());
    c->addDefaultShape(CCSize(0, 0), CCPointZero);  // already full
    EXPECT_EQ(c->pointCount(), 2);
    QXModelCircle* d = circle({});
    d->addDefaultShape(CCSize(0, 0), CCPointZero);
    EXPECT_FLOAT_EQ(d->radius(), 30.0f);
}

TEST_F(ShapeTest, Convexity)
{
    EXPECT_TRUE(polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}})->isConvex());
    EXPECT_TRUE(polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}})->isConvex());
    // This outline crosses itself: the cross products of successive edges are -100, -100, 100,
    // 100, and the change of sign rules out convexity. Either winding passes when the signs agree.
    EXPECT_FALSE(polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}})->isConvex());
    EXPECT_FALSE(polygon({{0, 0}, {10, 0}})->isConvex());
    EXPECT_TRUE(circle({})->isConvex());
    // Cross products beyond the int range are clamped, not undefined.
    EXPECT_TRUE(polygon({{0, 0}, {1e30f, 0}, {1e30f, 1e30f}})->isConvex());
}

TEST_F(ShapeTest, DictionaryRoundTripAndBadData)
{
    QXModelPolygon* p = polygon({{1.5f, -2}, {3, 4}, {5, 6}});
    p->setOneWayCollisionVector(ccp(0, 1));
    CCDictionary* entry = p->getDictionary();
    auto* points = dynamic_cast<CCArray*>(entry->objectForKey("points"));
    ASSERT_NE(points, nullptr);
    EXPECT_STREQ(static_cast<CCString*>(points->objectAtIndex(0))->getCString(), "{1.500000,-2.000000}");
    EXPECT_STREQ(entry->valueForKey("oneWayCollisionVector")->getCString(), "{0.000000,1.000000}");

    QXModelPolygon* back = polygon({});
    back->initWithDictionary(entry);
    EXPECT_EQ(back->points(), p->points());
    EXPECT_EQ(back->oneWayCollisionVector(), ccp(0, 1));

    QXModelCircle* c = circle({});
    // The same three-point entry read into a circle keeps two points.
    c->initWithDictionary(entry);
    EXPECT_EQ(c->pointCount(), 2);

    // "points" as text, and elements that are not text, read as absent.
    CCDictionary* bad = dict({{"points", "{1,2}"}});
    QXModelPolygon* q = polygon({});
    q->initWithDictionary(bad);
    EXPECT_TRUE(q->isEmpty());
    CCArray* mixed = texts({"{1,2}"});
    mixed->addObject(CCDictionary::create());
    bad->setObject(mixed, "points");
    q->initWithDictionary(bad);
    EXPECT_EQ((Points{{1, 2}}), q->points());
    EXPECT_EQ(q->oneWayCollisionVector(), CCPointZero);
}

TEST_F(ShapeTest, CloneIsRegisteredWithTheSamePoints)
{
    QXModelCircle* c = circle({{1, 2}, {3, 4}});
    c->setOneWayCollisionVector(ccp(1, 0));
    auto* copy = dynamic_cast<QXModelCircle*>(c->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(QXModelController::sharedInstance()->modelById(copy->id()), copy);
    EXPECT_EQ(copy->points(), c->points());
    EXPECT_EQ(copy->oneWayCollisionVector(), ccp(1, 0));
}
