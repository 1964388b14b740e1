// Attribute base, factory and the value kinds: what each writes and reads.
#include <cstdlib>
#include "model_test_util.h"
#include "model/attributes/QXPAttributeGradient.h"
#include "model/attributes/QXPAttributeGroup.h"

// Checks the attribute kinds mostly by round trip: a test sets values on an attribute and inspects
// what getDictionary writes, or parses dictionary XML, feeds it to initWithDictionary and inspects
// the getters. The fixture supplies one owner model per test, and its make helper turns a type
// code into an autoreleased attribute of the expected class. Defaults matter throughout, because
// they decide which keys are written and what an absent key leaves behind. Later tests cover
// clamping, random variation, copying and per-state animation curves.
USING_NS_CC;
using namespace qxtest;

namespace {

class AttributeTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        owner = new QXTestModel();
    }
    void TearDown() override
    {
        owner->release();
        ModelTest::TearDown();
    }
    template <class T>
    T* make(int type)
    {
        // The type must be a code the factory accepts, since the result is used before any null
        // check. The factory hands over a reference, and autorelease balances it so that tests
        // never release these objects. A code that does not match T comes back as null from the
        // cast.
        QXPAttribute* a = QXPAttribute::createAttribute(owner, type, 0);
        a->autorelease();
        return dynamic_cast<T*>(a);
    }
    static std::string text(CCDictionary* d, const char* key)
    {
        CCString* s = qxStringForKey(d, key);
        // The marker keeps a missing key distinct from a key holding an empty string, so one
        // string comparison covers both cases.
        return s ? s->m_sString : std::string("<absent>");
    }
    QXTestModel* owner = nullptr;
};

TEST_F(AttributeTest, FactoryMakesTheKindOfEachTypeCode)
{
    // Runs one step past each end of the valid range: -1 and 19 must yield null, as must the gaps
    // at 3 and 4.
    for (int code = -1; code <= 19; ++code) {
        QXPAttribute* a = QXPAttribute::createAttribute(owner, code, 1);
        bool none = code < 0 || code == 3 || code == 4 || code > 18;
        if (none) {
            EXPECT_EQ(a, nullptr) << code;
            continue;
        }
        ASSERT_NE(a, nullptr) << code;
        EXPECT_EQ(a->typeCode(), code);
        EXPECT_EQ(a->parameter(), 1);
        EXPECT_EQ(a->owner(), owner);
        EXPECT_TRUE(a->isVisible());
        EXPECT_TRUE(a->isSaveable());
        // These objects come straight from the factory instead of through make, so the reference
        // has to be given back here.
        a->release();
    }
    // A code the factory refuses must not leave a half-made entry behind: the add returns null and
    // the name stays unknown to the owner.
    EXPECT_EQ(owner->addAttribute("Nothing", 3), nullptr);
    EXPECT_EQ(owner->attributeNamed("Nothing"), nullptr);
}

TEST_F(AttributeTest, VisibleIsWrittenOnlyWhenHiddenAndSaveable)
{
    struct Case {
        bool visible;
        bool saveable;
        // The third case is the telling one: a hidden attribute that is not saveable writes no
        // "visible" key, so the saveable flag outranks the hidden one.
        const char* expected;
    } cases[] = {{true, true, "<absent>"}, {false, true, "0"}, {false, false, "<absent>"}};
    for (const Case& c : cases) {
        auto* a = make<QXPAttributeString>(kQXAttrString);
        a->setVisible(c.visible);
        a->setSaveable(c.saveable);
        EXPECT_EQ(text(a->getDictionary(), "visible"), c.expected);
        EXPECT_EQ(a->getConnectionsDictionary() != nullptr, c.saveable);
    }
}

