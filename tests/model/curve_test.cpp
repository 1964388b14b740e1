// Key-frame curves: evaluation, the tangent rule of added keys, copies and the dictionary.
#include "model_test_util.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

// Builds curves from time and value pairs or from parsed dictionaries and checks what they
// evaluate to, which tangents their keys carry and what a copy or an export holds. The
// hand-written cases pin single numbers, while the random test compares copy() with a curve built
// by calling addPoint for each key. Adding a key fits it in by time and may rework the tangents
// around it, so the order of the calls can matter to the result.
USING_NS_CC;
using namespace qxtest;

namespace {

QXAnimationCurve keys(std::initializer_list<std::pair<float, float>> timeValues)
{
    QXAnimationCurve c;
    for (const auto& tv : timeValues) {
        // The pairs read time first but addPoint takes the value first, so {1, 10} becomes
        // addPoint(10, 1).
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
    // Times outside the keys take the value of the nearest end: -1 gives 0 and 3 gives 10.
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
    // The middle key has neighbours of equal value, so both its tangents equal its own value, 10.
    QXAnimationCurve c = keys({{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 0.0f}});
    ASSERT_EQ(c.points().size(), 3u);
    EXPECT_FLOAT_EQ(c.points()[1].in, 10.0f);
    EXPECT_FLOAT_EQ(c.points()[1].out, 10.0f);
    // Key 2 is now an interior key of value 0 between 10 and 20. A quarter of that difference is
    // 2.5, which gives in = 0 - 2.5 and out = 0 + 2.5.
    c.addPoint(20.0f, 3.0f);
    EXPECT_FLOAT_EQ(c.points()[2].in, -2.5f);
    EXPECT_FLOAT_EQ(c.points()[2].out, 2.5f);
    // The ends keep in = out = their value.
    EXPECT_FLOAT_EQ(c.points()[3].in, 20.0f);
    EXPECT_FLOAT_EQ(c.points()[0].out, 0.0f);

    // Kept by value for the comparison after the next call. Reworking this key from neighbours 4
    // and 20 would give in = -4, so an unchanged -2.5 shows that replacing a key leaves the next
    // one alone.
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
    // Two strings make one key: time and value, then in and out. The third string has no partner
    // and is dropped.
    c.initWithDictionary(parse(dict({kv("points", array({str("{0,1}"), str("{2,3}"), str("{1,5}")})),
                                     kv("preset", str("3"))})));
    ASSERT_EQ(c.points().size(), 1u);
    EXPECT_FLOAT_EQ(c.points()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(c.points()[0].value, 1.0f);
    EXPECT_FLOAT_EQ(c.points()[0].in, 2.0f);
    EXPECT_FLOAT_EQ(c.points()[0].out, 3.0f);
    EXPECT_EQ(c.preset(), 3);

    // The caller owns the curve that copy() returns. Its preset reads 4 although the source holds
    // 3, so the preset is not carried over either.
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

// The copy is what adding each key in turn through addPoint builds, bit for bit, over random key
// lists with repeated times, both zeros and infinities in any order (read from the data), and
// with NaN times (which only addPoint can make).
TEST(AnimationCurve, CopyMatchesAddingEveryKeyInTurn)
{
    // The fixed seed makes each run draw the same lists.
    std::mt19937 random(7);
    const float specials[] = {0.0f, -0.0f, NAN, INFINITY, -INFINITY, 1.0f, 2.0f, 0.5f};
    int nanKeys = 0;
    for (int round = 0; round < 400; ++round) {
        const int count = static_cast<int>(random() % 12);
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) {
            float t = random() % 3 == 0 ? specials[random() % 8] : static_cast<float>(random() % 7) / 2.0f;
            float v = static_cast<float>(static_cast<int>(random() % 21) - 10) / 4.0f;
            char timeValue[64];
            // Nine significant digits are enough to bring a finite float back exactly from its
            // text.
            snprintf(timeValue, sizeof timeValue, "{%.9g,%.9g}", t, v);
            texts.push_back(str(timeValue));
            // The drawn values lie between -2.5 and 2.5, so a tangent of 9 in the copy would stand
            // out as taken from the source.
            texts.push_back(str("{9,9}"));
        }
        QXAnimationCurve source;
        if (round % 2 == 0) {
            source.initWithDictionary(parse(dict({kv("points", array(texts))})));
        } else {
            for (int i = 0; i < count; ++i)
                source.addPoint(static_cast<float>(random() % 5), i % 3 == 0 ? specials[random() % 8]
                                                                             : static_cast<float>(random() % 4));
        }
        QXAnimationCurve expected;
        for (const QXAnimationCurvePoint& p : source.points()) {
            nanKeys += std::isnan(p.time);
            expected.addPoint(p.value, p.time);
        }
        std::unique_ptr<QXAnimationCurve> copy(source.copy());
        ASSERT_EQ(copy->points().size(), expected.points().size()) << round;
        for (size_t i = 0; i < expected.points().size(); ++i) {
            const QXAnimationCurvePoint& a = copy->points()[i];
            const QXAnimationCurvePoint& b = expected.points()[i];
            // Comparing bytes tells -0 from 0 and accepts a NaN with the same bits, and == would
            // do neither.
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0)
                << "round " << round << " key " << i << ": " << a.time << " " << a.value << " " << a.in << " "
                << a.out << " / " << b.time << " " << b.value << " " << b.in << " " << b.out;
        }
        EXPECT_EQ(copy->preset(), expected.preset());
        EXPECT_EQ(copy->interpolation(), expected.interpolation());
    }
    EXPECT_GT(nanKeys, 0);
}

TEST(AnimationCurve, KeyFramesRoundAtThirtyPerSecond)
{
    // 0.05 s is frame 1.5 and rounds away from zero to 2, -0.05 s gives -2 and 0.5 s gives 15. The
    // frames come out in time order.
    QXAnimationCurve c = keys({{0.05f, 0.0f}, {0.5f, 0.0f}, {-0.05f, 0.0f}});
    EXPECT_EQ(c.keyFrames(), (std::vector<int>{-2, 2, 15}));
    QXAnimationCurve huge;
    // The second string is the tangent pair, so there is one key. Its frame, 3e31, lies beyond int
    // and is held at the largest int.
    huge.initWithDictionary(parse(dict({kv("points", array({str("{1e30,0}"), str("{0,0}")}))})));
    EXPECT_EQ(huge.keyFrames(), (std::vector<int>{2147483647}));
}

} // namespace
