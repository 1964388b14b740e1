// The declared attribute lists of the screen, flow, button, UI object and unlocker classes:
// order, names (renamed inherited ones included), visibility, names of new models, defaults,
// and that each value kind reads its key from an entry and writes it back.
#include <cstdio>
#include "catalog_ui_support.h"
#include "model/attributes/QXPAttributeBoolean.h"
#include "model/attributes/QXPAttributeEnum.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributeKey.h"
#include "model/attributes/QXPAttributePoint.h"
#include "model/attributes/QXPAttributeString.h"

// Three table-driven tests share the registry fixture and make their models by class name through
// the controller. tables() gives the expected names, which are compared with the text that
// attributeNames builds from a new model. The defaults test finds an attribute with lastNamed and
// prints it with valueText, while the round-trip test uses neither and looks only at entry
// dictionaries. The fixture cleans the registry around each test, so the tests depend on no order
// among themselves. A change to the attributes of a base class has to be matched in the shared
// lists and in the rows that spell those attributes out.
USING_NS_CC;
using namespace qxuitest;

namespace {

// One expected class. The names are compared as a whole vector, so an attribute that is added,
// dropped, moved, renamed, hidden or shown fails the row of its class.
struct ClassTable {
    const char* className;
    const char* name;                // "Name" of a new model
    // Headings such as "Transform" and "Properties" are attributes too and hold a place in the
    // order. That is why one name can stand twice in a row, as "Action" does: first the heading,
    // then the enum.
    std::vector<std::string> names;  // every attribute after "Name"; "-" marks a hidden one
};

// The object base's transform attributes, as every object class inherits them.
const std::vector<std::string> kObject = {"Transform", "Position", "Rotation", "Scale", "-Hidden", "-Locked", "Opacity"};
// The run of nine attributes shared by the button rows. A class puts its own attributes either
// before this run, as the lock button does with "Destination", or after it, as the URL button does
// with "URL". The list has to stay above kButton, which copies it while the globals are being
// initialized; within one source file that happens in order of definition.
const std::vector<std::string> kButtonTail = {"-Back To", "-Back To World", "Sound", "Click Sound", "Release Sound",
                                              "Properties", "Block Touch", "Keyboard Key", "-Touch Emulation"};

// Concatenates the parts in the order given and keeps repeated names, because both order and
// repeats are part of what is checked. For QXModelObjectButton the parts are kObject with 7 names
// and kButton with 6 + 9 = 15, so 22 names are expected after "Name".
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The complete button part for classes that neither rename, hide nor insert anything: the
// navigation, character and single unlock buttons. The other button rows write out their first
// names and reuse only kButtonTail.
const std::vector<std::string> kButton = join(
    {{"Image", "Image Selected", "Autohide", "Stick To Edge", "Action", "Action"}, kButtonTail});

// Builds the expected rows on each call. Rows use kObject only where the transform attributes keep
// their inherited visibility. The event observer, group, accelerometer and unlocker hide some of
// them, so those rows write all seven out; the group even hides "Position", which the other three
// leave visible.
std::vector<ClassTable> tables()
{
    // Watch the two "Action" places in the button rows, since heading and enum are hidden
    // independently. The URL and Facebook buttons hide both, the switch button hides just the
    // heading, and the powerup and purchase buttons have "Powerup Selection" in the second place.
    // The audio button shows a renaming: "Sound is ON" and "Sound is OFF" stand where other
    // buttons have "Image" and "Image Selected".
    return {
        {"QXModelScreen", "Untitled",
         {"Ad Interstitial", "Ad Banner", "Ad Interstitials Freq.", "Ad Banner Freq.", "Music", "Loop Music",
          "-Background Scene"}},
        {"QXModelScreenScene", "Untitled",
         {"Ad Interstitial", "Ad Banner", "Ad Interstitials Freq.", "Ad Banner Freq.", "Music", "Loop Music",
          "-Background Scene", "World", "Gravity", "Time Warp", "-Game Speed Min", "-Game Speed Max",
          "-Speed Increase", "Friction", "Velocity Drag", "Bounce", "Score Multiplier", "Game Direction",
          "Camera Smooth", "-Back Deletion Threshold", "-Sides Deletion Threshold"}},
        {"QXNodeScene", "QXNodeScene", {"Position", "Load", "UI"}},
        {"QXNodeUI", "QXNodeUI", {"Position", "Load"}},
        {"QXNodeUIStart", "QXNodeUIStart", {"Position", "---", "Load"}},
        {"QXModelObjectImage", "Untitled", join({kObject, {"Image", "Autohide", "Stick To Edge"}})},
        {"QXModelObjectButton", "Navigation Button", join({kObject, kButton})},
        {"QXModelObjectButtonControl", "Character Button", join({kObject, kButton})},
        {"QXModelObjectButtonUrl", "Url Button",
         join({kObject, {"Image", "Image Selected", "Autohide", "Stick To Edge", "-Action", "-Action"}, kButtonTail,
               {"URL"}})},
        {"QXModelObjectButtonFacebook", "Facebook Button",
         join({kObject, {"Image", "Image Selected", "Autohide", "Stick To Edge", "-Action", "-Action"}, kButtonTail,
               {"Facebook URL", "Facebook ID"}})},
        {"QXModelObjectButtonSoundControl", "Audio Button",
         join({kObject, {"Sound is ON", "Sound is OFF", "Autohide", "Stick To Edge", "Action", "Action"}, kButtonTail})},
        {"QXModelObjectButtonSwitch", "Switch Button",
         join({kObject, {"Image", "Image Selected", "Autohide", "Stick To Edge", "-Action", "Action"}, kButtonTail})},
        {"QXModelObjectButtonCharacterUnlock", "Single Unlock", join({kObject, kButton, {"Character"}})},
        {"QXModelObjectButtonPowerup", "Action Button",
         join({kObject,
               {"Image", "Image Selected", "Autohide", "Stick To Edge", "Action", "Powerup Selection",
                "Force Action on Press", "Layering", "Visibility Threshold"},
               kButtonTail,
               {"Labels", "Label Offset", "Label Scale", "Refill", "Unlimited Use", "Max Refill", "Refill Timeout",
                "Refill At Start"}})},
        {"QXModelObjectButtonPurchase", "Purchase Button",
         join({kObject,
               {"Image", "Image Selected", "Autohide", "Stick To Edge", "Action", "Powerup Selection", "Type",
                "Visibility Threshold", "Interval"},
               kButtonTail,
               {"Monetization", "Buy And Use", "Quantity", "Purchase Complete", "Purchase Method", "Price",
                "One Time Purchase", "-Store Identifier", "-Ad Network"}})},
        {"QXModelObjectLockButton", "Lock Button",
         join({kObject,
               {"Image", "Image Selected", "Locked Image", "Locked Image Selected", "Autohide", "Stick To Edge",
                "Action", "Action", "Unlock", "Unlock", "-Price", "-Store Identifier", "Destination", "-World",
                "-Scene", "Auto Follow", "Auto Lock"},
               kButtonTail})},
        {"QXModelObjectLabel", "Untitled",
         join({kObject, {"Action", "-World", "-Score Type", "-Amount", "-Alignment", "Text", "Font", "Tracking",
                         "Stick To Edge", "Autohide"}})},
        {"QXModelObjectCharacterSelector", "Untitled",
         join({kObject, {"Labels", "Label Visibility", "Label Vertical Spacing", "Label Name", "Unlock",
                         "Unlock Button", "Unlock Yes", "Unlock No", "Unlock Suggestion", "Properties", "Spread"}})},
        {"QXModelObjectEventObserver", "Event Observer",
         {"Transform", "Position", "-Rotation", "-Scale", "-Hidden", "-Locked", "-Opacity", "Properties",
          "Event Type", "-Limit Number", "-Plays Before Redirect", "Function", "Function", "Pause Current World"}},
        {"QXModelObjectGroup", "Untitled",
         {"Transform", "-Position", "-Rotation", "-Scale", "-Hidden", "-Locked", "-Opacity", "Auto Depth Sorting",
          "Sort Direction", "Sort Order", "-Is Group Expanded"}},
        {"QXModelObjectInstance", "Untitled", kObject},
        {"QXModelObjectLoadingBar", "Loading Bar", kObject},
        {"QXModelObjectSwipeControl", "Untitled", kObject},
        {"QXModelObjectManipulator", "Untitled", join({kObject, {"Properties", "Sensitivity", "Control Style"}})},
        {"QXModelObjectAccelerometer", "Untitled",
         {"Transform", "Position", "-Rotation", "-Scale", "-Hidden", "-Locked", "-Opacity", "Properties",
          "Sensitivity", "Control Style", "Control Type", "Active Axes"}},
        {"QXModelObjectBackground", "Untitled",
         join({kObject, {"Image", "Speed", "Properties", "Tiling Offset", "Fixed Rotation"}})},
        {"QXModelObjectUnlocker", "Unlock",
         {"Transform", "Position", "-Rotation", "-Scale", "-Hidden", "-Locked", "-Opacity", "Properties",
          "Unlock Type", "Object"}},
    };
}

using DeclaredTables = RegistryTest;

// Checks only the classes listed in tables(), so a newly added class needs a row before its
// attributes are covered.
TEST_F(DeclaredTables, EveryClassDeclaresItsAttributesInOrderWithItsName)
{
    // The models stay registered until the fixture cleans up, so later rows are created next to
    // the earlier ones. That is harmless here, as neither the expected name nor the attribute list
    // depends on how many models exist.
    for (const ClassTable& table : tables()) {
        QXModel* model = controller()->createModel(table.className);
        // A null model has to end the test, because the next lines dereference it. The checks
        // after it are EXPECTs, so one run reports every class that differs instead of stopping at
        // the first.
        ASSERT_NE(model, nullptr) << table.className;
        EXPECT_EQ(model->className(), table.className);
        EXPECT_EQ(model->name(), table.name) << table.className;
        // Starts at index 1 because index 0 is "Name", whose value is checked through name() on
        // the line before. A hidden attribute comes back with "-" in front, so visibility is
        // compared together with the name.
        EXPECT_EQ(attributeNames(model, 1), table.names) << table.className;
    }
}

// The value of an attribute as its data text, for the value kinds.
std::string valueText(QXPAttribute* attribute)
{
    // Large enough for the longest case: %g gives at most 13 characters for a number, so a point
    // with its braces and comma stays below 30.
    char buffer[64];
    // The type code decides the static_cast in each branch, so a code must be paired with exactly
    // its own attribute class; a wrong pairing would be undefined behaviour, not a failed check.
    // The text made here is a short form for comparison and differs from the text in an entry: a
    // true boolean is "true" here but "1" there.
    switch (attribute->typeCode()) {
    case kQXAttrFloat:
        // %g keeps six significant digits and drops trailing zeros, so 300 prints as "300" and not
        // "300.000000". It also hides single precision rounding: 0.2f widened to double is about
        // 0.200000003 and still prints as "0.2".
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<QXPAttributeFloat*>(attribute)->value());
        return buffer;
    // The braces are needed because p is initialized inside this case; without them the jumps to
    // the later labels would cross its initialization, which does not compile.
    case kQXAttrPoint: {
        const CCPoint& p = static_cast<QXPAttributePoint*>(attribute)->value();
        std::snprintf(buffer, sizeof buffer, "{%g,%g}", p.x, p.y);
        return buffer;
    }
    case kQXAttrBoolean: return static_cast<QXPAttributeBoolean*>(attribute)->value() ? "true" : "false";
    // Printed as a plain decimal number, sign included, so the default of "Keyboard Key" reads
    // "-1".
    case kQXAttrKey: return std::to_string(static_cast<QXPAttributeKey*>(attribute)->value());
    case kQXAttrString: return static_cast<QXPAttributeString*>(attribute)->value();
    // The selected key itself, which is an empty string where nothing is selected, as for "Back
    // To" on a new button.
    case kQXAttrEnum: return static_cast<QXPAttributeEnum*>(attribute)->value();
    // No default case expects this text, so a row that names an attribute of another kind, a
    // heading for instance, fails with "<reference>" in its message.
    default: return "<reference>";
    }
}

