/*
 * Keeps a collision outline as an ordered list of points in pixels and turns it into a Box2D
 * fixture definition in metres. Points come from a data entry, a default shape or single edits,
 * and getDictionary writes them back in the same order. Both isValidAtScale and fixtureDef convert
 * through scaledPoints, which leaves the stored points untouched, so scale is applied afresh on
 * each call. A circle uses the same storage with just two points, the centre and one on the rim,
 * and replaces the editing methods to keep to that.
 */
#include "model/QXModelPolygon.h"
#include <cmath>
#include "model/QXModelController.h"
#include "model/QXNumeric.h"
#include "physics/QXBox2D.h"

USING_NS_CC;

namespace {

// 20 pixels make one metre, so an outline 120 pixels wide becomes 6 m at scale 1.
constexpr double kMetresPerPixel = 0.05;
// Size of the arrays on the stack that take converted points; points after the 64th are left out
// of the conversion.
constexpr int kMaxScaledPoints = 64;
// A squared distance: points closer than 0.05 m, one pixel at scale 1, count as the same point.
constexpr float kWeldDistanceSq = 0.0025f;

// Needed beside the duplicate test, because a comparison with NaN is false and such points would
// pass there as far enough apart.
bool allFinite(const b2Vec2* points, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return false;
    }
    return true;
}

}  // namespace

QXModelPolygon::QXModelPolygon() : QXModelPolygon("QXModelPolygon") {}

QXModelPolygon::QXModelPolygon(const std::string& className) : QXModel(className, "") {}

QXModelPolygon* QXModelPolygon::createEmpty() const
{
    return new QXModelPolygon();
}

void QXModelPolygon::addPoint(const CCPoint& point)
{
    m_points.push_back(point);
}

void QXModelPolygon::insertPoint(int index, const CCPoint& point)
{
    // An index equal to the count is allowed and appends: with 4 points, 0 to 4 are accepted here
    // but only 0 to 3 in removePoint and setPoint.
    if (index < 0 || index > pointCount())
        return;
    m_points.insert(m_points.begin() + index, point);
}

void QXModelPolygon::removePoint(int index)
{
    if (index < 0 || index >= pointCount())
        return;
    m_points.erase(m_points.begin() + index);
}

void QXModelPolygon::setPoint(int index, const CCPoint& point)
{
    if (index < 0 || index >= pointCount())
        return;
    m_points[static_cast<size_t>(index)] = point;
}

CCPoint QXModelPolygon::pointAt(int index) const
{
    // The result for a bad index looks the same as a real point at the origin, so check
    // pointCount() where that matters.
    if (index < 0 || index >= pointCount())
        return CCPointZero;
    return m_points[static_cast<size_t>(index)];
}

// Takes the cross product at each run of three points, wrapping past the end, and requires the
// sign of the first one throughout. The 120 by 80 default box gives 9600 at all four corners.
// Fewer than three points are not convex.
bool QXModelPolygon::isConvex() const
{
    const int n = pointCount();
    if (n <= 2)
        return false;
    int first = 0;
    for (int i = 0; i < n; ++i) {
        const CCPoint& p0 = m_points[static_cast<size_t>(i)];
        const CCPoint& p1 = m_points[static_cast<size_t>((i + 1) % n)];
        const CCPoint& p2 = m_points[static_cast<size_t>((i + 2) % n)];
        const double cross = (static_cast<double>(p1.x) - p0.x) * (static_cast<double>(p2.y) - p0.y) -
                             (static_cast<double>(p1.y) - p0.y) * (static_cast<double>(p2.x) - p0.x);
        // Dropping the fraction makes a nearly straight corner, with a cross product below 1 in
        // size, count as zero.
        const int c = qxTruncToInt(cross);
        if (i == 0) {
            first = c;
            if (first == 0)
                return true;
        } else if ((first > 0 && c <= 0) || (first < 0 && c >= 0)) {
            return false;
        }
    }
    return true;
}

// Appends a box centred on minus the offset, so call it on an empty outline. Both sides must be
// positive or 120 by 80 is used; with that size, an offset of (10, 0) puts x from -70 to 50.
void QXModelPolygon::addDefaultShape(const CCSize& size, const CCPoint& offset)
{
    double w = 120.0;
    double h = 80.0;
    if (size.width > 0 && size.height > 0) {
        w = size.width;
        h = size.height;
    }
    const double ox = offset.x;
    const double oy = offset.y;
    addPoint(ccp(-w / 2 - ox, -h / 2 - oy));
    addPoint(ccp(w / 2 - ox, -h / 2 - oy));
    addPoint(ccp(w / 2 - ox, h / 2 - oy));
    addPoint(ccp(-w / 2 - ox, h / 2 - oy));
}