TEST_F(AttributeTest, VisibleReadsAsBoolean)
{
    struct Case {
        const char* dictXml;
        // Among these texts only "0" and "false" hide the attribute. An empty string, the word
        // "no" and a value that is not a string all read as visible.
        bool visible;
    } cases[] = {
        {"<dict/>", true},
        {"<dict><key>visible</key><string></string></dict>", true},
        {"<dict><key>visible</key><string>0</string></dict>", false},
        {"<dict><key>visible</key><string>false</string></dict>", false},
        {"<dict><key>visible</key><string>no</string></dict>", true},
        {"<dict><key>visible</key><dict/></dict>", true},
    };
    for (const Case& c : cases) {
        auto* a = make<QXPAttributeFloat>(kQXAttrFloat);
        // Starting hidden proves that the read itself sets the flag; for the empty dictionary this
        // shows that an absent key makes the attribute visible again.
        a->hide();
        a->initWithDictionary(parse(c.dictXml));
        EXPECT_EQ(a->isVisible(), c.visible) << c.dictXml;
    }
    // The group kind does not take "visible" from its dictionary: it starts visible and the "0"
    // that hides a float leaves it so.
    auto* group = make<QXPAttributeGroup>(kQXAttrGroup);
    group->initWithDictionary(parse("<dict><key>visible</key><string>0</string></dict>"));
    EXPECT_TRUE(group->isVisible());
}

TEST_F(AttributeTest, CurveListsKeepOneCurvePerState)
{
    // Of the six entries below, two states survive. State 2 appears twice and the later curve
    // wins, so its value at time 0 is 9, not 1. State 3 has no animation, -1 is not a valid state
    // and the plain string is no dictionary, so all three are dropped. The entry without a state
    // counts as state 0.
    const std::string curve = dict({kv("points", array({str("{0,1}"), str("{1,1}")})), kv("preset", str("4"))});
    CCDictionary* d = parse(dict({kv("animations", array({
        dict({kv("state", str("2")), kv("animation", curve)}),
        dict({kv("state", str("2")), kv("animation", dict({kv("points", array({str("{0,9}"), str("{9,9}")}))}))}),
        dict({kv("state", str("3"))}),
        dict({kv("state", str("-1")), kv("animation", curve)}),
        dict({kv("animation", curve)}),
        str("not a dictionary"),
    }))}));
    QXCurveMap curves = QXPAttribute::curvesFromArray(qxArrayForKey(d, "animations"));
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves.count(0), 1u);
    EXPECT_FLOAT_EQ(curves[2]->valueAt(0), 9.0f);

    // Filled as 3 then 0 to show that the written list is ordered by state, not by insertion.
    QXCurveMap unordered;
    unordered[3].reset(QXAnimationCurve::defaultCurve());
    unordered[0].reset(QXAnimationCurve::defaultCurve());
    CCArray* list = QXPAttribute::curvesToArray(unordered);
    ASSERT_EQ(list->count(), 2u);
    EXPECT_EQ(qxDictionaryAt(list, 0)->valueForKey("state")->m_sString, "0");
    EXPECT_EQ(qxDictionaryAt(list, 1)->valueForKey("state")->m_sString, "3");
    // An empty map gives null instead of an empty array, so callers must be ready for null.
    EXPECT_EQ(QXPAttribute::curvesToArray(QXCurveMap()), nullptr);
}

TEST_F(AttributeTest, CopyKeepsNameAndLinkSide)
{
    auto* a = make<QXPAttributeFloat>(kQXAttrFloat);
    auto* b = make<QXPAttributeFloat>(kQXAttrFloat);
    a->setName("A");
    a->setLinkSide(1);
    b->setName("B");
    b->setParameter(1);
    b->setSaveable(false);
    b->hide();
    b->setValue(4.0f);
    // Parameter, saveable flag, visibility and value come from the source, while the name and link
    // side identify the receiver and stay.
    a->copyFrom(b);
    EXPECT_EQ(a->name(), "A");
    EXPECT_EQ(a->linkSide(), 1);
    EXPECT_EQ(a->parameter(), 1);
    EXPECT_FALSE(a->isSaveable());
    EXPECT_FALSE(a->isVisible());
    EXPECT_FLOAT_EQ(a->value(), 4.0f);
}