// The last attribute of that name: for "Action", "Unlock" and "Function" the enum, not the heading.
QXPAttribute* lastNamed(QXModel* model, const std::string& name)
{
    // Walks from the end, so the first match is the last declared one. On a button "Action" is
    // both the fifth and the sixth name after the transform attributes, and the sixth, the enum,
    // is returned. Visibility plays no part, so hidden attributes such as "Back To" can be looked
    // up as well.
    for (int i = model->attributeCount() - 1; i >= 0; --i) {
        if (model->attributeAt(i)->nameRef() == name)
            return model->attributeAt(i);
    }
    // Leaves the report to the caller, which knows the class and the attribute name to print.
    return nullptr;
}

// One expected default. The value is written as valueText prints it, so a point is "{0,-50}" here,
// without the decimals that an entry has.
struct DefaultCase {
    const char* className;
    const char* attribute;
    const char* value;
};

TEST_F(DeclaredTables, NewModelsHoldTheirDefaults)
{
    // The same attribute can have different defaults in related classes, which is why "Action" is
    // listed for several buttons: "kNoAction" on the navigation button, "kMuteAllSound" on the
    // audio button and "kInputControllerActionButton" on the switch button.
    const DefaultCase cases[] = {
        {"QXModelScreen", "Ad Interstitial", "kNoAds"},
        {"QXModelScreen", "Ad Banner Freq.", "1"},
        {"QXModelScreen", "Loop Music", "true"},
        {"QXModelScreen", "Background Scene", "kNoBackground"},
        {"QXModelScreenScene", "Gravity", "{0,-50}"},
        {"QXModelScreenScene", "Camera Smooth", "0.2"},
        {"QXModelScreenScene", "Game Speed Max", "0"},
        {"QXModelScreenScene", "Back Deletion Threshold", "300"},
        {"QXModelScreenScene", "Sides Deletion Threshold", "550"},
        {"QXModelObjectImage", "Stick To Edge", "true"},
        {"QXModelObjectButton", "Action", "kNoAction"},
        {"QXModelObjectButton", "Back To", ""},
        {"QXModelObjectButton", "Block Touch", "true"},
        {"QXModelObjectButton", "Keyboard Key", "-1"},
        {"QXModelObjectButtonControl", "Action", "kNoAction"},
        {"QXModelObjectButtonSoundControl", "Action", "kMuteAllSound"},
        {"QXModelObjectButtonSwitch", "Action", "kInputControllerActionButton"},
        {"QXModelObjectButtonCharacterUnlock", "Character", ""},
        {"QXModelObjectButtonPowerup", "Powerup Selection", "kNoAction"},
        {"QXModelObjectButtonPowerup", "Layering", "kAboveCharacter"},
        {"QXModelObjectButtonPowerup", "Label Scale", "0.5"},
        {"QXModelObjectButtonPowerup", "Max Refill", "3"},
        {"QXModelObjectButtonPurchase", "Powerup Selection", "kNoAction"},
        {"QXModelObjectButtonPurchase", "Type", "kPurchasePowerup"},
        {"QXModelObjectButtonPurchase", "Quantity", "1"},
        {"QXModelObjectButtonPurchase", "Purchase Method", "kInGameCurrency"},
        {"QXModelObjectButtonPurchase", "Ad Network", "kHeyzap"},
        {"QXModelObjectLockButton", "Action", "kNoAction"},
        {"QXModelObjectLockButton", "Unlock", "kDefaultUnlock"},
        {"QXModelObjectLockButton", "Destination", "kNodesDestination"},
        {"QXModelObjectLockButton", "World", ""},
        {"QXModelObjectLockButton", "Scene", ""},
        {"QXModelObjectLabel", "Action", "kCustomVector"},
        {"QXModelObjectLabel", "Score Type", "kScoreDistance"},
        {"QXModelObjectLabel", "Amount", "kScoreBest"},
        {"QXModelObjectLabel", "Alignment", "kCCTextAlignmentLeft"},
        {"QXModelObjectLabel", "Stick To Edge", "false"},
        {"QXModelObjectCharacterSelector", "Label Visibility", "true"},
        {"QXModelObjectCharacterSelector", "Label Vertical Spacing", "100"},
        {"QXModelObjectCharacterSelector", "Spread", "100"},
        {"QXModelObjectEventObserver", "Event Type", "kGameOver"},
        {"QXModelObjectEventObserver", "Limit Number", "1000"},
        {"QXModelObjectEventObserver", "Function", "kNoAction"},
        {"QXModelObjectEventObserver", "Pause Current World", "true"},
        {"QXModelObjectGroup", "Sort Direction", "gAxisX"},
        {"QXModelObjectGroup", "Sort Order", "gSortAsc"},
        {"QXModelObjectGroup", "Is Group Expanded", "true"},
        {"QXModelObjectManipulator", "Sensitivity", "1"},
        {"QXModelObjectManipulator", "Control Style", "kControlStyleAbsolute"},
        {"QXModelObjectAccelerometer", "Control Type", "kControlTypeMove"},
        {"QXModelObjectAccelerometer", "Active Axes", "kActiveAxeX"},
        {"QXModelObjectBackground", "Speed", "1"},
        {"QXModelObjectUnlocker", "Unlock Type", "kCharacterUnlock"},
        {"QXModelObjectUnlocker", "Object", ""},
    };
    for (const DefaultCase& c : cases) {
        // A new model for each case, so no case sees a value changed by another. The class name
        // must be a registered one, because lastNamed uses the model right away.
        QXModel* model = controller()->createModel(c.className);
        QXPAttribute* attribute = lastNamed(model, c.attribute);
        // A misspelt or renamed attribute stops the test here, since valueText could not read the
        // type code of a null attribute.
        ASSERT_NE(attribute, nullptr) << c.className << " " << c.attribute;
        EXPECT_EQ(valueText(attribute), c.value) << c.className << " " << c.attribute;
    }
}

