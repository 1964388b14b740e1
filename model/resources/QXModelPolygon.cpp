/*
 * Keeps collision outlines as lists of pixel points and turns them into Box2D shapes measured in
 * metres. Both fixtureDef and isValidAtScale go through buildShape, which scales the points, picks
 * a shape by model class and gives it up if a dynamic body could not get a usable inertia from it.
 * The circle reuses the same point list for its centre and rim, overriding the editing methods so
 * that the two stay consistent. Loading appends points through the virtual addPoint, while cloning
 * assigns the list directly.
 */
#include "model/resources/QXModelPolygon.h"
#include <cmath>
#include <memory>
#include "model/QXModelController.h"
#include "model/QXNumeric.h"
#include "physics/QXShapes.h"

USING_NS_CC;

namespace {

// 20 pixels make one metre, so a side of 100 pixels becomes 5 m at scale 1.
constexpr double kMetresPerPixel = 0.05;
// Size of the stack buffer in buildShape; points beyond it are not read there.
constexpr int kMaxScaledPoints = 64;
// Squared metres: the limit is a distance of 0.05 m, which is one pixel at scale 1.
constexpr float kWeldDistanceSq = 0.0025f;

// Near-duplicate tests do not catch NaN, since comparisons with NaN are false, so this check is
// needed as well.
bool allFinite(const b2Vec2* points, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return false;
    }
    return true;
}

// A dynamic body's inertia is summed about the body origin and then moved to the centre of
// mass by subtracting m * |c|^2, in single precision; Box2D asserts that the rest stays
// positive. A shape whose centre lies too many radii of gyration from the origin loses all of
// it to rounding, so |c|^2 must stay within this many squared radii (|c| within ~300).
constexpr double kMaxCentreToGyrationSq = 1.0e5;
// The inertia grows with the fourth power of the size and overflows single precision for
// shapes of about 1e9 m; keep far below that (any density up to 1e12 stays finite).
constexpr float kMaxMassCoordinate = 1.0e6f;

// Written as "within" rather than "beyond" so that a NaN coordinate or radius fails the test.
bool withinMassRange(const b2Vec2& v, float radius = 0.0f)
{
    return std::fabs(v.x) + radius <= kMaxMassCoordinate && std::fabs(v.y) + radius <= kMaxMassCoordinate;
}

// Whether Box2D can give a dynamic body made of this shape a usable mass and inertia.
bool keepsRotationalInertia(const b2Shape& shape)
{
    double cx = 0.0, cy = 0.0, gyrationSq = 0.0;
    if (shape.GetType() == b2Shape::e_circle) {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        if (!withinMassRange(circle.m_p, circle.m_radius))
            return false;
        cx = circle.m_p.x;
        cy = circle.m_p.y;
        // The squared radius of gyration of a solid disc about its centre is r * r / 2.
        gyrationSq = 0.5 * static_cast<double>(circle.m_radius) * circle.m_radius;
    } else {
        // Area, centroid and centroidal second moment of the hull, in double precision,
        // with triangles fanned from the first vertex.
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        for (int i = 0; i < polygon.m_count; ++i) {
            if (!withinMassRange(polygon.m_vertices[i]))
                return false;
        }
        // Measuring from the first vertex keeps the products small when the outline lies far from
        // the origin, so less precision is lost; the offset is added back to the centroid at the
        // end.
        const double sx = polygon.m_vertices[0].x;
        const double sy = polygon.m_vertices[0].y;
        double area = 0.0, mx = 0.0, my = 0.0, second = 0.0;
        for (int i = 1; i + 1 < polygon.m_count; ++i) {
            const double x1 = polygon.m_vertices[i].x - sx, y1 = polygon.m_vertices[i].y - sy;
            const double x2 = polygon.m_vertices[i + 1].x - sx, y2 = polygon.m_vertices[i + 1].y - sy;
            // d is twice the signed area of the triangle. For a unit square starting at (0, 0)
            // both triangles have d = 1, which gives area 1, mx = my = 0.5 and second = 2/3.
            const double d = x1 * y2 - y1 * x2;
            area += 0.5 * d;
            mx += d * (x1 + x2) / 6.0;
            my += d * (y1 + y2) / 6.0;
            second += d / 12.0 * (x1 * x1 + x1 * x2 + x2 * x2 + y1 * y1 + y1 * y2 + y2 * y2);
        }
        // The negated form rejects NaN as well as zero and negative areas, and protects the
        // divisions below.
        if (!(area > 0.0))
            return false;
        const double lx = mx / area, ly = my / area;
        // Moves the second moment from the first vertex to the centroid by the parallel axis
        // theorem. The unit square gives 2/3 - (0.25 + 0.25) = 1/6.
        gyrationSq = second / area - (lx * lx + ly * ly);
        cx = sx + lx;
        cy = sy + ly;
    }
    const double centreSq = cx * cx + cy * cy;
    // A circle of radius 1 m has gyrationSq 0.5, so its centre may lie at most about 223 m from
    // the body origin.
    return std::isfinite(centreSq) && std::isfinite(gyrationSq) && gyrationSq > 0.0 &&
           centreSq <= kMaxCentreToGyrationSq * gyrationSq;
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
    if (index < 0 || index >= pointCount())
        return CCPointZero;
    return m_points[static_cast<size_t>(index)];
}