// Groups of per-node or cross-class copies can hold different children.
TEST_F(AttributeTest, GroupCopiesChildByChildOverTheShorterList)
{
    auto* longer = make<QXPAttributeGroup>(kQXAttrGroup);
    auto* shorter = make<QXPAttributeGroup>(kQXAttrGroup);
    auto* speed = make<QXPAttributeFloat>(kQXAttrFloat);
    auto* label = make<QXPAttributeString>(kQXAttrString);
    auto* flag = make<QXPAttributeBoolean>(kQXAttrBoolean);
    longer->addChild(speed);
    longer->addChild(label);
    shorter->addChild(flag);
    speed->setValue(3.0f);
    label->setValue("kept");
    flag->setValue(true);

    longer->copyFrom(shorter); // child 0 differs in kind: nothing copied, child 1 has no partner
    EXPECT_FLOAT_EQ(speed->value(), 3.0f);
    EXPECT_EQ(speed->typeCode(), kQXAttrFloat);
    EXPECT_EQ(label->value(), "kept");

    auto* twin = make<QXPAttributeGroup>(kQXAttrGroup);
    auto* twinSpeed = make<QXPAttributeFloat>(kQXAttrFloat);
    twin->addChild(twinSpeed);
    // Here the source is the longer group: child 0 matches in kind and passes on 3, and the
    // source's second child is ignored because the receiver has none.
    twin->copyFrom(longer);
    EXPECT_FLOAT_EQ(twinSpeed->value(), 3.0f);
}

TEST_F(AttributeTest, MergeDictionary)
{
    CCDictionary* target = parse(dict({kv("a", str("1")), kv("b", str("2"))}));
    CCDictionary* source = parse(dict({kv("b", str("3")), kv("c", str("4"))}));
    // Merging changes the target in place and returns it. On a shared key the source wins, so a=1,
    // b=2 merged with b=3, c=4 gives a=1, b=3, c=4.
    EXPECT_EQ(QXPAttribute::mergeDictionary(target, source), target);
    EXPECT_EQ(target->valueForKey("b")->m_sString, "3");
    EXPECT_EQ(target->valueForKey("c")->m_sString, "4");
    // Null also means there was nothing to merge, so a null result does not imply that the target
    // was lost.
    EXPECT_EQ(QXPAttribute::mergeDictionary(target, CCDictionary::create()), nullptr);
    EXPECT_EQ(QXPAttribute::mergeDictionary(nullptr, source), nullptr);
}

TEST_F(AttributeTest, FloatWritesOnlyWhatDiffersFromItsDefaults)
{
    auto* f = make<QXPAttributeFloat>(kQXAttrFloat);
    f->setDefaultValue(1.0f);
    f->setValue(1.0f);
    EXPECT_EQ(f->getDictionary()->count(), 0u);
    f->setValue(1.5f);
    f->setDefaultVariableValue(0.25f);
    f->setUseDefault(false);
    f->setEmpty(true);
    f->setUseDefaultVariation(false);
    // The arguments are value, time and state: a single key of 3 at time 0 for state 1.
    f->addCurveKey(3.0f, 0.0f, 1);
    CCDictionary* d = f->getDictionary();
    EXPECT_EQ(text(d, "value"), "1.500000");
    EXPECT_EQ(text(d, "variableValue"), "<absent>"); // the default variation moved with it
    EXPECT_EQ(text(d, "useDefault"), "0");
    EXPECT_EQ(text(d, "isEmpty"), "1");
    EXPECT_EQ(text(d, "useDefaultVarible"), "0");
    EXPECT_NE(qxArrayForKey(d, "animations"), nullptr);

    auto* g = make<QXPAttributeFloat>(kQXAttrFloat);
    g->initWithDictionary(d);
    EXPECT_FLOAT_EQ(g->value(), 1.5f);
    EXPECT_TRUE(g->isEmpty());
    EXPECT_FALSE(g->useDefault());
    EXPECT_FALSE(g->useDefaultVariation());
    // Time 5 lies past the only key, so the curve holds its value of 3. State 2 has no curve and
    // yields 0, not the plain value 1.5.
    EXPECT_FLOAT_EQ(g->valueAtTime(5.0f, 1), 3.0f);
    EXPECT_FLOAT_EQ(g->valueAtTime(5.0f, 2), 0.0f);
}

