#pragma once
// The strip geometry of trails and flags: a trail's history of positions that drifts and
// waves, and a flag's waving ribbon, both as triangle-strip vertices with texture coordinates.
#include "base/CCGeometry.h"

class QXTrailHistory {
public:
    static constexpr int kMaxPoints = 40;
    // Never more than this many points are interpolated in one update (32 segments).
    static constexpr int kMaxSegments = 32;
    static constexpr int kMaxStripVertices = 2 * kMaxPoints - 2;

    // Every point at `position`; the count stays 0 until the first update.
    void fill(const cocos2d::CCPoint& position);
    // The first update starts with two points.
    void start();
    // When the head has moved more than "Length" / 40 from point 1, the points between them,
    // evenly spaced, each with `waveOffset`. A length that is not above 0 inserts nothing.
    void insert(float length, float waveOffset);
    // Points 1 to count - 1 move by xAxis x speed x 0.0166 + yAxis x their wave offset.
    void drift(const cocos2d::CCPoint& xAxis, const cocos2d::CCPoint& yAxis, float speed);
    void setHead(const cocos2d::CCPoint& position) { m_points[0] = position; }

    // The strip of 2 x count - 2 vertices along the points; 0 when the length is not above 0
    // or there are fewer than 2 points. The arrays hold kMaxStripVertices.
    int buildStrip(float length, float startWidth, float endWidth, cocos2d::CCPoint* vertices,
                   cocos2d::CCPoint* texCoords) const;

    int count() const { return m_count; }
    const cocos2d::CCPoint& point(int i) const { return m_points[i]; }
    float waveOffset(int i) const { return m_waves[i]; }

private:
    // Shifts points and wave offsets one place up, putting `point` first.
    void push(const cocos2d::CCPoint& point, float waveOffset);

    cocos2d::CCPoint m_points[kMaxPoints];
    float m_waves[kMaxPoints] = {};
    int m_count = 0;
};

// A flag's ribbon: 20 pairs from the attachment to 0.95 of "Length", waving more towards the
// free end. Fills 40 vertices and texture coordinates and returns 40.
int qxBuildFlagStrip(float phase, float waveLength, float waveHeight, float length, float startWidth,
                     float endWidth, cocos2d::CCPoint* vertices, cocos2d::CCPoint* texCoords);
constexpr int kQXFlagStripVertices = 40;
