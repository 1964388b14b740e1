#pragma once
// The object models that screens and levels place besides images, buttons, unlockers and
// asset objects: text label, character selector, event observer, object group, instance,
// loading bar, swipe control, manipulator, accelerometer and parallax background.
#include <initializer_list>
#include "model/attributes/QXAttributeTable.h"
#include "model/flow/QXModelObject.h"
#include "model/catalog/QXCatalogTables.h"

namespace cocos2d {
class CCLabelBMFont;
}

class QXModelAnimation;
class QXModelFont;
class QXModelSound;
class QXModelSpriteContainer;

// Object classes of the catalog clone through their registry creator (QXModelObject's own
// clone makes a plain "QXModelObject").
#define QX_CATALOG_CLONE \
    QXModel* clone() override { return QXModel::clone(); }

// A text: the user's text, a score, or the checkpoint section's name, in a bitmap font.
class QXModelObjectLabel : public QXModelObject {
public:
    enum Slot { kAction, kWorld, kScoreType, kAmount, kAlignment, kText, kFont, kTracking, kStickToEdge, kAutohide,
                kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[4];

    QXModelObjectLabel();
    QX_CATALOG_CLONE

    const std::string& action() const { return m_attrs.enumValue(kAction); }
    const std::string& world() const { return m_attrs.enumValue(kWorld); }
    const std::string& scoreType() const { return m_attrs.enumValue(kScoreType); }
    const std::string& amount() const { return m_attrs.enumValue(kAmount); }
    const std::string& text() const { return m_attrs.stringValue(kText); }
    float autohide() const { return m_attrs.floatValue(kAutohide); }
    bool stickToEdge() const { return m_attrs.boolValue(kStickToEdge); }
    int tracking() const { return m_attrs.floatAttr(kTracking)->intValue(); }
    // 0 left, 1 centre, 2 right; a user-text label is always centred.
    int textAlignment() const;
    // The font model that "Font" names, or none (also for a model of another class).
    QXModelFont* font() const;
    // The label's font label, anchored for its alignment, with its tracking and, for a user
    // text or the checkpoint section's name, that text (score and counter texts are the
    // runtime's). Owned by the caller; none without a font model or a loadable font file.
    cocos2d::CCLabelBMFont* buildText();
    cocos2d::CCPoint anchorPoint() const;
    // The text buildText sets, when it sets one.
    bool initialText(std::string& text) const;
    const cocos2d::CCSize& calculatedSize() const { return m_calculatedSize; }
    QXPAttribute* attribute(Slot slot) const { return m_attrs[slot]; }

    // "World" offers "kGlobal", "kCurrentWorld" and the screen key of every scene node's
    // screen, on every label (refresh on only).
    static void refreshAllLabelWorldItems();

    cocos2d::CCSize defaultSize() override;
    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    cocos2d::CCDictionary* getDictionary() override;
    void initConnectionsWithDictionary(cocos2d::CCDictionary* entry) override;
    void attributeChanged(QXPAttribute* attribute) override;

private:
    void refreshText();
    void refreshWorldItems();

    QXAttributeSlots<kSlotCount> m_attrs;
    cocos2d::CCSize m_calculatedSize{100.0f, 100.0f};
};

class QXModelObjectCharacterSelector : public QXModelObject {
public:
    enum Slot { kLabelsGroup, kLabelVisibility, kLabelVerticalSpacing, kLabelName, kUnlockGroup, kUnlockButton,
                kUnlockYes, kUnlockNo, kUnlockSuggestion, kPropertiesGroup, kSpread, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];

    QXModelObjectCharacterSelector();
    QX_CATALOG_CLONE

    int labelFontId() const;
    int labelVerticalSpacing() const { return m_attrs.floatAttr(kLabelVerticalSpacing)->intValue(); }
    bool labelVisibility() const { return m_attrs.boolValue(kLabelVisibility); }
    float spread() const { return m_attrs.floatValue(kSpread); }
    QXModelAnimation* unlockButton() const;
    QXModelAnimation* unlockSuggestion() const;
    QXModelSound* unlockYes() const;
    QXModelSound* unlockNo() const;
    QXPAttribute* attribute(Slot slot) const { return m_attrs[slot]; }

    void attributeChanged(QXPAttribute* attribute) override;

private:
    QXAttributeSlots<kSlotCount> m_attrs;
};

// Watches an event (game over, a score reaching a limit, ...) and follows its screen-flow link.
class QXModelObjectEventObserver : public QXModelObject {
public:
    enum Slot { kPropertiesGroup, kEventType, kLimitNumber, kPlaysBeforeRedirect, kFunctionGroup, kFunction,
                kPauseCurrentWorld, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[2];

    QXModelObjectEventObserver();
    QX_CATALOG_CLONE

    const std::string& eventType() const { return m_attrs.enumValue(kEventType); }
    const std::string& function() const { return m_attrs.enumValue(kFunction); }
    float limitNumber() const { return m_attrs.floatValue(kLimitNumber); }
    float playsBeforeRedirect() const { return m_attrs.floatValue(kPlaysBeforeRedirect); }
    bool pauseCurrentWorld() const { return m_attrs.boolValue(kPauseCurrentWorld); }
    QXPAttribute* attribute(Slot slot) const { return m_attrs[slot]; }