// Compares the turning direction at each corner, wrapping round the end of the list, with that of
// the first corner. Either winding is accepted: the corner (0, 0), (10, 0), (10, 10) gives a cross
// product of 100, and the same corner walked backwards gives -100. Fewer than three points are not
// convex.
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
        // The differences are formed in double because products of large float coordinates would
        // lose the low digits that decide the sign.
        const double cross = (static_cast<double>(p1.x) - p0.x) * (static_cast<double>(p2.y) - p0.y) -
                             (static_cast<double>(p1.y) - p0.y) * (static_cast<double>(p2.x) - p0.x);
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

// The offset is subtracted from every corner: a 100 x 60 size with offset (10, 0) spans x from -60
// to 40 and y from -30 to 30. Existing points are kept, so call clearPoints first to replace an
// outline.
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
    // A negative maxCount is treated as 0, so nothing is written and 0 is returned.
    const int n = std::min(pointCount(), std::max(maxCount, 0));
    for (int i = 0; i < n; ++i) {
        const CCPoint& p = m_points[static_cast<size_t>(i)];
        target[i].Set(static_cast<float>(p.x * fx), static_cast<float>(p.y * fy));
    }
    return n;
}

// Compares every pair, not just neighbours, because Box2D also welds points that are not adjacent
// in the list. The points are already scaled, so a small scale can fail an outline that passes at
// full size: 10 pixels at scale 0.05 are 0.025 m, below the limit of 0.05 m.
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

// Builds the real shape and deletes it again, so the answer agrees with fixtureDef for the same
// scale. Logging is off because an invalid scale is an ordinary answer here.
bool QXModelPolygon::isValidAtScale(float scaleX, float scaleY) const
{
    std::unique_ptr<b2Shape> shape(buildShape(scaleX, scaleY, false));
    return shape != nullptr;
}

b2FixtureDef QXModelPolygon::fixtureDef(float scaleX, float scaleY) const
{
    b2FixtureDef def;
    // The shape stays null when buildShape refuses the outline; check it before creating a
    // fixture, since Box2D reads the shape without testing it.
    def.shape = buildShape(scaleX, scaleY, true);
    return def;
}