TEST_F(AttributeTest, FloatBoundsClampSettersButNotData)
{
    auto* f = make<QXPAttributeFloat>(kQXAttrFloat);
    f->setMin(128.0f);
    f->setMax(4096.0f);
    // Reading stores 5000 as it stands although the maximum is 4096; only the setters clamp, so
    // the same number passed to setValue becomes 4096.
    f->initWithDictionary(parse(dict({kv("value", str("5000"))})));
    EXPECT_FLOAT_EQ(f->value(), 5000.0f);
    f->setValue(5000.0f);
    EXPECT_FLOAT_EQ(f->value(), 4096.0f);
    f->setIntValue(50);
    EXPECT_FLOAT_EQ(f->value(), 128.0f);
    // Empty text keeps the value; an absent isEmpty clears the flag.
    f->setEmpty(true);
    f->initWithDictionary(parse(dict({kv("value", str(""))})));
    EXPECT_FLOAT_EQ(f->value(), 128.0f);
    EXPECT_FALSE(f->isEmpty());
}

TEST_F(AttributeTest, FloatIntValueTruncatesAndClamps)
{
    struct Case {
        const char* text;
        // Fractions are cut toward zero, so -2.7 gives -2 and not -3. Numbers beyond the int range
        // stop at its ends, and NaN becomes 0. The minimum is spelled as a subtraction because
        // 2147483648 does not fit an int literal.
        int expected;
    } cases[] = {{"-2.7", -2}, {"2.7", 2}, {"1e30", 2147483647}, {"-1e30", -2147483647 - 1}, {"nan", 0}};
    for (const Case& c : cases) {
        auto* f = make<QXPAttributeFloat>(kQXAttrFloat);
        f->initWithDictionary(parse(dict({kv("value", str(c.text))})));
        EXPECT_EQ(f->intValue(), c.expected) << c.text;
    }
}

TEST_F(AttributeTest, RandomValueStaysWithinTheVariation)
{
    auto* f = make<QXPAttributeFloat>(kQXAttrFloat);
    f->setValue(10.0f);
    EXPECT_FLOAT_EQ(f->randomValue(), 10.0f);
    // Setting the default variation also moves the current one, so draws now span 10 ± 2, that is
    // 8 to 12. Before this the variation was zero and the value came back exact.
    f->setDefaultVariableValue(2.0f);
    auto* p = make<QXPAttributePoint>(kQXAttrPoint);
    p->setValue(ccp(10, -10));
    p->setVariableValue(ccp(2, 1));
    std::srand(7);
    // Both start outside the possible range on the far side, so the first draw replaces them.
    float lo = 100.0f;
    float hi = -100.0f;
    // With this many even draws, missing the outer 0.5 of a range 4 wide is practically
    // impossible, so the two spread checks after the loop do not fail by chance.
    for (int i = 0; i < 5000; ++i) {
        float v = f->randomValue();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        CCPoint q = p->randomValue();
        ASSERT_GE(q.x, 8.0f);
        ASSERT_LE(q.x, 12.0f);
        ASSERT_GE(q.y, -11.0f);
        ASSERT_LE(q.y, -9.0f);
    }
    EXPECT_GE(lo, 8.0f);
    EXPECT_LE(hi, 12.0f);
    EXPECT_LT(lo, 8.5f); // the whole range is used, not a sliver of it
    EXPECT_GT(hi, 11.5f);
}