    cocos2d::CCSize defaultSize() override { return cocos2d::CCSize(60.0f, 60.0f); }
    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    void attributeChanged(QXPAttribute* attribute) override;

private:
    QXAttributeSlots<kSlotCount> m_attrs;
};

// Objects drawn as one group, optionally depth-sorted.
class QXModelObjectGroup : public QXModelObject {
public:
    enum Slot { kAutoDepthSorting, kSortDirection, kSortOrder, kIsGroupExpanded, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[2];

    QXModelObjectGroup();
    ~QXModelObjectGroup() override;
    QX_CATALOG_CLONE

    bool containsObject(QXModel* model) const { return m_children->containsObject(model); }
    bool hasSeveralObjects() const { return m_children->count() > 1; }
    bool containsCharacter() const { return m_containsCharacter; }
    bool autoDepthSorting() const { return m_attrs.boolValue(kAutoDepthSorting); }
    const std::string& sortDirection() const { return m_attrs.enumValue(kSortDirection); }
    const std::string& sortOrder() const { return m_attrs.enumValue(kSortOrder); }
    // The member object models, retained, in file order.
    cocos2d::CCArray* children() const { return m_children; }

    cocos2d::CCArray* groupMembers() override { return m_children; }
    void dropModelLinks() override;
    void addGroupMember(QXModelObject* member) override;
    cocos2d::CCDictionary* getConnectionsDictionary() override;
    // Appends the objects of "objects"; the group's own id and non-objects are skipped.
    void initConnectionsWithDictionary(cocos2d::CCDictionary* entry) override;

private:
    QXAttributeSlots<kSlotCount> m_attrs;
    cocos2d::CCArray* m_children;
    bool m_containsCharacter = false;
};

// Places another object model again. Forwarding follows at most kMaxReferenceSteps instances,
// so a ring of instances (or one that names itself) ends with no answer.
class QXModelObjectInstance : public QXModelObject {
public:
    static constexpr int kMaxReferenceSteps = 16;

    QXModelObjectInstance();
    QX_CATALOG_CLONE

    QXModel* referencedModel() const { return m_reference; }
    int referenceId() const { return m_referenceId; }
    void setReference(QXModelObject* model);
    // The first model along the chain of references that is not an instance; none without one
    // or past the step limit. What the object factory builds.
    QXModelObject* resolvedReference() const;

    bool isSpawner() override;
    float spawnRate() override;
    QXModelSpriteContainer* displaySprite() override;
    cocos2d::CCDictionary* getConnectionsDictionary() override;
    void initConnectionsWithDictionary(cocos2d::CCDictionary* entry) override;
    void copyFrom(QXModel* other) override;

private:
    QXModelObject* m_reference = nullptr;
    int m_referenceId = 0;
};

class QXModelObjectLoadingBar : public QXModelObject {
public:
    QXModelObjectLoadingBar() : QXModelObject("QXModelObjectLoadingBar", "Loading Bar") {}
    QX_CATALOG_CLONE
};

class QXModelObjectSwipeControl : public QXModelObject {
public:
    QXModelObjectSwipeControl() : QXModelObject("QXModelObjectSwipeControl", "Untitled") {}
    QX_CATALOG_CLONE
};

// The on-screen joystick.
class QXModelObjectManipulator : public QXModelObject {
public:
    enum Slot { kPropertiesGroup, kSensitivity, kControlStyle, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[1];

    QXModelObjectManipulator();
    QX_CATALOG_CLONE

    float sensitivity() const { return m_attrs.floatValue(kSensitivity); }
    const std::string& controlStyle() const { return m_attrs.enumValue(kControlStyle); }
    QXPAttribute* manipulatorAttribute(Slot slot) const { return m_attrs[slot]; }

protected:
    QXModelObjectManipulator(const std::string& className, const std::string& name);

private:
    QXAttributeSlots<kSlotCount> m_attrs;
};

class QXModelObjectAccelerometer : public QXModelObjectManipulator {
public:
    enum Slot { kControlType, kActiveAxes, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[2];

    QXModelObjectAccelerometer();

    const std::string& controlType() const { return m_attrs.enumValue(kControlType); }
    const std::string& activeAxes() const { return m_attrs.enumValue(kActiveAxes); }
    QXPAttribute* attribute(Slot slot) const { return m_attrs[slot]; }

    cocos2d::CCSize defaultSize() override { return cocos2d::CCSize(60.0f, 60.0f); }
    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    void attributeChanged(QXPAttribute* attribute) override;

private:
    void refreshControls();

    QXAttributeSlots<kSlotCount> m_attrs;
};

// A tiled layer of a gameplay scene that scrolls at its own speed.
class QXModelObjectBackground : public QXModelObject {
public:
    enum Slot { kImage, kSpeed, kPropertiesGroup, kTilingOffset, kFixedRotation, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];

    QXModelObjectBackground();
    QX_CATALOG_CLONE

    float speed() const { return m_attrs.floatValue(kSpeed); }
    float tilingOffset() const { return m_attrs.floatValue(kTilingOffset); }
    bool fixedRotation() const { return m_attrs.boolValue(kFixedRotation); }
    QXModelSpriteContainer* displaySprite() override;

private:
    QXAttributeSlots<kSlotCount> m_attrs;
};

// Hides inherited attributes that an object does not use; not saveable ones write no
// "visible" key.
void qxHideInherited(std::initializer_list<QXPAttribute*> attributes, bool saveable);
