// General settings: defaults, key bindings, orientation, legacy plain keys and the shared instance.
#include "model_test_util.h"
#include "model/QXModelGeneralSettings.h"

USING_NS_CC;
using namespace qxtest;

namespace {

using GeneralSettings = ModelTest;

// Takes ready-made key and value texts, joins them into one dictionary text and parses it, so
// every test using this also runs the parser. Each call creates a new settings model.
QXModelGeneralSettings* readSettings(const std::vector<std::string>& pairs)
{
    auto* s = static_cast<QXModelGeneralSettings*>(QXModelController::sharedInstance()->createModel("QXModelGeneralSettings"));
    s->initWithDictionary(parse(dict(pairs)));
    return s;
}

TEST_F(GeneralSettings, DefaultsAndTheTenKeyBindingsInOrder)
{
    // An empty entry leaves the attributes at their defaults, which the checks below read.
    QXModelGeneralSettings* s = readSettings({});
    EXPECT_EQ(QXModelGeneralSettings::sharedInstance(), s);
    EXPECT_EQ(s->attributeCount(), 47);
    EXPECT_EQ(s->name(), "");
    EXPECT_EQ(s->applicationName(), "Untitled");
    EXPECT_FLOAT_EQ(s->gameSpeedMin(), 3.0f);
    EXPECT_FLOAT_EQ(s->gameSpeedIncrease(), 0.1f);
    EXPECT_TRUE(s->forcedMovement());
    EXPECT_EQ(s->jump(), ccp(0, 5));
    EXPECT_EQ(s->characterFriction(), ccp(0.8f, 1));
    EXPECT_EQ(s->gravity(), ccp(0, -50));
    EXPECT_FLOAT_EQ(s->sidesDeletionThreshold(), 550.0f);
    EXPECT_FLOAT_EQ(s->soundHearingDistance(), 300.0f);
    EXPECT_FALSE(s->attributeNamed("Build Date")->isVisible());
    // The position in this table is the index keyBinding takes, so reordering the bindings breaks
    // the test. For example, index 0 holds the default that moveUpKey returns and index 5 the 90
    // that motorCCWKey returns.
    const int expected[] = {0x01000013, 0x01000015, 0x01000012, 0x01000014, 88, 90, 44, 46, 32, 74};
    for (int i = 0; i < QXModelGeneralSettings::kKeyBindingCount; ++i) {
        EXPECT_EQ(s->keyBinding(i), expected[i]) << i;
    }
    // Valid indexes run from 0 to 9, and the first one past the end yields -1.
    EXPECT_EQ(s->keyBinding(10), -1);
    EXPECT_EQ(s->motorCCWKey(), 90);
}

TEST_F(GeneralSettings, OrientationPicksTheDesignSize)
{
    // The orientation text has to match in full. The short word landscape is unknown and gives
    // portrait, the same as an absent key.
    struct Case {
        const char* orientation; // null: absent
        int portrait;
        CCSize size;
    } cases[] = {
        {nullptr, 1, CCSize(640, 1136)},
        {"QXPScreenOrientationPortrait", 1, CCSize(640, 1136)},
        {"QXPScreenOrientationLandscape", 0, CCSize(1136, 640)},
        {"landscape", 1, CCSize(640, 1136)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pairs;
        if (c.orientation) {
            pairs.push_back(kv("orientation", str(c.orientation)));
        }
        // A new model for each case keeps the orientation of one case from showing up in the next.
        QXModelGeneralSettings* s = readSettings(pairs);
        EXPECT_EQ(s->orientation(), c.portrait);
        EXPECT_EQ(s->designSize(), c.size);
    }
}

TEST_F(GeneralSettings, LegacyPlainKeysWinOverAttributes)
{
    // A setting can come as a dictionary under its attribute name or as text under a plain key.
    // Where both are present the plain key wins: the jump key is given as 75 and 76 and reads 76,
    // and the minimum speed is given as 4 and 5.5 and reads 5.5.
    QXModelGeneralSettings* s = readSettings({
        kv("Jump Key", dict({kv("value", str("75"))})),
        kv("jumpKey", str("76")),
        kv("shootKey", str("")),
        kv("Game Speed Min", dict({kv("value", str("4"))})),
        kv("gameSpeedMin", str("5.5")),
        kv("applicationName", str("Sky Hopper")),
        kv("gameplayAngleDirection", str("90")),
        kv("screenAdjustment", str("2")),
        kv("scoreType", str("Coins Collected")),
        kv("objectFrameRect", str("{{1,2},{3,4}}")),
        kv("objectFrameEdgeState_2", str("7")),
        kv("platformSpecificValues", str("not a dictionary")),
    });
    EXPECT_EQ(s->jumpKey(), 76);
    // An empty plain text does not count as a value, so the default binding of 32 stays.
    EXPECT_EQ(s->shootKey(), 32);
    EXPECT_FLOAT_EQ(s->gameSpeedMin(), 5.5f);
    EXPECT_EQ(s->applicationName(), "Sky Hopper");
    EXPECT_FLOAT_EQ(s->gameAngleDirection(), 90.0f);
    EXPECT_EQ(s->screenAdjustment(), 2);
    EXPECT_EQ(s->scoreType(), "Coins Collected");
    EXPECT_EQ(s->shareScreen(), ""); // absent replaces the constructor's text
    EXPECT_EQ(s->objectFrameRect(), CCRect(1, 2, 3, 4));
    // The number after the underscore in the key is the index of the edge state.
    EXPECT_EQ(s->objectFrameEdgeState(2), 7);
    ASSERT_NE(s->platformSpecificValues(), nullptr);
    // Text where a dictionary is expected yields an empty dictionary and not null.
    EXPECT_EQ(s->platformSpecificValues()->count(), 0u);
}

TEST_F(GeneralSettings, WrittenEntryAlwaysHoldsOrientationAndScreenAdjustment)
{
    // Nothing is loaded into this model, so the entry shows what the constructor alone sets up.
    auto* s = static_cast<QXModelGeneralSettings*>(controller()->createModel("QXModelGeneralSettings"));
    CCDictionary* d = s->getDictionary();
    EXPECT_EQ(d->valueForKey("orientation")->m_sString, "QXPScreenOrientationPortrait");
    EXPECT_EQ(d->valueForKey("screenAdjustment")->m_sString, "0");
    // Rectangles are written with four decimals for each number.
    EXPECT_EQ(d->valueForKey("objectFrameRect")->m_sString, "{{0.0000,0.0000},{1.0000,1.0000}}");
    EXPECT_EQ(d->valueForKey("scoreType")->m_sString, "Distance");
    EXPECT_NE(qxDictionaryForKey(d, "Move Up Key"), nullptr);

    QXModelGeneralSettings* back = readSettings({});
    // A second model reads what the first one wrote, so the keys and formats of writing and
    // reading have to agree.
    back->initWithDictionary(d);
    EXPECT_EQ(back->scoreType(), "Distance");
    EXPECT_EQ(back->moveUpKey(), 0x01000013);
}

TEST_F(GeneralSettings, LastIdNumberSeedsTheCounter)
{
    readSettings({kv("id", str("1")), kv("lastIdNumber", str("300"))});
    // The next id is the stored last number plus one, 300 + 1 = 301, even though the settings
    // model itself has id 1.
    EXPECT_EQ(controller()->createModel("QXTestModel")->id(), 301u);
}

TEST_F(GeneralSettings, SharedInstanceIsClearedWhenItsModelGoes)
{
    readSettings({kv("id", str("1")), kv("_ewVersion", str("1.2.3"))});
    controller()->clean();
    EXPECT_EQ(QXModelGeneralSettings::sharedInstance(), nullptr);
    int major = 0, minor = 0, patch = 0;
    controller()->editorVersion(major, minor, patch);
    // The entry gave version 1.2.3, but once the settings are gone major reads 2, so the loaded
    // version does not survive the clean.
    EXPECT_EQ(major, 2);
}

// The source function takes no arguments, so the index it returns is kept here and has to be set
// before each query.
int s_selected = 0;
int selectedCharacter() { return s_selected; }

TEST_F(GeneralSettings, GameOverDelayOfTheSelectedCharacter)
{
    QXModelGeneralSettings* s = readSettings({});
    QXModelGeneralSettings::setSelectedCharacterSource(selectedCharacter);
    s_selected = 0;
    EXPECT_FLOAT_EQ(s->selectedCharacterGameOverDelay(), 1.0f); // no characters
    // Both characters have a game over delay of 2 and differ in camera flash. The longer of the
    // two times counts: flash 0.5 gives 2, and flash 3 gives 3.
    for (float flash : {0.5f, 3.0f}) {
        QXModel* character = new QXModel("QXModelAssetCharacter", "Untitled");
        static_cast<QXPAttributeFloat*>(character->addAttribute("Camera Flash", kQXAttrFloat))->setValue(flash);
        static_cast<QXPAttributeFloat*>(character->addAttribute("Game Over Delay", kQXAttrFloat))->setValue(2.0f);
        controller()->addModel(character, -1);
    }
    // Index 2 is one past the last character. It and the negative indexes give the same delay of 1
    // as having no characters. The smallest int is written as a subtraction because 2147483648
    // does not fit in an int.
    struct Case {
        int index;
        float delay;
    } cases[] = {{0, 2.0f}, {1, 3.0f}, {2, 1.0f}, {-1, 1.0f}, {-2147483647 - 1, 1.0f}};
    for (const Case& c : cases) {
        s_selected = c.index;
        EXPECT_FLOAT_EQ(s->selectedCharacterGameOverDelay(), c.delay) << c.index;
    }
    // The source belongs to the class and not to the model, so it would otherwise stay set for the
    // tests that follow.
    QXModelGeneralSettings::setSelectedCharacterSource(nullptr);
}

} // namespace