int QXModelPolygon::scaledPoints(b2Vec2* target, int maxCount, double fx, double fy) const
{
    // Limits the writes to the room in target, and a negative maxCount to none; the caller must
    // use the returned count, not pointCount().
    const int n = std::min(pointCount(), std::max(maxCount, 0));
    for (int i = 0; i < n; ++i) {
        const CCPoint& p = m_points[static_cast<size_t>(i)];
        target[i].Set(static_cast<float>(p.x * fx), static_cast<float>(p.y * fy));
    }
    return n;
}

// Compares every pair, not just neighbours, but only among the vertices that a Box2D polygon can
// hold.
bool QXModelPolygon::hasNearDuplicates(const b2Vec2* points, int count)
{
    const int n = std::min(count, b2_maxPolygonVertices);
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (b2DistanceSquared(points[i], points[j]) < kWeldDistanceSq)
                return true;
        }
    }
    return false;
}

// Repeats the tests fixtureDef makes before it builds a shape, so change the two together. Lack of
// area is not tested here, since fixtureDef has a replacement box for that case.
bool QXModelPolygon::isValidAtScale(float scaleX, float scaleY) const
{
    b2Vec2 scaled[kMaxScaledPoints];
    // The y factor is negative because y runs the other way in the physics world: y = -40 becomes
    // 2 m at scale 1. The flip also reverses the winding order.
    const int n = scaledPoints(scaled, kMaxScaledPoints, static_cast<double>(scaleX) * kMetresPerPixel,
                               static_cast<double>(scaleY) * -kMetresPerPixel);
    if (n == 0)
        return false;
    if (const auto* circle = isClass("QXModelCircle") ? dynamic_cast<const QXModelCircle*>(this) : nullptr) {
        // Only scaleX sizes a circle, while scaleY still moves its centre. The absolute value
        // keeps the radius positive when the object is mirrored by a negative scale.
        const float r = static_cast<float>(circle->radius() *
                                           kMetresPerPixel * std::fabs(static_cast<double>(scaleX)));
        b2CircleShape probe;
        return qxMakeCircle(probe, r, scaled[0]);
    }
    const int used = std::min(n, b2_maxPolygonVertices);
    return n > 2 && !hasNearDuplicates(scaled, used) && allFinite(scaled, used);
}

// Fills in only the shape, allocated with new; Box2D clones it when the fixture is created, so the
// receiver of the definition has to free it. A null shape means that the outline gave nothing
// usable, so test for it before creating a fixture.
b2FixtureDef QXModelPolygon::fixtureDef(float scaleX, float scaleY) const
{
    const auto* circle = isClass("QXModelCircle") ? dynamic_cast<const QXModelCircle*>(this) : nullptr;
    int type = 0;
    if (isClass("QXModelPolygon"))
        type = 1;
    else if (circle)
        type = 2;

    b2FixtureDef def;
    b2Vec2 scaled[kMaxScaledPoints];
    const int n = scaledPoints(scaled, kMaxScaledPoints, static_cast<double>(scaleX) * kMetresPerPixel,
                               static_cast<double>(scaleY) * -kMetresPerPixel);
    if (n == 0)
        return def;

    if (type == 1) {
        const int used = std::min(n, b2_maxPolygonVertices);
        if (n <= 2 || hasNearDuplicates(scaled, used))
            return def;
        if (!allFinite(scaled, used)) {
            debugLog("[QXModelPolygon] - outline of model %u is not finite, no shape", id());
            return def;
        }
        auto* shape = new b2PolygonShape();
        if (!qxMakePolygon(scaled, used, 1.0f, *shape)) {
            // What Box2D 2.3 put in place of an outline without area.
            debugLog("[QXModelPolygon] - outline of model %u has no area, using a 1 m box", id());
            qxSetAsBox(*shape, 1.0f, 1.0f);
        }
        def.shape = shape;
        return def;
    }
    if (type == 2) {
        const float r = static_cast<float>(circle->radius() * kMetresPerPixel *
                                           std::fabs(static_cast<double>(scaleX)));
        auto* shape = new b2CircleShape();
        if (!qxMakeCircle(*shape, r, scaled[0])) {
            debugLog("[QXModelPolygon] - circle of model %u has no usable radius, no shape", id());
            // The definition does not hold the shape yet, so this is the last place that can free
            // it.
            delete shape;
            return def;
        }
        def.shape = shape;
        return def;
    }
    // Classes that are neither polygon nor circle get a fixed box; their points matter only in
    // that there must be at least one.
    auto* shape = new b2PolygonShape();
    qxSetAsBox(*shape, 1.6f, 1.6f);
    def.shape = shape;
    return def;
}

