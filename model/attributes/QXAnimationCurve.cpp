#include "model/attributes/QXAnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// The curve that adding every key in order through addPoint would build, made in one sort
// instead of a quadratic series of inserts:
// - keys of equal time (0 and -0 alike) merge into the first one's time; the last one's value
//   wins, and writing a key again recomputes no tangent;
// - addPoint puts a key before the first key of greater time, so the keys of other times stay
//   in time order and a key of NaN time (never equal, never greater) goes after every key that
//   was there when it came and every later key not below the largest of those;
// - every insertion recomputes the tangents of the interior keys from the values of the moment,
//   so what stands is the last insertion's work, except on keys written after it (and on the
//   two ends), whose tangents are their own value.
QXAnimationCurve* QXAnimationCurve::copy() const
{
    QXAnimationCurve* curve = defaultCurve();
    const size_t n = m_points.size();
    if (n == 0) {
        return curve;
    }
    // Where each key goes: time order; a NaN key after every key up to the largest time before
    // it (before every key when none came before it), NaN keys among themselves in the order
    // they came.
    struct Place {
        bool first;   // a NaN key that came before any other time
        float order;  // the time, or for a NaN key the largest time before it
        bool isNaN;
        size_t index;
    };
    std::vector<Place> places(n);
    bool any = false;
    float largest = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float t = m_points[i].time;
        if (std::isnan(t)) {
            places[i] = Place{!any, any ? largest : 0.0f, true, i};
            continue;
        }
        places[i] = Place{false, t, false, i};
        if (!any || t > largest) {
            largest = t;
        }
        any = true;
    }
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        if (a.first != b.first) {
            return a.first;
        }
        if (a.first) {
            return false;  // both first: the order they came
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        return !a.isNaN && b.isNaN;  // NaN keys after the keys of their order; otherwise stable
    });

    // One entry per resulting key: its first write (the insertion) and its writes in order.
    struct Key {
        size_t first;     // index of the insertion
        size_t last;      // index of the last write
        float time;
    };
    std::vector<Key> keys;
    keys.reserve(n);
    std::vector<size_t> keyOf(n);
    for (size_t k = 0; k < n; ++k) {
        const Place& p = places[k];
        const QXAnimationCurvePoint& source = m_points[p.index];
        if (!p.isNaN && !keys.empty() && !std::isnan(keys.back().time) && keys.back().time == source.time) {
            Key& key = keys.back();
            key.last = std::max(key.last, p.index);
            keyOf[p.index] = keys.size() - 1;
            continue;
        }
        keys.push_back(Key{p.index, p.index, source.time});
        keyOf[p.index] = keys.size() - 1;
    }
    size_t lastInsertion = 0;
    for (const Key& key : keys) {
        lastInsertion = std::max(lastInsertion, key.first);
    }
    // Each key's value as the last insertion left it, and after every write.
    std::vector<float> valueThen(keys.size()), valueNow(keys.size());
    for (size_t i = 0; i < n; ++i) {
        const size_t k = keyOf[i];
        if (i <= lastInsertion) {
            valueThen[k] = m_points[i].value;
        }
        valueNow[k] = m_points[i].value;
    }

    std::vector<QXAnimationCurvePoint>& out = curve->m_points;
    out.resize(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        QXAnimationCurvePoint& p = out[k];
        p.time = keys[k].time;
        p.value = valueNow[k];
        p.in = p.out = valueNow[k];
        if (k == 0 || k + 1 == keys.size() || keys[k].last > lastInsertion) {
            continue;
        }
        const float prev = valueThen[k - 1];
        const float v = valueThen[k];
        const float next = valueThen[k + 1];
        const float in = (prev + v) / 2.0f;
        const float outValue = (next + v) / 2.0f;
        const float shift = ((v - outValue) + (v - in)) / 2.0f;
        p.in = in + shift;
        p.out = outValue + shift;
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
