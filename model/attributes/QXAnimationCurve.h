#pragma once
#include <vector>
#include "base/CCDictionary.h"
#include "base/CCPlistValue.h"

// One key of a curve. `in` and `out` are control values on the value axis, not slopes.
struct QXAnimationCurvePoint {
    float in = 0.0f;
    float time = 0.0f;
    float value = 0.0f;
    float out = 0.0f;
};

// Key-frame curve of one float over time, evaluated as a cubic Bezier on the value axis between
// neighbouring keys. A plain class: the attribute whose per-state map holds a curve owns it.
class QXAnimationCurve {
public:
    QXAnimationCurve() = default;
    virtual ~QXAnimationCurve() = default;

    // Reads "points" (pairs of "{time,value}", "{in,out}" texts, kept in data order) and "preset".
    virtual void initWithValue(const cocos2d::CCPlistValue& dict);
    void initWithDictionary(cocos2d::CCDictionary* dict) { initWithValue(cocos2d::CCPlistValue(dict)); }
    // A new autoreleased dictionary with "points" and "preset".
    virtual cocos2d::CCDictionary* getDictionary();

    // A new empty curve (cubic, preset 4); the caller owns it.
    static QXAnimationCurve* defaultCurve() { return new QXAnimationCurve(); }
    // A new curve rebuilt key by key, so its tangents are recomputed and its preset is 4.
    QXAnimationCurve* copy() const;

    // Sets the key at exactly this time, or inserts a new one in time order and recomputes the
    // tangents of every interior key.
    void addPoint(float value, float time);
    // Walks the keys without allocating: it runs per animated attribute per frame.
    float valueAt(float time) const;
    // The frame number at 30 frames per second of every key, in key order.
    std::vector<int> keyFrames() const;

    const std::vector<QXAnimationCurvePoint>& points() const { return m_points; }
    int interpolation() const { return m_interpolation; }
    void setInterpolation(int interpolation) { m_interpolation = interpolation; }
    int preset() const { return m_preset; }
    void setPreset(int preset) { m_preset = preset; }

private:
    int m_interpolation = 2;
    std::vector<QXAnimationCurvePoint> m_points;
    int m_preset = 4;
};