// Points are appended to those already present, so a second call on the same model adds to its
// outline. Elements that are not text are skipped, and later points move up by one index.
void QXModelPolygon::initWithDictionary(CCDictionary* entry)
{
    QXModel::initWithDictionary(entry);
    if (!entry)
        return;
    if (CCArray* points = dynamic_cast<CCArray*>(entry->objectForKey("points"))) {
        CCObject* element = nullptr;
        CCARRAY_FOREACH(points, element) {
            if (CCString* text = dynamic_cast<CCString*>(element))
                addPoint(text->pointValue());
        }
    }
    m_oneWayCollisionVector = entry->valueForKey("oneWayCollisionVector")->pointValue();
}

CCDictionary* QXModelPolygon::getDictionary()
{
    CCDictionary* dict = QXModel::getDictionary();
    CCArray* points = CCArray::createWithCapacity(static_cast<unsigned int>(m_points.size()));
    // Uses the braces form that pointValue() parses; %f keeps six decimals, as in
    // {-60.000000,-40.000000}.
    for (const CCPoint& p : m_points)
        points->addObject(CCString::createWithFormat("{%f,%f}", p.x, p.y));
    dict->setObject(points, "points");
    dict->setObject(CCString::createWithFormat("{%f,%f}", m_oneWayCollisionVector.x,
                                               m_oneWayCollisionVector.y),
                    "oneWayCollisionVector");
    return dict;
}

// createEmpty supplies the object, so a circle has its own version of it. The copy is registered
// with the controller before its contents are filled in, and the points are assigned as a whole,
// without passing through addPoint.
QXModel* QXModelPolygon::clone()
{
    QXModelPolygon* copy = createEmpty();
    QXModelController::sharedInstance()->addModel(copy, -1);
    copy->copyFrom(this);
    copy->m_points = m_points;
    copy->m_oneWayCollisionVector = m_oneWayCollisionVector;
    return copy;
}

// --- QXModelCircle

QXModelCircle::QXModelCircle() : QXModelPolygon("QXModelCircle") {}

QXModelPolygon* QXModelCircle::createEmpty() const
{
    return new QXModelCircle();
}

// The first point is the centre and the second the rim; further ones are ignored, which also makes
// addDefaultShape do nothing on a complete circle.
void QXModelCircle::addPoint(const CCPoint& point)
{
    if (pointCount() < 2)
        QXModelPolygon::addPoint(point);
}

// Position and point are ignored: an empty circle gets a centre at the origin and a radius of 30,
// and a circle with points stays as it is.
void QXModelCircle::insertPoint(int, const CCPoint&)
{
    if (!isEmpty())
        return;
    QXModelPolygon::addPoint(CCPointZero);
    QXModelPolygon::addPoint(ccp(30, 0));
}

// Removes both points whatever the index, since one alone does not describe a circle; insertPoint
// can then start a new one.
void QXModelCircle::removePoint(int)
{
    m_points.clear();
}

void QXModelCircle::setPoint(int index, const CCPoint& point)
{
    // Moving the centre takes the rim along, so the radius stays: with (0,0) and (30,0), a new
    // centre (10,5) puts the rim at (40,5). The shift must be worked out before the old centre is
    // overwritten. Setting point 1 changes the radius instead.
    if (index == 0 && pointCount() >= 2) {
        const CCPoint shift = point - m_points[0];
        m_points[1] = m_points[1] + shift;
    }
    QXModelPolygon::setPoint(index, point);
}

void QXModelCircle::addDefaultShape(const CCSize& size, const CCPoint& offset)
{
    double radius = 30.0;
    // One positive side is enough here, unlike for the polygon. A size of 120 by 80 gives a radius
    // of 200 / 5 = 40.
    if (size.width > 0 || size.height > 0)
        radius = (static_cast<double>(size.width) + size.height) / 5.0;
    addPoint(ccp(-offset.x, -offset.y));
    addPoint(ccp(radius - offset.x, -offset.y));
}

// Distance from centre to rim in unscaled pixels; callers apply the scale and the conversion to
// metres.
float QXModelCircle::radius() const
{
    if (isEmpty())
        return 0.0f;
    const CCPoint c = m_points[0];
    const CCPoint rim = pointAt(1);
    const double dx = static_cast<double>(rim.x) - c.x;
    const double dy = static_cast<double>(rim.y) - c.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
