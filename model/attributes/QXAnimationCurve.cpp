#include "model/attributes/QXAnimationCurve.h"

#include "model/QXDataAccess.h"
#include "model/QXNumeric.h"

USING_NS_CC;

void QXAnimationCurve::initWithValue(const CCPlistValue& dict)
{
    if (!dict) {
        return;
    }
    // Pairs of "{time,value}" and "{in,out}"; an element that is not text reads as "".
    CCPlistCursor points(dict.arrayForKey("points"));
    while (points.next()) {
        CCPoint timeValue = points.value().pointValue();
        if (!points.next()) {
            break;
        }
        CCPoint inOut = points.value().pointValue();
        QXAnimationCurvePoint p;
        p.in = inOut.x;
        p.time = timeValue.x;
        p.value = timeValue.y;
        p.out = inOut.y;
        m_points.push_back(p);
    }
    m_preset = dict.valueForKey("preset").intValue();
}

CCDictionary* QXAnimationCurve::getDictionary()
{
    CCDictionary* dict = CCDictionary::create();
    CCArray* points = CCArray::createWithCapacity(static_cast<unsigned int>(m_points.size() * 2));
    for (const QXAnimationCurvePoint& p : m_points) {
        points->addObject(CCString::createWithFormat("{%.3f,%.3f}", p.time, p.value));
        points->addObject(CCString::createWithFormat("{%.3f,%.3f}", p.in, p.out));
    }
    dict->setObject(points, "points");
    dict->setObject(CCString::createWithFormat("%d", m_preset), "preset");
    return dict;
}

QXAnimationCurve* QXAnimationCurve::copy() const
{
    QXAnimationCurve* curve = defaultCurve();
    for (const QXAnimationCurvePoint& p : m_points) {
        curve->addPoint(p.value, p.time);
    }
    return curve;
}

void QXAnimationCurve::addPoint(float value, float time)
{
    size_t at = m_points.size();
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (m_points[i].time == time) {
            m_points[i].value = value;
            m_points[i].in = value;
            m_points[i].out = value;
            return;
        }
        if (m_points[i].time > time) {
            at = i;
            break;
        }
    }
    QXAnimationCurvePoint p;
    p.in = value;
    p.time = time;
    p.value = value;
    p.out = value;
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(at), p);

    for (size_t k = 1; k + 1 < m_points.size(); ++k) {
        float prev = m_points[k - 1].value;
        float v = m_points[k].value;
        float next = m_points[k + 1].value;
        float in = (prev + v) / 2.0f;
        float out = (next + v) / 2.0f;
        float shift = ((v - out) + (v - in)) / 2.0f;
        m_points[k].in = in + shift;
        m_points[k].out = out + shift;
    }
}

float QXAnimationCurve::valueAt(float x) const
{
    size_t n = m_points.size();
    if (n == 0) {
        return 0.0f;
    }
    if (n == 1) {
        return m_points[0].value;
    }
    size_t i = 0;
    bool found = false;
    for (size_t k = 0; k < n; ++k) {
        if (m_points[k].time > x) {
            break;
        }
        i = k;
        found = true;
    }
    if (!found) {
        return m_points[0].value;
    }
    if (i == n - 1) {
        return m_points[i].value;
    }
    const QXAnimationCurvePoint& p = m_points[i];
    const QXAnimationCurvePoint& q = m_points[i + 1];
    float t = (x - p.time) / (q.time - p.time);
    float d = 1.0f - t;
    if (m_interpolation == 1) {
        return d * p.value + t * q.value;
    }
    if (m_interpolation == 2) {
        return d * d * d * p.value + 3.0f * t * d * d * p.out + 3.0f * t * t * d * q.in +
               t * t * t * q.value;
    }
    return 0.0f;
}

std::vector<int> QXAnimationCurve::keyFrames() const
{
    std::vector<int> frames;
    frames.reserve(m_points.size());
    for (const QXAnimationCurvePoint& p : m_points) {
        frames.push_back(qxRoundToInt(static_cast<double>(p.time) / (1.0 / 30.0)));
    }
    return frames;
}