// Scales the points, builds the shape for the model's class and checks its inertia last. The
// unique_ptr deletes a shape refused on the way, and the log flag affects only messages, not the
// result.
b2Shape* QXModelPolygon::buildShape(float scaleX, float scaleY, bool log) const
{
    const auto* circle = isClass("QXModelCircle") ? dynamic_cast<const QXModelCircle*>(this) : nullptr;
    b2Vec2 scaled[kMaxScaledPoints];
    // The y factor is negative because the physics y axis runs opposite to the outline's. At scale
    // 1 the point (100, 40) becomes (5, -2).
    const int n = scaledPoints(scaled, kMaxScaledPoints, static_cast<double>(scaleX) * kMetresPerPixel,
                               static_cast<double>(scaleY) * -kMetresPerPixel);
    if (n == 0)
        return nullptr;

    std::unique_ptr<b2Shape> shape;
    if (isClass("QXModelPolygon")) {
        // Box2D takes a limited number of vertices, so later points have no influence on the
        // polygon or on its checks.
        const int used = std::min(n, b2_maxPolygonVertices);
        if (n <= 2 || hasNearDuplicates(scaled, used))
            return nullptr;
        if (!allFinite(scaled, used)) {
            if (log)
                debugLog("[QXModelPolygon] - outline of model %u is not finite, no shape", id());
            return nullptr;
        }
        auto polygon = std::make_unique<b2PolygonShape>();
        if (!qxMakePolygon(scaled, used, 1.0f, *polygon)) {
            // What Box2D 2.3 put in place of an outline without area.
            if (log)
                debugLog("[QXModelPolygon] - outline of model %u has no area, using a 1 m box", id());
            qxSetAsBox(*polygon, 1.0f, 1.0f);
        }
        shape = std::move(polygon);
    } else if (circle) {
        // A circle cannot be stretched, so scaleX alone sets the radius and scaleY only moves the
        // centre. The absolute value lets a mirrored object keep a positive radius: 30 pixels at
        // scaleX -2 give 3 m.
        const float r = static_cast<float>(circle->radius() * kMetresPerPixel * std::fabs(static_cast<double>(scaleX)));
        auto round = std::make_unique<b2CircleShape>();
        if (!qxMakeCircle(*round, r, scaled[0])) {
            if (log)
                debugLog("[QXModelPolygon] - circle of model %u has no usable radius, no shape", id());
            return nullptr;
        }
        shape = std::move(round);
    } else {
        // Other classes get a fixed box that ignores both points and scale, though a model without
        // points has already returned above.
        auto box = std::make_unique<b2PolygonShape>();
        qxSetAsBox(*box, 1.6f, 1.6f);
        shape = std::move(box);
    }
    // Runs on every kind of shape, including the substitute box, so nothing leaves here without
    // passing it.
    if (!keepsRotationalInertia(*shape)) {
        if (log)
            debugLog("[QXModelPolygon] - outline of model %u is too large or too far from its anchor for its size, no shape", id());
        return nullptr;
    }
    return shape.release();
}

void QXModelPolygon::initWithEntry(const CCPlistValue& entry)
{
    QXModel::initWithEntry(entry);
    if (!entry)
        return;
    // addPoint is virtual, so a circle keeps no more than two of the listed points. Entries that
    // are not text are skipped, and points already present are kept.
    for (CCPlistCursor points(entry.arrayForKey("points")); points.next();) {
        if (points.value().isText())
            addPoint(points.value().pointValue());
    }
    m_oneWayCollisionVector = entry.valueForKey("oneWayCollisionVector").pointValue();
}

// Writes the keys that initWithEntry reads, with points as "{x,y}" text; change both methods
// together.
CCDictionary* QXModelPolygon::getDictionary()
{
    CCDictionary* dict = QXModel::getDictionary();
    CCArray* points = CCArray::createWithCapacity(static_cast<unsigned int>(m_points.size()));
    for (const CCPoint& p : m_points)
        points->addObject(CCString::createWithFormat("{%f,%f}", p.x, p.y));
    dict->setObject(points, "points");
    dict->setObject(CCString::createWithFormat("{%f,%f}", m_oneWayCollisionVector.x,
                                               m_oneWayCollisionVector.y),
                    "oneWayCollisionVector");
    return dict;
}

QXModel* QXModelPolygon::clone()
{
    // createEmpty is virtual, so a circle is cloned as a circle without overriding this method.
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

// Further points are dropped silently, which keeps index 1 the rim.
void QXModelCircle::addPoint(const CCPoint& point)
{
    if (pointCount() < 2)
        QXModelPolygon::addPoint(point);
}

void QXModelCircle::insertPoint(int, const CCPoint&)
{
    if (!isEmpty())
        return;
    QXModelPolygon::addPoint(CCPointZero);
    QXModelPolygon::addPoint(ccp(30, 0));
}

// Both points go together, because a centre or a rim alone does not describe a circle.
void QXModelCircle::removePoint(int)
{
    m_points.clear();
}

void QXModelCircle::setPoint(int index, const CCPoint& point)
{
    if (index == 0 && pointCount() >= 2) {
        // The shift has to be taken before the base call overwrites the old centre. Moving the
        // centre from (0, 0) to (10, 5) takes a rim at (30, 0) to (40, 5), so the radius stays 30.
        const CCPoint shift = point - m_points[0];
        m_points[1] = m_points[1] + shift;
    }
    QXModelPolygon::setPoint(index, point);
}

// One positive side is enough here, unlike for the polygon. A 200 x 100 size gives a radius of 300
// / 5 = 60; without a size it is 30.
void QXModelCircle::addDefaultShape(const CCSize& size, const CCPoint& offset)
{
    double radius = 30.0;
    if (size.width > 0 || size.height > 0)
        radius = (static_cast<double>(size.width) + size.height) / 5.0;
    addPoint(ccp(-offset.x, -offset.y));
    addPoint(ccp(radius - offset.x, -offset.y));
}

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