// One value to send through a model. The key is the subkey inside the attribute's own dictionary:
// "selectedStringValue" in the rows that select something, "value" in those that hold a number,
// point, boolean or free text.
struct RoundTrip {
    const char* className;
    const char* attribute;
    const char* key;
    const char* text;
};

// Each row is read from an entry and must come back unchanged in the written entry: the data
// key, the kind and the enum keys beyond the default.
TEST_F(DeclaredTables, ValuesReadFromAnEntryAreWrittenBack)
{
    // The texts have to be spelled exactly as the model writes them: six decimals for floats,
    // three for points, 0 or 1 for booleans, plain digits for the keyboard key. Numbers with a
    // fraction, such as 2.5 and 0.75, are exact in binary, so rounding cannot alter them. Where an
    // attribute also occurs in the defaults test, the row takes a different value; otherwise a
    // model that ignored the entry would still pass.
    const RoundTrip cases[] = {
        {"QXModelScreen", "Ad Interstitial", "selectedStringValue", "kVungle"},
        {"QXModelScreen", "Ad Banner", "selectedStringValue", "kRevMob"},
        {"QXModelScreen", "Ad Interstitials Freq.", "value", "4.000000"},
        {"QXModelScreen", "Loop Music", "value", "0"},
        {"QXModelScreenScene", "Gravity", "value", "{1.000,-20.000}"},
        {"QXModelScreenScene", "Score Multiplier", "value", "2.500000"},
        {"QXModelObjectButton", "Action", "selectedStringValue", "kExitButton"},
        {"QXModelObjectButton", "Back To", "selectedStringValue", "QXPScreenUi 2"},
        {"QXModelObjectButton", "Keyboard Key", "value", "32"},
        {"QXModelObjectButton", "Touch Emulation", "value", "0.750000"},
        {"QXModelObjectButton", "Block Touch", "value", "0"},
        {"QXModelObjectButtonControl", "Action", "selectedStringValue", "kInputControllerActionButton"},
        {"QXModelObjectButtonUrl", "URL", "value", "https://example.org/game"},
        {"QXModelObjectButtonFacebook", "Facebook URL", "value", "https://example.org/page"},
        {"QXModelObjectButtonFacebook", "Facebook ID", "value", "12345"},
        {"QXModelObjectButtonSoundControl", "Action", "selectedStringValue", "kMuteBackgroundMusic"},
        {"QXModelObjectButtonCharacterUnlock", "Character", "selectedStringValue", "17"},
        {"QXModelObjectButtonPowerup", "Powerup Selection", "selectedStringValue", "42"},
        {"QXModelObjectButtonPowerup", "Layering", "selectedStringValue", "kUnderCharacter"},
        {"QXModelObjectButtonPowerup", "Label Offset", "value", "{4.000,-2.000}"},
        {"QXModelObjectButtonPowerup", "Refill Timeout", "value", "15.000000"},
        {"QXModelObjectButtonPurchase", "Type", "selectedStringValue", "kPurchaseRemoveAds"},
        {"QXModelObjectButtonPurchase", "Purchase Method", "selectedStringValue", "kRewardedVideos"},
        {"QXModelObjectButtonPurchase", "Store Identifier", "value", "com.example.coins"},
        {"QXModelObjectButtonPurchase", "Interval", "value", "3.000000"},
        {"QXModelObjectLockButton", "Unlock", "selectedStringValue", "kInAppPurchase"},
        {"QXModelObjectLockButton", "Destination", "selectedStringValue", "kNextSceneDestination"},
        {"QXModelObjectLockButton", "Scene", "selectedStringValue", "12"},
        {"QXModelObjectLabel", "Action", "selectedStringValue", "kScoreVector"},
        {"QXModelObjectLabel", "World", "selectedStringValue", "kCurrentWorld"},
        {"QXModelObjectLabel", "Score Type", "selectedStringValue", "kScoreCoins"},
        {"QXModelObjectLabel", "Amount", "selectedStringValue", "kScoreTotal"},
        {"QXModelObjectLabel", "Alignment", "selectedStringValue", "kCCTextAlignmentRight"},
        {"QXModelObjectLabel", "Text", "value", "Best: "},
        {"QXModelObjectCharacterSelector", "Label Name", "selectedStringValue", "9"},
        {"QXModelObjectEventObserver", "Event Type", "selectedStringValue", "kSecondPlay"},
        {"QXModelObjectEventObserver", "Function", "selectedStringValue", "kStartCheckpointEvent"},
        {"QXModelObjectGroup", "Sort Direction", "selectedStringValue", "gAxisY"},
        {"QXModelObjectGroup", "Sort Order", "selectedStringValue", "gSortDesc"},
        {"QXModelObjectManipulator", "Control Style", "selectedStringValue", "kControlStyleRelative"},
        {"QXModelObjectAccelerometer", "Active Axes", "selectedStringValue", "kActiveAxeBoth"},
        {"QXModelObjectBackground", "Tiling Offset", "value", "8.000000"},
        {"QXModelObjectBackground", "Fixed Rotation", "value", "1"},
        {"QXModelObjectUnlocker", "Unlock Type", "selectedStringValue", "kButtonUnlock"},
        {"QXModelObjectUnlocker", "Object", "selectedStringValue", "kUnlockNext"},
    };
    for (const RoundTrip& c : cases) {
        QXModel* model = controller()->createModel(c.className);
        // The entry repeats the id that the model already has, so reading it does not ask the
        // registry to move the model. Apart from the id it holds one attribute, for example {"id":
        // ..., "Loop Music": {"value": "0"}}.
        model->initWithDictionary(dict({{"id", str(std::to_string(model->id()))}, {c.attribute, value(c.key, c.text)}}));
        // textAt returns "<absent>" when the attribute or its subkey is missing, so a value
        // written under another key fails with that text. For "Action", "Unlock" and "Function"
        // this also proves that the heading of the same name does not take the enum's place in the
        // written entry.
        EXPECT_EQ(textAt(model->getDictionary(), c.attribute, c.key), c.text) << c.className << " " << c.attribute;
    }
}

}  // namespace
