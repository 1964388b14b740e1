/*
 * Checks the rules that the engine's base objects follow: how strings convert to numbers and
 * geometry, who keeps an object alive, how arrays and dictionaries order their contents, what the
 * plist reader accepts and where log lines are cut. Expected results are exact, so a change in how
 * odd input is read fails here. Objects from the create calls are never released by hand; the
 * tests that use them drain the shared autorelease pool instead, once the last pointer has been
 * read. The log test replaces a global sink and has to clear it again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>
#include <vector>

#include "cocos2d.h"

USING_NS_CC;

namespace {

// Tracks its own destruction so ownership rules can be checked.
class Probe : public CCObject {
public:
    // The counter belongs to the test and has to outlive the object, because the destructor writes
    // through this pointer.
    explicit Probe(int* deaths) : m_deaths(deaths) {}
    ~Probe() override { ++*m_deaths; }

private:
    int* m_deaths;
};

// Returns the string by value, so it lives only to the end of the calling expression and never
// touches the autorelease pool.
CCString text(const char* s) { return CCString(s); }

TEST(CCStringConversions, IntegersFollowTheLeadingDigits)
{
    // The two results are listed apart because they clamp differently. "4294967295" stops at
    // INT_MAX as an int but fits unsigned, while "-99999999999" is clamped to INT_MIN first and
    // then reinterpreted, giving 2147483648.
    struct Case { const char* in; int i; unsigned int u; };
    const std::vector<Case> cases = {
        {"", 0, 0}, {"None", 0, 0}, {"-1", -1, UINT_MAX}, {"  42abc", 42, 42}, {"+7", 7, 7},
        {"4294967295", INT_MAX, 4294967295u}, {"99999999999999", INT_MAX, UINT_MAX},
        {"-99999999999", INT_MIN, static_cast<unsigned int>(INT_MIN)}, {"3.9", 3, 3},
    };
    for (const Case& c : cases) {
        // Adds the input text to a failure message, which would otherwise show only the two
        // numbers.
        SCOPED_TRACE(c.in);
        EXPECT_EQ(text(c.in).intValue(), c.i);
        EXPECT_EQ(text(c.in).uintValue(), c.u);
    }
}

TEST(CCStringConversions, FloatsAreFiniteAndLocaleFree)
{
    // Text that would read as infinity or NaN gives 0, and so does an overflow such as "1e400".
    // Trailing junk is dropped, so "0.5xyz" still reads as 0.5.
    struct Case { const char* in; float f; };
    const std::vector<Case> cases = {
        {"", 0.0f}, {"abc", 0.0f}, {"1.500000", 1.5f}, {" -2.25", -2.25f}, {"1e3", 1000.0f},
        {"inf", 0.0f}, {"nan", 0.0f}, {"1e400", 0.0f}, {"0.5xyz", 0.5f},
    };
    // A comma-decimal locale must not change how data text reads.
    const char* old = setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // If the German locale is not installed, setlocale returns null and changes nothing, so the
    // loop then runs in the current locale and the comma case goes untested.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(text(c.in).floatValue(), c.f);
    }
    // The locale is global to the process, so a successful switch has to be undone before other
    // tests parse or print numbers.
    if (old) setlocale(LC_NUMERIC, "C");
}

TEST(CCStringConversions, BooleansAreFalseOnlyForEmptyZeroAndFalse)
{
    // The match is exact and case-sensitive, so "FALSE" and "no" both count as true.
    EXPECT_FALSE(text("").boolValue());
    EXPECT_FALSE(text("0").boolValue());
    EXPECT_FALSE(text("false").boolValue());
    EXPECT_TRUE(text("1").boolValue());
    EXPECT_TRUE(text("no").boolValue());
    EXPECT_TRUE(text("FALSE").boolValue());
}

TEST(CCStringConversions, GeometryTextsParseOrGiveZero)
{
    // Spaces around braces and numbers are allowed, but a missing brace or a wrong count of
    // numbers zeroes the whole value; the parts that did parse are not kept.
    EXPECT_EQ(text("{1.500,-2.000}").pointValue(), CCPoint(1.5f, -2.0f));
    EXPECT_EQ(text(" { 3 , 4 } ").pointValue(), CCPoint(3, 4));
    EXPECT_EQ(text("{3,4").pointValue(), CCPointZero);
    EXPECT_EQ(text("3,4").pointValue(), CCPointZero);
    EXPECT_EQ(text("{3,4,5}").pointValue(), CCPointZero);
    EXPECT_EQ(text("{10,20}").sizeValue(), CCSize(10, 20));
    EXPECT_EQ(text("{{1,2},{3,4}}").rectValue(), CCRect(1, 2, 3, 4));
    EXPECT_EQ(text("{{1,2},{3,-4}}").rectValue(), CCRect(1, 2, 3, -4));
    EXPECT_EQ(text("{{1,2},{3}}").rectValue(), CCRectZero);
    EXPECT_EQ(text("").rectValue(), CCRectZero);
}

TEST(CCStringFormat, HasNoLengthLimit)
{
    // The result is 5008 characters long: 5000 from the string and 8 from "-7-0.500". A fixed
    // buffer shorter than that would fail the comparison.
    std::string big(5000, 'x');
    CCString* s = CCString::createWithFormat("%s-%d-%.3f", big.c_str(), 7, 0.5);
    EXPECT_EQ(s->m_sString, big + "-7-0.500");
    CCPoolManager::sharedPoolManager()->finalize();
}

TEST(Ownership, AutoreleasePoolAndContainersRetain)
{
    int deaths = 0;
    // Count for this object: 1 from new, 2 in the array, 1 after release, 2 in the dictionary, 1
    // after removal from the array, and 0 when its key is given another value.
    Probe* a = new Probe(&deaths);
    EXPECT_EQ(a->retainCount(), 1u);
    CCArray* array = new CCArray();
    array->addObject(a);
    a->release();
    EXPECT_EQ(deaths, 0);

    CCDictionary* dict = new CCDictionary();
    dict->setObject(a, "k");
    array->removeObject(a);
    EXPECT_EQ(deaths, 0);
    dict->setObject(CCString::create("x"), "k"); // replacing releases the old value
    EXPECT_EQ(deaths, 1);

    Probe* b = new Probe(&deaths);
    // The pool takes over the reference from new, so the array must retain the object before the
    // pool is drained, or it would die there.
    b->autorelease();
    array->addObject(b);
    CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_EQ(deaths, 1);
    // Frees the array, which held the last reference to the second object.
    array->release();
    EXPECT_EQ(deaths, 2);
    dict->release();
}

TEST(CCArrayOps, InsertRemoveAndIndex)
{
    CCArray* array = CCArray::create();
    CCString* s[3] = {CCString::create("a"), CCString::create("b"), CCString::create("c")};
    array->addObject(s[0]);
    // Order so far is b, a; the next insert makes it b, a, c.
    array->insertObject(s[1], 0);
    array->insertObject(s[2], 99); // out of range appends
    array->addObject(nullptr);     // ignored
    ASSERT_EQ(array->count(), 3u);
    EXPECT_EQ(array->objectAtIndex(0), s[1]);
    EXPECT_EQ(array->lastObject(), s[2]);
    EXPECT_EQ(array->indexOfObject(s[0]), 1u);
    EXPECT_EQ(array->objectAtIndex(3), nullptr);
    // Now b, a, c, b. Removing the first b leaves a, c, b, which puts the remaining one at index
    // 2.
    array->addObject(s[1]);
    array->removeObject(s[1]); // first occurrence only
    EXPECT_EQ(array->indexOfObject(s[1]), 2u);
    array->removeAllObjects();
    EXPECT_EQ(array->indexOfObject(s[1]), CC_INVALID_INDEX);
    CCPoolManager::sharedPoolManager()->finalize();
}

TEST(CCDictionaryOps, KeepsInsertionOrderAndNeverReturnsNullText)
{
    CCDictionary* d = CCDictionary::create();
    d->setObject(CCString::create("1"), "z");
    d->setObject(CCArray::create(), "a");
    d->setObject(CCString::create("2"), "m");
    d->setObject(CCString::create("3"), "z"); // keeps its place
    CCArray* keys = d->allKeys();
    ASSERT_EQ(keys->count(), 3u);
    EXPECT_EQ(static_cast<CCString*>(keys->objectAtIndex(0))->m_sString, "z");
    EXPECT_EQ(static_cast<CCString*>(keys->objectAtIndex(1))->m_sString, "a");
    EXPECT_EQ(d->valueForKey("z")->m_sString, "3");
    EXPECT_EQ(d->valueForKey("a")->m_sString, "");       // not text
    EXPECT_EQ(d->valueForKey("absent")->m_sString, "");  // absent
    // Taking out a middle entry must not disturb the lookup of the keys after it.
    d->removeObjectForKey("a");
    EXPECT_EQ(d->valueForKey("m")->m_sString, "2");
    EXPECT_EQ(CCDictionary::create()->allKeys()->count(), 0u);
    CCPoolManager::sharedPoolManager()->finalize();
}

// Gives null when the text is rejected. Callers do not release the result.
CCDictionary* parse(const std::string& xml)
{
    return CCDictionary::createWithContentsOfData(xml.data(), xml.size(), "test");
}

TEST(PlistReader, ReadsEveryValueKind)
{
    CCDictionary* d = parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>s</key><string>a &amp; b</string>
  <key>i</key><integer>12</integer>
  <key>r</key><real>1.5</real>
  <key>t</key><true/>
  <key>f</key><false/>
  <key>lost</key>
  <key>arr</key><array><string>x</string><dict><key>k</key><string>v</string></dict><weird/></array>
  <key>s</key><string>second</string>
</dict></plist>)");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->valueForKey("s")->m_sString, "second");
    EXPECT_EQ(d->valueForKey("i")->intValue(), 12);
    EXPECT_EQ(d->valueForKey("r")->floatValue(), 1.5f);
    EXPECT_EQ(d->valueForKey("t")->m_sString, "1");
    EXPECT_EQ(d->valueForKey("f")->m_sString, "0");
    // A key followed directly by another key has no value and is dropped, without shifting the
    // pairs after it.
    EXPECT_EQ(d->objectForKey("lost"), nullptr);
    CCArray* arr = dynamic_cast<CCArray*>(d->objectForKey("arr"));
    ASSERT_NE(arr, nullptr);
    // Two, not three: the unknown element is skipped and leaves no empty slot.
    ASSERT_EQ(arr->count(), 2u);
    EXPECT_EQ(static_cast<CCDictionary*>(arr->objectAtIndex(1))->valueForKey("k")->m_sString, "v");
    CCPoolManager::sharedPoolManager()->finalize();
}

TEST(PlistReader, RejectsBadFiles)
{
    EXPECT_EQ(parse(""), nullptr);
    EXPECT_EQ(parse("<plist><dict><key>a</key>"), nullptr);
    EXPECT_EQ(parse("<plist><array/></plist>"), nullptr);
    // Well-formed apart from its 300 nested arrays, so only a depth limit can be the reason for
    // refusal.
    std::string deep = "<plist><dict><key>a</key>";
    for (int i = 0; i < 300; ++i) deep += "<array>";
    for (int i = 0; i < 300; ++i) deep += "</array>";
    deep += "</dict></plist>";
    EXPECT_EQ(parse(deep), nullptr);
    EXPECT_EQ(CCDictionary::createWithContentsOfFile("no/such/file.plist"), nullptr);
    // The plist wrapper is optional; a bare dict is accepted, even an empty one.
    EXPECT_NE(parse("<dict/>"), nullptr);
    CCPoolManager::sharedPoolManager()->finalize();
}

TEST(DebugLogLines, AreCutAt254BytesOnACharacterBoundary)
{
    std::vector<std::string> lines;
    setDebugLogSink([&](const char* line) { lines.push_back(line); });
    std::string big(400, 'y');
    debugLog("%s", big.c_str());
    debugLog("[Tag] %d", 5);
    // Cleared before the first assertion, because a failed ASSERT leaves the test and the sink
    // refers to a local vector.
    setDebugLogSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 254u);
    EXPECT_EQ(lines[1], "[Tag] 5");

    // A cut never splits a character: 252 ASCII bytes leave room for "é" (2 bytes) but not
    // for "日" (3) or "🎮" (4).
    struct Case { const char* tail; size_t kept; };
    for (const Case& c : {Case{"\xc3\xa9", 254}, Case{"\xe6\x97\xa5", 252}, Case{"\xf0\x9f\x8e\xae", 252}}) {
        lines.clear();
        setDebugLogSink([&](const char* line) { lines.push_back(line); });
        // The tail pushes even the first case over the limit: 252 + 2 + 3 = 257 bytes, so the
        // two-byte character must survive while all of "zzz" goes.
        debugLog("%s%s%s", std::string(252, 'a').c_str(), c.tail, "zzz");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].size(), c.kept) << c.tail;
    }
    setDebugLogSink(nullptr);
}

} // namespace