TEST_F(AttributeTest, PointWritesItsValueAlways)
{
    auto* p = make<QXPAttributePoint>(kQXAttrPoint);
    CCDictionary* d = p->getDictionary();
    EXPECT_EQ(text(d, "value"), "{0.000,0.000}");
    EXPECT_EQ(text(d, "variableValue"), "<absent>");
    // One non-zero component is enough for the pair to be written, zero half included.
    p->setVariableValue(ccp(0, 1));
    EXPECT_EQ(text(p->getDictionary(), "variableValue"), "{0.000,1.000}");

    p->setValue(ccp(3, 4));
    p->setVariableValue(ccp(1, 0));
    EXPECT_EQ(p->variableValue(), ccp(1, 0));

    p->initWithDictionary(parse(dict({kv("isXEmpty", str("1")),
                                      kv("animationsX", array({dict({kv("state", str("1")),
                                          kv("animation", dict({kv("points", array({str("{0,5}"), str("{5,5}")}))}))})}))})));
    EXPECT_TRUE(p->isXEmpty());
    EXPECT_FALSE(p->isYEmpty());
    EXPECT_EQ(p->value(), ccp(3, 4)); // absent value keeps the current one
    // X follows its curve to 5. Y has no curve for this state and gives 0, not the 4 held in the
    // plain value.
    EXPECT_EQ(p->valueAtTime(0.5f, 1), ccp(5, 0));
    EXPECT_TRUE(p->curvesForState(1).empty()); // only X has a curve
}

TEST_F(AttributeTest, BooleanKeyStringEnumColorReadRules)
{
    auto* b = make<QXPAttributeBoolean>(kQXAttrBoolean);
    b->setDefaultValue(true);
    EXPECT_EQ(b->getDictionary()->count(), 0u);
    // The default is now true, so false is the value that differs and must be written.
    b->setValue(false);
    EXPECT_EQ(text(b->getDictionary(), "value"), "0");

    auto* k = make<QXPAttributeKey>(kQXAttrKey);
    EXPECT_EQ(k->value(), -1);
    EXPECT_EQ(text(k->getDictionary(), "value"), "-1");
    // The key kind starts at -1, yet reading a dictionary without "value" sets 0, so an absent key
    // does not restore the initial state.
    k->initWithDictionary(parse(dict({kv("visible", str("1"))})));
    EXPECT_EQ(k->value(), 0);

    auto* s = make<QXPAttributeString>(kQXAttrString);
    s->setDefaultValue("abc");
    // Unlike the float kind, a string is written even when it equals its default. Reading without
    // the key then clears it to empty and does not fall back to "abc".
    EXPECT_EQ(text(s->getDictionary(), "value"), "abc");
    s->initWithDictionary(parse("<dict/>"));
    EXPECT_EQ(s->value(), "");

    auto* e = make<QXPAttributeEnum>(kQXAttrEnum);
    e->addItem("First", "kFirst");
    e->addItem("Second", "kSecond");
    // The first item added becomes the selection and the second leaves it alone. Later values are
    // not checked against the item list.
    EXPECT_EQ(e->value(), "kFirst");
    e->setValue("kNeverAdded");
    EXPECT_EQ(e->value(), "kNeverAdded");
    EXPECT_EQ(text(e->getDictionary(), "selectedStringValue"), "kNeverAdded");
    e->initWithDictionary(parse("<dict/>"));
    EXPECT_EQ(e->value(), "");

    auto* c = make<QXPAttributeColor>(kQXAttrColor);
    EXPECT_EQ(text(c->getDictionary(), "a"), "1.000000");
    // A missing component reads as 0, and that includes alpha, which was 1 before the read.
    c->initWithDictionary(parse(dict({kv("r", str("255"))})));
    EXPECT_FLOAT_EQ(c->color().r, 255.0f);
    EXPECT_FLOAT_EQ(c->color().g, 0.0f);
    EXPECT_FLOAT_EQ(c->color().a, 0.0f);
}

