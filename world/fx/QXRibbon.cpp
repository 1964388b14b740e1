/*
 * Computes the vertices of two kinds of ribbon. A trail keeps its points newest first, with the
 * live head in slot 0; each update must call start, insert, drift and then setHead, and buildStrip
 * reads the result. A flag keeps no history: its strip follows from the phase and the sizes passed
 * in.
 */
#include "world/fx/QXRibbon.h"

#include <algorithm>
#include <cmath>

#include "runtime/QXPDrawing.h"

using namespace cocos2d;

void QXTrailHistory::fill(const CCPoint& position)
{
    for (CCPoint& p : m_points) {
        p = position;
    }
    for (float& w : m_waves) {
        w = 0.0f;
    }
    m_count = 0;
}

void QXTrailHistory::start()
{
    if (m_count == 0) {
        m_points[1] = m_points[0];
        m_count = 2;
    }
}

void QXTrailHistory::push(const CCPoint& point, float waveOffset)
{
    // Writing the point before the shift drops the old head: pushing N onto [H, A, B] gives [N, N,
    // A, B]. The caller's setHead later overwrites slot 0.
    m_points[0] = point;
    for (int k = std::min(m_count, kMaxPoints - 1); k >= 1; --k) {
        m_points[k] = m_points[k - 1];
        m_waves[k] = m_waves[k - 1];
    }
    // The count stops at 39, so a strip has at most 76 vertices and fits in kMaxStripVertices.
    m_count = std::min(m_count + 1, kMaxPoints - 1);
    m_waves[0] = waveOffset;
}

void QXTrailHistory::insert(float length, float waveOffset)
{
    if (!(length > 0.0f) || m_count < 2) {
        return;
    }
    const float segment = length / kMaxPoints;
    const float d = m_points[0].getDistance(m_points[1]);
    if (!(d > segment)) {
        return;
    }
    // With a length of 400 a segment is 10: a gap of 35 gives n = 3 and adds two points, while a
    // gap of 15 gives n = 1 and adds none. The cap comes before the cast, so a huge quotient
    // cannot overflow the int.
    const int n = static_cast<int>(std::min(d / segment, static_cast<float>(kMaxSegments)));
    // The ends are taken once: each insertion shifts the points under them.
    const CCPoint a = m_points[1];
    const CCPoint b = m_points[0];
    for (int i = 1; i < n; ++i) {
        const float f = static_cast<float>(i) / n;
        push(CCPoint(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f), waveOffset);
    }
}

void QXTrailHistory::drift(const CCPoint& xAxis, const CCPoint& yAxis, float speed)
{
    for (int i = 1; i < m_count; ++i) {
        m_points[i] = m_points[i] + xAxis * (speed * 0.0166f) + yAxis * m_waves[i];
    }
}

int QXTrailHistory::buildStrip(float length, float startWidth, float endWidth, CCPoint* vertices,
                               CCPoint* texCoords) const
{
    if (!(length > 0.0f) || m_count < 2) {
        return 0;
    }
    const float segment = length / kMaxPoints;
    // Keeps the texture steady between insertions.
    const float shift = (segment - m_points[0].getDistance(m_points[1])) / segment * 0.025f;
    CCPoint normal(0.0f, 0.0f);
    int v = 0;
    // The last point only gives a direction, so 5 points make 8 vertices.
    for (int i = 0; i + 1 < m_count; ++i) {
        const CCPoint d = m_points[i] - m_points[i + 1];
        const float len = d.getLength();
        // A segment of no length keeps the previous normal (none for the first).
        if (len >= 1e-6f) {
            normal = CCPoint(-d.y / len, d.x / len);
        }
        // With a segment of 10 and a gap of 4 the shift is 0.015, so t starts slightly below 0 and
        // rises as the gap grows.
        const float t = i / 39.0f - shift;
        // The width is laid off on both sides, so a value of 10 makes the ribbon 20 across.
        const float width = startWidth * (1.0f - t) + endWidth * t;
        vertices[v] = m_points[i] + normal * width;
        texCoords[v] = CCPoint(t, 0.0f);
        ++v;
        vertices[v] = m_points[i] - normal * width;
        texCoords[v] = CCPoint(t, 1.0f);
        ++v;
    }
    return v;
}

int qxBuildFlagStrip(float phase, float waveLength, float waveHeight, float length, float startWidth,
                     float endWidth, CCPoint* vertices, CCPoint* texCoords)
{
    for (int i = 0; i < kQXFlagStripVertices / 2; ++i) {
        const float t = i / 20.0f;
        // The factor t pins the attached end: at t = 0 the wave is 0, whatever the noise gives.
        const float wave = static_cast<float>(noise1(waveLength / 50.0f * (phase * 10.0f + t))) * waveHeight * t;
        const float width = startWidth * (1.0f - t) + endWidth * t;
        vertices[2 * i] = CCPoint(length * t, wave + width);
        vertices[2 * i + 1] = CCPoint(length * t, wave - width);
        texCoords[2 * i] = CCPoint(t, 0.0f);
        texCoords[2 * i + 1] = CCPoint(t, 1.0f);
    }
    return kQXFlagStripVertices;
}
