// The declared attribute lists of the asset, unit, placed-asset and component models: every
// data key in order with its kind, and the defaults, visibility and variation flags that a new
// model starts with.
#include <cstdio>
#include "model_test_util.h"
#include "model/attributes/QXPAttributeAnimation.h"
#include "model/attributes/QXPAttributeColor.h"
#include "model/attributes/QXPAttributeGroup.h"

using namespace qxtest;

namespace {

// Compares newly constructed models with tables of expected text, so a renamed, moved or retyped
// attribute or a changed default fails with its class name. One test joins a model's attributes
// into a single string and checks it against the declared list, another turns chosen attributes
// into short descriptions of their start values, and the last counts the children of groups. Each
// table row constructs its own model and releases it at the end, so rows cannot influence each
// other. The tables are matched by exact text and must change together with the attribute
// declarations.
class CatalogTables : public ModelTest {};

// "name:type|name:type|..." of a new model of the class.
std::string declared(QXModel* model)
{
    // Walks the attributes by index, so the text keeps their order. The separator goes before each
    // entry but the first: a name and a transform header give "Name:6|Transform:12". The number is
    // the attribute's type code, so a changed kind alters the text even if the name stays.
    std::string out;
    for (int i = 0; i < model->attributeCount(); ++i) {
        QXPAttribute* a = model->attributeAt(i);
        out += (i ? "|" : "") + a->name() + ":" + std::to_string(a->typeCode());
    }
    return out;
}

// The nine attributes that the placed-asset classes below begin with. Rows add their own keys
// after it, each addition starting with "|". QXModelObjectAssetUnit spells out its list because
// two keys come before its name. This constant must stay above kDeclared, which joins it into its
// strings at start-up: objects in one source file are initialized from top to bottom, so a later
// kObject would still be unconstructed.
const std::string kObject = "Name:6|Transform:12|Position:1|Rotation:0|Scale:1|Hidden:14|Locked:14|Opacity:0|Asset:11";

// One class with its full expected list. The list is a std::string, not a plain pointer, because
// many rows are joined with kObject when the program starts.
struct Declared {
    const char* className;
    std::string attributes;
};

// The names are data keys and are compared byte for byte, so spellings such as "Froce Min" or
// "Syncronize Animation" have to match the models exactly. The key starting with "Appearance Chan"
// contains two bytes written as hex escapes, and its literal is split before the final e: e is a
// hex digit, and without the split it would be read as part of the escape. A name can occur twice
// in one list, as Asset does in the path class, once with code 11 and once with 7.
const Declared kDeclared[] = {
    {"QXModelAssetCharacter",
     "Name:6|Collision Shape:8|Default Animation:9|Animation:12|Shooting Animation:9|Bullet Animation:9|"
     "Jump Animation:9|Move Animation:9|Defeated Animation:9|Sound:12|Jump Sound:15|Shoot Sound:15|"
     "Defeated Sound:15|Ground Collision:15|Gameplay Effects:12|Cast Shadow:14|Auto Tilt:14|Game Over Effects:12|"
     "Game Over Delay:0|Camera Shake:0|Camera Flash:0|Fall Attribute:0|Monetization:12|Purchase Method:7|"
     "Price:0|Store Identifier:6|Web Link:6|Ad Network:7"},
    {"QXModelAssetObstacle",
     "Name:6|Collision Shape:8|Animation:12|Idle Animation:9|Defeated Animation:9|Sound:12|Idle Sound:15|"
     "Death Sound:15|WakeUp Sound:15"},
    {"QXModelAssetPowerup",
     "Name:6|Collision Shape:8|Idle Animation:9|Powerup Type:7|Animation:12|Start Animation:9|"
     "Animation Placement:7|Animation Behaviour:7|Sound:12|Idle Sound:15|Start Sound:15|End Sound:15|"
     "Properties:12|Reward Coins:0|Show coin reward:14|Reward Points:0|Show points reward:14|Duration:0|"
     "Appearance Chan\xD1\x81" "e:0|Activate Effects:12|Camera Shake:0|Camera Flash:0|Gameplay properties:12|"
     "Max Speed:1|Gravity:1|Jump Force:1|Jump Counter:0|Jump Timeout:0|Jump From Ground:14|"
     "Right Lean Force:0|Left Lean Force:0|Game Speed Min:0|Game Speed Max:0|Speed Increase:0|Friction:0|"
     "Time Warp:0|Velocity Drag:0|Rotation Drag:0|Bounce Force:1|Bounce:0|Score Multiplier:0|Air Drag:1|"
     "Platform Friction:0|Game Direction:0|Fixed Rotation:14"},
    {"QXModelObjectAssetUnit",
     "Object Type:7|Movement Type:7|Name:6|Transform:12|Position:1|Rotation:0|Scale:1|Hidden:14|Locked:14|"
     "Opacity:0|Asset:11|Movement:12|Linear Velocity:1|Angular Velocity:0|Properties:12|Collision Type:7|"
     "Destroy Type:7"},
    {"QXModelObjectAssetCharacter", kObject},
    {"QXModelObjectAssetPowerup", kObject},
    {"QXModelObjectAssetFlag", kObject + "|Image:12|Texture:2|Properties:12|Start Width:0|End Width:0|Speed:0|"
                                         "Length:0|Wave Height:0|Wave Length:0"},
    {"QXModelObjectAssetTrail", kObject + "|Image:12|Texture:2|Properties:12|Start Width:0|End Width:0|Speed:0|"
                                          "Length:0|Wave Height:0|Wave Length:0"},
    {"QXModelObjectAssetGatekeeper", kObject + "|Properties:12|Passed Amount:0"},
    {"QXModelObjectAssetLight", kObject + "|Properties:12|Radius:0|Color:13|Cast Shadow:14"},
    {"QXModelObjectAssetMirror", kObject + "|Properties:12|Color:13"},
    {"QXModelObjectAssetLogic", kObject + "|Properties:12|Position Modifier:1|Rotation Modifier:0|Scale Modifier:1|"
                                          "Linear Velocity Modifier:1|Angular Velocity Modifier:0|Affected asset:7|"
                                          "Affect operation:7"},
    {"QXModelObjectAssetScreenJump", kObject + "|Properties:12|Function:7|Pause Current World:14"},
    {"QXModelObjectAssetTeleport", kObject + "|Properties:12|Group ID:0|Delete Input Object:14|Single Use:14|"
                                             "Exit Only:14|Search Radius:0"},
    {"QXModelObjectAssetParticles", kObject + "|Properties:12|Emitters:18"},
    {"QXModelObjectAssetParticlesEmitter",
     kObject + "|Image:12|Texture:2|Properties:12|Total Particles:0|Emission Rate:0|Blend Additive:14|Start Size:0|"
               "End Size:0|Start Spin:0|End Spin:0|Gravity:1|Radial Acceleration:0|Speed:0|Angle:0|Life:0|"
               "Color:17|Color Variation:17|Position Type:7"},
    {"QXModelObjectAssetPath", kObject + "|Properties:12|Search Radius:0|Speed:0|Attraction Force:0|Keep Velocity:14|"
                                         "Image Direction:14|Play Mode:7|Affected Asset:7|Asset:7|Image Transition:7"},
    {"QXModelComponentHealth",
     "Name:6|Taking Damage Anim.:9|Taking Damage Sound:15|Death Delay:0|Health:0|Lives:0"},
    {"QXModelComponentCharacterGameplaySettings",
     "Name:6|Max Speed:1|Bounce Force:1|Jump Force:1|Jump Timeout:0|Jump Counter:0|Ground Threshold:0|"
     "Jump From Ground:14|Left Lean Force:0|Right Lean Force:0|Platform Friction:0|Rotation Drag:0|Air Drag:1|"
     "Direct Movement:14|Forced Movement:14|Fixed Rotation:14|Image Direction:14"},
    {"QXModelComponentCharacterIcon", "Name:6|Regular Icon:9|Locked Icon:9|Selected Icon:9"},
    {"QXModelComponentDamage", "Name:6|Damage:0|Damage delay:0"},
    {"QXModelComponentIsoJump",
     "Name:6|Jump Velocity:1|Jump Gravity:1|Jump Speed:0|Jump Duration:0|Jump Timeout:0|Jump Count:0|"
     "Continuous Jump:14|Activate On Release:14|Event:7|Syncronize Animation:14|Collision Shape:8|Animation:9|"
     "Ground:9|Jump Sound:15|Double Jump Sound:15"},
    {"QXModelComponentMotor",
     "Name:6|Linear Velocity:1|Angular Velocity:0|Event:7|Linear Multiplier:1|Angular Multiplier:0|Affected asset:7"},
    {"QXModelComponentMove",
     "Name:6|Collision Shape:8|Animation:9|Sound:15|Activate On Release:14|Forced Switch Button:14|"
     "Linear Velocity:1|Angular Velocity:0|Mathematical Operation:7|Event:7|Affected asset:7|Timeout:0"},
    {"QXModelComponentRotationMapper", "Name:6|Animation:9"},
    {"QXModelComponentSlide", "Name:6|Collision Shape:8|Animation:9|Event:7|Slide Sound:15"},
    {"QXModelComponentSpawner", "Name:6|Spawn Rate:0|Spawn Action:7"},
    {"QXModelComponentWakeup", "Name:6|Wake Up:7|Wakeup Distance:0|Sleep:7|Sleep Distance:0"},
    {"QXModelComponentForcedMovement", "Name:6|Froce Min:0|Force Max:0|Force Increase:0"},
    {"QXModelComponentDeletionThreshold", "Name:6|Back Deletion Threshold:0|Sides Deletion Threshold:0"},
};

TEST_F(CatalogTables, EveryClassDeclaresTheDataKeysInOrder)
{
    for (const Declared& row : kDeclared) {
        QXModel* model = controller()->constructModel(row.className);
        // Stops the test at an unknown class, since the next lines use the pointer. The streamed
        // class name tells which row it was.
        ASSERT_NE(model, nullptr) << row.className;
        EXPECT_EQ(model->className(), row.className);
        // One comparison covers names, kinds, order and number of attributes, so a key that is
        // missing, added or moved makes the whole text differ.
        EXPECT_EQ(declared(model), row.attributes) << row.className;
        // The model comes from constructModel and the test gives up its own reference here, once
        // the last check has read it.
        model->release();
    }
}

// The value a new attribute holds, with " hidden" for a hidden one and "rnd " for one that
// carries a random variation.
std::string describe(QXPAttribute* a)
{
    // The switch fills this buffer with the bare value; the marks for variation and visibility are
    // added at the end, so they work the same for every kind. snprintf cuts longer text to fit the
    // 128 bytes instead of writing past them.
    char text[128] = "";
    switch (a->typeCode()) {
    case kQXAttrFloat: {
        auto* f = static_cast<QXPAttributeFloat*>(a);
        // Emptiness is tested first, because an empty number is a state of its own that the tables
        // tell apart from 0: a new logic asset has an empty "Angular Velocity Modifier", while a
        // price starts at 0.
        if (f->isEmpty()) {
            std::snprintf(text, sizeof text, "empty");
        } else if (f->variation() != 0) {
            // The spread follows the value after "~", so an emitter speed of 60 with variation 20
            // becomes "60~20".
            std::snprintf(text, sizeof text, "%g~%g", f->value(), f->variation());
        } else {
            // %g prints at most six significant digits and drops trailing zeros. That hides the
            // inexact storage of a float, so 0.1f reads "0.1" and 100.0f reads "100", and the
            // table can hold short numbers.
            std::snprintf(text, sizeof text, "%g", f->value());
        }
        break;
    }
    case kQXAttrPoint: {
        auto* p = static_cast<QXPAttributePoint*>(a);
        // Only a point with both axes empty is printed as empty. If one axis is set, both numbers
        // are printed and the empty axis is not marked.
        if (p->isXEmpty() && p->isYEmpty()) {
            std::snprintf(text, sizeof text, "(empty,empty)");
        } else {
            std::snprintf(text, sizeof text, "(%g,%g)", p->value().x, p->value().y);
        }
        break;
    }
    case kQXAttrBoolean:
        std::snprintf(text, sizeof text, "%s", static_cast<QXPAttributeBoolean*>(a)->value() ? "true" : "false");
        break;
    case kQXAttrEnum:
        // The quotes make an empty selection visible as '' and keep the key apart from the words
        // added around it.
        std::snprintf(text, sizeof text, "'%s'", static_cast<QXPAttributeEnum*>(a)->value().c_str());
        break;
    case kQXAttrString:
        std::snprintf(text, sizeof text, "'%s'", static_cast<QXPAttributeString*>(a)->value().c_str());
        break;
    case kQXAttrColor: {
        // The channels are printed as stored. The light's default shows that they run up to 255
        // here and not up to 1.
        const QXColor& c = static_cast<QXPAttributeColor*>(a)->color();
        std::snprintf(text, sizeof text, "rgba(%g,%g,%g,%g)", c.r, c.g, c.b, c.a);
        break;
    }
    case kQXAttrAnimation:
        // For an animation only the loop setting is described: "looped" for the character's
        // Default Animation, "once" for its Jump Animation.
        std::snprintf(text, sizeof text, "%s", static_cast<QXPAttributeAnimation*>(a)->isLooped() ? "looped" : "once");
        break;
    default:
        // Kinds without a case of their own, such as groups, give just their code. No row of
        // kDefaults expects this text, so seeing it in a failure means that a row has met a kind
        // it was not written for.
        std::snprintf(text, sizeof text, "kind %d", a->typeCode());
    }
    // "rnd " depends on parameter() and "~" on variation(), so the two can appear separately: an
    // emitter's Start Size is "rnd 50", able to vary but with a spread of 0, and its Speed is "rnd
    // 60~20". The first part is wrapped in std::string because two plain C strings cannot be
    // joined with +.
    return std::string(a->parameter() ? "rnd " : "") + text + (a->isVisible() ? "" : " hidden");
}

// One expected start value. The last field must be written exactly as describe prints it, with
// quotes, "rnd " and " hidden" where they apply.
struct Default {
    const char* className;
    const char* attribute;
    const char* expected;
};

// A selection of attributes, not the full lists, which kDeclared covers. Rows with " hidden" also
// pin down the first visibility: a character starts with the purchase method kFree, and its price,
// web link and ad network are therefore expected hidden until another method needs them. A row
// reads as describe builds it, so "(81,0) hidden" is a hidden point with x 81 and y 0.
const Default kDefaults[] = {
    {"QXModelAssetCharacter", "Name", "'Untitled'"},
    {"QXModelAssetCharacter", "Default Animation", "looped"},
    {"QXModelAssetCharacter", "Jump Animation", "once"},
    {"QXModelAssetCharacter", "Cast Shadow", "true"},
    {"QXModelAssetCharacter", "Purchase Method", "'kFree'"},
    {"QXModelAssetCharacter", "Price", "0 hidden"},
    {"QXModelAssetCharacter", "Web Link", "'' hidden"},
    {"QXModelAssetCharacter", "Ad Network", "'kHeyzap' hidden"},
    {"QXModelAssetObstacle", "Name", "'Obstacle'"},
    {"QXModelAssetPowerup", "Name", "'Powerup'"},
    {"QXModelAssetPowerup", "Powerup Type", "'kPowerupNone'"},
    {"QXModelAssetPowerup", "Animation Placement", "'kPowerupCharacterConstraint'"},
    {"QXModelAssetPowerup", "Animation Behaviour", "'kOverlayBehaviour'"},
    {"QXModelAssetPowerup", "Show coin reward", "true"},
    {"QXModelAssetPowerup", "Duration", "1"},
    {"QXModelAssetPowerup", "Appearance Chan\xD1\x81" "e", "100"},
    {"QXModelAssetPowerup", "Max Speed", "(81,0) hidden"},
    {"QXModelAssetPowerup", "Jump Timeout", "0.25 hidden"},
    {"QXModelAssetPowerup", "Bounce Force", "(0,100) hidden"},
    {"QXModelAssetPowerup", "Fixed Rotation", "false hidden"},
    {"QXModelObjectAssetUnit", "Name", "'Untitled'"},
    {"QXModelObjectAssetUnit", "Object Type", "'kPlatformObjectType'"},
    {"QXModelObjectAssetUnit", "Movement Type", "'kMovementLinear'"},
    {"QXModelObjectAssetUnit", "Linear Velocity", "rnd (0,0)"},
    {"QXModelObjectAssetUnit", "Angular Velocity", "rnd 0"},
    {"QXModelObjectAssetUnit", "Collision Type", "'kCharacterCollision'"},
    {"QXModelObjectAssetUnit", "Destroy Type", "'kDestroyNo'"},
    {"QXModelObjectAssetCharacter", "Name", "'Untitled'"},
    {"QXModelObjectAssetFlag", "Name", "'Flag'"},
    {"QXModelObjectAssetFlag", "Wave Height", "100"},
    {"QXModelObjectAssetTrail", "Name", "'Trail'"},
    {"QXModelObjectAssetTrail", "Start Width", "15"},
    {"QXModelObjectAssetTrail", "End Width", "5"},
    {"QXModelObjectAssetTrail", "Length", "300"},
    {"QXModelObjectAssetTrail", "Wave Length", "50"},
    {"QXModelObjectAssetGatekeeper", "Name", "'Gatekeeper'"},
    {"QXModelObjectAssetGatekeeper", "Opacity", "1 hidden"},
    {"QXModelObjectAssetLight", "Color", "rgba(255,255,255,255)"},
    {"QXModelObjectAssetLight", "Radius", "25"},
    {"QXModelObjectAssetLogic", "Name", "'Transform'"},
    {"QXModelObjectAssetLogic", "Scale Modifier", "(empty,empty)"},
    {"QXModelObjectAssetLogic", "Angular Velocity Modifier", "empty"},
    {"QXModelObjectAssetLogic", "Affected asset", "'None'"},
    {"QXModelObjectAssetLogic", "Affect operation", "'kAdd'"},
    {"QXModelObjectAssetScreenJump", "Name", "'Menu Jump'"},
    {"QXModelObjectAssetScreenJump", "Function", "'kNoAction'"},
    {"QXModelObjectAssetTeleport", "Name", "'Portal'"},
    {"QXModelObjectAssetTeleport", "Opacity", "1 hidden"},
    {"QXModelObjectAssetTeleport", "Single Use", "true"},
    {"QXModelObjectAssetTeleport", "Search Radius", "600"},
    {"QXModelObjectAssetParticles", "Name", "'Particle'"},
    {"QXModelObjectAssetParticlesEmitter", "Name", "'Untitled'"},
    {"QXModelObjectAssetParticlesEmitter", "Position", "rnd (0,0)"},
    {"QXModelObjectAssetParticlesEmitter", "Emission Rate", "50"},
    {"QXModelObjectAssetParticlesEmitter", "Start Size", "rnd 50"},
    {"QXModelObjectAssetParticlesEmitter", "Speed", "rnd 60~20"},
    {"QXModelObjectAssetParticlesEmitter", "Angle", "rnd 90~10"},
    {"QXModelObjectAssetParticlesEmitter", "Life", "rnd 3~0.25"},
    {"QXModelObjectAssetParticlesEmitter", "Position Type", "'kCCPositionTypeRelative'"},
    {"QXModelObjectAssetPath", "Rotation", "0 hidden"},
    {"QXModelObjectAssetPath", "Attraction Force", "50"},
    {"QXModelObjectAssetPath", "Keep Velocity", "true"},
    {"QXModelObjectAssetPath", "Play Mode", "'kPlayModeSingle'"},
    {"QXModelObjectAssetPath", "Affected Asset", "'kAll'"},
    {"QXModelObjectAssetPath", "Asset", "'-1' hidden"}, // the enum, declared after the reference
    {"QXModelObjectAssetPath", "Image Transition", "'kRotate' hidden"},
    {"QXModelComponentHealth", "Health", "1"},
    {"QXModelComponentHealth", "Lives", "1"},
    {"QXModelComponentCharacterGameplaySettings", "Max Speed", "(27,0)"},
    {"QXModelComponentCharacterGameplaySettings", "Bounce Force", "(0,50)"},
    {"QXModelComponentCharacterGameplaySettings", "Ground Threshold", "0.01"},
    {"QXModelComponentCharacterGameplaySettings", "Rotation Drag", "1"},
    {"QXModelComponentCharacterGameplaySettings", "Air Drag", "(1,1)"},
    {"QXModelComponentCharacterGameplaySettings", "Forced Movement", "true"},
    {"QXModelComponentDamage", "Damage", "1"},
    {"QXModelComponentIsoJump", "Jump Gravity", "(0,100)"},
    {"QXModelComponentIsoJump", "Jump Duration", "0.75"},
    {"QXModelComponentIsoJump", "Event", "'kEventNone'"},
    {"QXModelComponentMotor", "Linear Velocity", "rnd (0,0)"},
    {"QXModelComponentMotor", "Angular Velocity", "rnd 0"},
    {"QXModelComponentMotor", "Linear Multiplier", "(1,1) hidden"},
    {"QXModelComponentMotor", "Angular Multiplier", "1 hidden"},
    {"QXModelComponentMotor", "Affected asset", "'None' hidden"},
    {"QXModelComponentMove", "Linear Velocity", "(empty,empty)"},
    {"QXModelComponentMove", "Angular Velocity", "empty"},
    {"QXModelComponentMove", "Mathematical Operation", "'kReplace'"},
    {"QXModelComponentMove", "Affected asset", "'-1' hidden"},
    {"QXModelComponentSlide", "Event", "'kEventNone'"},
    {"QXModelComponentSpawner", "Spawn Rate", "rnd 1"},
    {"QXModelComponentSpawner", "Spawn Action", "'kPermanentSpawning'"},
    {"QXModelComponentWakeup", "Wakeup Distance", "0 hidden"},
    {"QXModelComponentWakeup", "Sleep", "'kNoWakeup'"},
    {"QXModelComponentForcedMovement", "Froce Min", "3"},
    {"QXModelComponentForcedMovement", "Force Increase", "0.1"},
    {"QXModelComponentDeletionThreshold", "Sides Deletion Threshold", "550"},
};

TEST_F(CatalogTables, NewModelsStartWithTheDeclaredDefaults)
{
    for (const Default& row : kDefaults) {
        // A fresh model for every row, even for several rows of one class, so that reading one
        // attribute cannot affect the next check.
        QXModel* model = controller()->constructModel(row.className);
        ASSERT_NE(model, nullptr) << row.className;
        QXPAttribute* attribute = nullptr;
        for (int i = 0; i < model->attributeCount(); ++i) {
            // The loop goes on after a match so that the last attribute of that name wins. It
            // matters for QXModelObjectAssetPath, where the reference Asset comes from the shared
            // keys and the enum Asset is declared later: stopping at the first match would
            // describe the reference as "kind 11" instead of the expected '-1' hidden.
            if (model->attributeAt(i)->name() == row.attribute) {
                attribute = model->attributeAt(i); // the last of that name
            }
        }
        // A name that the class does not declare leaves the pointer null. The test stops here,
        // because describe reads through the pointer without checking it.
        ASSERT_NE(attribute, nullptr) << row.className << " " << row.attribute;
        EXPECT_EQ(describe(attribute), row.expected) << row.className << " " << row.attribute;
        model->release();
    }
}

// Checks group membership, which the flat lists cannot show: there a group is just one more entry
// with code 12, followed by other keys.
TEST_F(CatalogTables, GroupsHoldTheAttributesDeclaredUnderThem)
{
    // The children field is the number of attributes held directly by the named group.
    struct Row {
        const char* className;
        const char* group;
        int children;
    };
    // The first two counts match the keys listed after the header in kDeclared: five from Purchase
    // Method to Ad Network, 22 from Max Speed to Fixed Rotation. The unit's Movement group holds
    // 3, although only two keys stand between its header and Properties, so membership cannot be
    // read off the order alone. The teleport shows the opposite: five keys follow its header and
    // none belongs to it.
    const Row rows[] = {
        {"QXModelAssetCharacter", "Monetization", 5},
        {"QXModelAssetPowerup", "Gameplay properties", 22},
        {"QXModelObjectAssetUnit", "Movement", 3},
        {"QXModelObjectAssetLogic", "Properties", 7},
        // Headers without a group column hold nothing.
        {"QXModelObjectAssetTeleport", "Properties", 0},
    };
    for (const Row& row : rows) {
        QXModel* model = controller()->constructModel(row.className);
        // dynamic_cast gives null both when no attribute has this name and when it is not a group,
        // so the one check below covers both cases and protects the call of children().
        auto* group = dynamic_cast<QXPAttributeGroup*>(model->attributeNamed(row.group));
        ASSERT_NE(group, nullptr) << row.className;
        // The count is cast to int so that it is compared with the table's int in the same signed
        // type.
        EXPECT_EQ(static_cast<int>(group->children()->count()), row.children) << row.className << " " << row.group;
        model->release();
    }
}

} // namespace