TEST_F(AttributeTest, GradientStopsMergeByPosition)
{
    auto* g = make<QXPAttributeGradient>(kQXAttrGradient);
    EXPECT_EQ(text(g->getDictionary(), "gradients"), "<absent>");
    g->setStop(0.0f, QXColor{1, 2, 3, 4});
    g->setStop(1.0f, QXColor{5, 6, 7, 8});
    // Stops are keyed by position and reading merges into those present. The stop at 1 is replaced
    // as a whole, so its g drops from 6 to 0, while the stop at 0 is untouched and the plain
    // string is skipped.
    g->initWithDictionary(parse(dict({kv("gradients", array({dict({kv("pos", str("1")), kv("r", str("9"))}), str("x")}))})));
    ASSERT_EQ(g->stops().size(), 2u);
    EXPECT_FLOAT_EQ(g->stops().at(0.0f).r, 1.0f);
    EXPECT_FLOAT_EQ(g->stops().at(1.0f).r, 9.0f);
    EXPECT_FLOAT_EQ(g->stops().at(1.0f).g, 0.0f);
    auto* copy = make<QXPAttributeGradient>(kQXAttrGradient);
    copy->copyFrom(g);
    EXPECT_EQ(copy->stops().size(), 2u);
    EXPECT_EQ(qxArrayForKey(copy->getDictionary(), "gradients")->count(), 2u);
}

TEST_F(AttributeTest, CopiesTakeValuesButNotDefaults)
{
    auto* a = make<QXPAttributeFloat>(kQXAttrFloat);
    auto* b = make<QXPAttributeFloat>(kQXAttrFloat);
    a->setDefaultValue(1.0f);
    // Setting the default also moves the value, which is why the copy below delivers 7 without a
    // setValue call. The receiver's own default and bounds stay as they were.
    b->setDefaultValue(7.0f);
    b->setMin(5.0f);
    b->addCurveKey(1.0f, 0.0f, 0);
    // This state 3 curve must vanish in the copy: the source's curves replace the receiver's set
    // instead of joining it.
    a->addCurveKey(2.0f, 0.0f, 3);
    a->copyFrom(b);
    EXPECT_FLOAT_EQ(a->value(), 7.0f);
    EXPECT_FLOAT_EQ(a->defaultValue(), 1.0f);
    EXPECT_FLOAT_EQ(a->minValue(), -FLT_MAX);
    EXPECT_EQ(a->curves().size(), 1u);
    EXPECT_EQ(a->curves().count(0), 1u);
    // Different pointers show that curves are cloned, so later edits to one attribute's curve
    // cannot reach the other.
    EXPECT_NE(a->curves().at(0).get(), b->curves().at(0).get());

    // A source without curves leaves the receiver's curves alone.
    auto* c = make<QXPAttributeFloat>(kQXAttrFloat);
    a->copyFrom(c);
    EXPECT_EQ(a->curves().size(), 1u);
}

TEST_F(AttributeTest, CurveStateListsAndKeyFrames)
{
    auto* f = make<QXPAttributeFloat>(kQXAttrFloat);
    f->addCurveKey(0.0f, 0.05f, 2);
    f->addCurveKey(1.0f, 0.5f, 2);
    // Key times come back as frame numbers at 30 per second: 0.5 gives 15, and 0.05 gives 1.5,
    // which becomes 2 and is not cut to 1.
    EXPECT_EQ(f->curvePointsForState(2), (std::vector<int>{2, 15}));
    EXPECT_TRUE(f->curvePointsForState(1).empty());
    QXCurveList two;
    two.emplace_back(QXAnimationCurve::defaultCurve());
    two.emplace_back(QXAnimationCurve::defaultCurve());
    // The raw pointer is taken before the list is moved away, so the test can tell that the float
    // keeps the first curve object itself, not a copy, and drops the second.
    QXAnimationCurve* first = two[0].get();
    f->setCurvesForState(std::move(two), 4);
    ASSERT_EQ(f->curvesForState(4).size(), 1u);
    EXPECT_EQ(f->curvesForState(4)[0], first);

    auto* b = make<QXPAttributeBoolean>(kQXAttrBoolean);
    QXCurveList one;
    one.emplace_back(QXAnimationCurve::defaultCurve());
    b->setCurvesForState(std::move(one), 0); // the Boolean kind discards the list
    EXPECT_TRUE(b->curvesForState(0).empty());
}

} // namespace
