#pragma once
#include <vector>
#include "physics/QXShapes.h"
#include "model/QXModel.h"

// Collision outline in design pixels, relative to the object's anchor. Owned by the shape
// attribute or component that created it; only `clone` registers a copy with the controller.
// Every Box2D shape handed out by `fixtureDef` is one Box2D accepts.
class QXModelPolygon : public QXModel {
public:
    QXModelPolygon();

    virtual void addPoint(const cocos2d::CCPoint& point);
    // index == count appends; index < count inserts before that point; others do nothing.
    virtual void insertPoint(int index, const cocos2d::CCPoint& point);
    virtual void removePoint(int index);
    virtual void setPoint(int index, const cocos2d::CCPoint& point);
    virtual bool isConvex() const;
    // Appends a box of the size (120 x 80 unless both sides are above 0), moved by -offset.
    virtual void addDefaultShape(const cocos2d::CCSize& size, const cocos2d::CCPoint& offset);

    int pointCount() const { return static_cast<int>(m_points.size()); }
    bool isEmpty() const { return m_points.empty(); }
    // (0, 0) for an index out of range.
    cocos2d::CCPoint pointAt(int index) const;
    const std::vector<cocos2d::CCPoint>& points() const { return m_points; }
    cocos2d::CCPoint oneWayCollisionVector() const { return m_oneWayCollisionVector; }
    void setOneWayCollisionVector(const cocos2d::CCPoint& v) { m_oneWayCollisionVector = v; }
    // Removes every point, for polygons and circles alike.
    void clearPoints() { m_points.clear(); }

    // Writes the first points, at most maxCount, as (x * fx, y * fy) formed in double precision;
    // returns how many were written.
    int scaledPoints(b2Vec2* target, int maxCount, double fx, double fy) const;
    // Whether two of the first eight points are closer than the weld distance (squared 0.0025).
    static bool hasNearDuplicates(const b2Vec2* points, int count);

    bool isValidAtScale(float scaleX, float scaleY) const;
    // Box2D's default definition (friction 0.2, density 0 ...). Its shape, when there is one, is
    // new and belongs to the caller, who deletes it after creating the fixture.
    b2FixtureDef fixtureDef(float scaleX, float scaleY) const;

    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    cocos2d::CCDictionary* getDictionary() override;
    QXModel* clone() override;

protected:
    QXModelPolygon(const std::string& className);
    // The Box2D shape for that scale, new and owned by the caller, or none.
    b2Shape* buildShape(float scaleX, float scaleY, bool log) const;
    // A new, unregistered model of this class, for `clone`.
    virtual QXModelPolygon* createEmpty() const;

    std::vector<cocos2d::CCPoint> m_points;
    cocos2d::CCPoint m_oneWayCollisionVector;
};

// Centre (point 0) and a point on the rim (point 1); holds at most two points.
class QXModelCircle : public QXModelPolygon {
public:
    QXModelCircle();

    void addPoint(const cocos2d::CCPoint& point) override;
    // Adds the default circle (centre (0, 0), rim (30, 0)) to an empty circle; both arguments
    // are ignored.
    void insertPoint(int index, const cocos2d::CCPoint& point) override;
    // Removes every point; the index is ignored.
    void removePoint(int index) override;
    // Moving the centre moves the rim point with it.
    void setPoint(int index, const cocos2d::CCPoint& point) override;
    bool isConvex() const override { return true; }
    void addDefaultShape(const cocos2d::CCSize& size, const cocos2d::CCPoint& offset) override;

    // Distance from point 0 to point 1, a missing point 1 counting as (0, 0); 0 without points.
    float radius() const;

protected:
    QXModelPolygon* createEmpty() const override;
};
