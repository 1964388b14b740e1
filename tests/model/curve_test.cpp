// Key-frame curves: evaluation, the tangent rule of added keys, copies and the dictionary.
#include "model_test_util.h"

USING_NS_CC;
using namespace qxtest;

namespace {

QXAnimationCurve keys(std::initializer_list<std::pair<float, float>> timeValues)
{
    QXAnimationCurve c;
    for (const auto& tv : timeValues) {
        c.addPoint(tv.second, tv.first);
    }
    return c;
}

TEST(AnimationCurve, EvaluatesBetweenAndOutsideItsKeys)
{
    QXAnimationCurve empty;
    EXPECT_FLOAT_EQ(empty.valueAt(3.0f), 0.0f);
    QXAnimationCurve single = keys({{2.0f, 7.0f}});
    EXPECT_FLOAT_EQ(single.valueAt(-5.0f), 7.0f);
    EXPECT_FLOAT_EQ(single.valueAt(9.0f), 7.0f);

    QXAnimationCurve c = keys({{0.0f, 0.0f}, {1.0f, 10.0f}});
    struct Case {
        float time;
        float value;
    } cases[] = {{0.5f, 5.0f}, {-1.0f, 0.0f}, {3.0f, 10.0f}, {0.0f, 0.0f}, {1.0f, 10.0f}};
    for (const Case& k : cases) {
        EXPECT_FLOAT_EQ(c.valueAt(k.time), k.value) << k.time;
    }
    c.setInterpolation(1);
    EXPECT_FLOAT_EQ(c.valueAt(0.25f), 2.5f);
    c.setInterpolation(7);
    EXPECT_FLOAT_EQ(c.valueAt(0.25f), 0.0f);
}

TEST(AnimationCurve, AddingKeysRecomputesInteriorTangents)
{
    QXAnimationCurve c = keys({{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 0.0f}});
    ASSERT_EQ(c.points().size(), 3u);
    EXPECT_FLOAT_EQ(c.points()[1].in, 10.0f);
    EXPECT_FLOAT_EQ(c.points()[1].out, 10.0f);
    c.addPoint(20.0f, 3.0f);
    EXPECT_FLOAT_EQ(c.points()[2].in, -2.5f);
    EXPECT_FLOAT_EQ(c.points()[2].out, 2.5f);
    // The ends keep in = out = their value.
    EXPECT_FLOAT_EQ(c.points()[3].in, 20.0f);
    EXPECT_FLOAT_EQ(c.points()[0].out, 0.0f);

    QXAnimationCurvePoint third = c.points()[2];
    c.addPoint(4.0f, 1.0f); // same time: only that key changes
    EXPECT_FLOAT_EQ(c.points()[1].value, 4.0f);
    EXPECT_FLOAT_EQ(c.points()[1].in, 4.0f);
    EXPECT_FLOAT_EQ(c.points()[1].out, 4.0f);
    EXPECT_FLOAT_EQ(c.points()[2].in, third.in);

    QXAnimationCurve reversed = keys({{2.0f, 2.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}});
    EXPECT_FLOAT_EQ(reversed.points()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(reversed.points()[2].time, 2.0f);
}

TEST(AnimationCurve, DictionaryRoundTripAndOddPointLists)
{
    QXAnimationCurve c;
    c.initWithDictionary(parse(dict({kv("points", array({str("{0,1}"), str("{2,3}"), str("{1,5}")})),
                                     kv("preset", str("3"))})));
    ASSERT_EQ(c.points().size(), 1u);
    EXPECT_FLOAT_EQ(c.points()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(c.points()[0].value, 1.0f);
    EXPECT_FLOAT_EQ(c.points()[0].in, 2.0f);
    EXPECT_FLOAT_EQ(c.points()[0].out, 3.0f);
    EXPECT_EQ(c.preset(), 3);

    std::unique_ptr<QXAnimationCurve> copy(c.copy());
    EXPECT_EQ(copy->preset(), 4);
    EXPECT_FLOAT_EQ(copy->points()[0].in, 1.0f); // tangents recomputed, not copied

    CCDictionary* d = c.getDictionary();
    CCArray* points = qxArrayForKey(d, "points");
    ASSERT_EQ(points->count(), 2u);
    EXPECT_EQ(qxStringAt(points, 0)->m_sString, "{0.000,1.000}");
    EXPECT_EQ(qxStringAt(points, 1)->m_sString, "{2.000,3.000}");
    EXPECT_EQ(d->valueForKey("preset")->m_sString, "3");

    QXAnimationCurve none;
    none.initWithDictionary(parse("<dict/>"));
    EXPECT_EQ(none.preset(), 0);
    EXPECT_EQ(qxArrayForKey(none.getDictionary(), "points")->count(), 0u);
}

TEST(AnimationCurve, KeyFramesRoundAtThirtyPerSecond)
{
    QXAnimationCurve c = keys({{0.05f, 0.0f}, {0.5f, 0.0f}, {-0.05f, 0.0f}});
    EXPECT_EQ(c.keyFrames(), (std::vector<int>{-2, 2, 15}));
    QXAnimationCurve huge;
    huge.initWithDictionary(parse(dict({kv("points", array({str("{1e30,0}"), str("{0,0}")}))})));
    EXPECT_EQ(huge.keyFrames(), (std::vector<int>{2147483647}));
}

} // namespace
