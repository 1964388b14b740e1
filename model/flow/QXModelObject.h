#pragma once
#include "model/attributes/QXAttributeTable.h"
#include "model/flow/QXModelCompound.h"

class QXPAttributeGroup;
class QXModelSpriteContainer;

// Base of every placeable object model (UI objects and asset objects). The transform getters
// that take a time and an object state add that state's animation curve, evaluated at the
// time, to the attribute's value; a state without a curve adds 0.
class QXModelObject : public QXModelCompound {
public:
    // The registry's "QXModelObject" (and "QXModelObjectAsset") creator.
    QXModelObject();

    virtual void setPosition(const cocos2d::CCPoint& position);
    virtual void addPositionKey(const cocos2d::CCPoint& value, float time, int state);
    virtual cocos2d::CCPoint position(float time, int state);
    virtual cocos2d::CCPoint positionOffsetAt(float time, int state);
    virtual void setScale(const cocos2d::CCPoint& scale);
    virtual void addScaleKey(const cocos2d::CCPoint& value, float time, int state);
    virtual cocos2d::CCPoint scale(float time, int state);
    virtual cocos2d::CCPoint scaleOffsetAt(float time, int state);
    virtual void setRotation(float rotation);
    virtual void addRotationKey(float value, float time, int state);
    virtual float rotation(float time, int state);
    virtual float rotationOffsetAt(float time, int state);
    virtual float opacity(float time, int state);
    // Always the curve of state 0.
    virtual float opacityOffsetAt(float time);
    virtual bool isSpawner() { return false; }
    virtual float spawnRate() { return 0.0f; }
    // The sprite container that shows the object; none in the base. Not owned.
    virtual QXModelSpriteContainer* displaySprite() { return nullptr; }
    // The display sprite's frame size at its current time, or 100 x 100 without one.
    virtual cocos2d::CCSize defaultSize();

    // Member list of an object group (retaining, owned by the group); none for other objects.
    // Level-section copies use it to rebuild the members of copied groups.
    virtual cocos2d::CCArray* groupMembers() { return nullptr; }
    // Appends a member to a group; nothing for other objects.
    virtual void addGroupMember(QXModelObject*) {}

    // Z depths stay within +-kMaxZDepth, far beyond what an editor writes, so that the offsets the
    // world adds to them (a bullet one below its character, a jump animation 500 above its owner,
    // a group's depth added to its members') stay inside the int range.
    static constexpr int kMaxZDepth = 1000000;
    int zDepth() const { return m_zDepth; }
    void setZDepth(int zDepth) { m_zDepth = zDepth < -kMaxZDepth ? -kMaxZDepth : zDepth > kMaxZDepth ? kMaxZDepth : zDepth; }
    cocos2d::CCPoint randomPosition();
    float randomRotation();
    void setOpacity(float opacity);
    // The position re-anchored to the visible screen: within 30% of a design edge it keeps its
    // distance from the matching visible edge.
    cocos2d::CCPoint screenPosition(float time, int state);
    bool isHidden();

    enum Slot { kTransform, kPosition, kRotation, kScale, kHidden, kLocked, kOpacity, kSlotCount };
    QXPAttributeGroup* transformAttribute() const;
    QXPAttributePoint* positionAttribute() const { return m_slots.pointAttr(kPosition); }
    QXPAttributeFloat* rotationAttribute() const { return m_slots.floatAttr(kRotation); }
    QXPAttributePoint* scaleAttribute() const { return m_slots.pointAttr(kScale); }
    QXPAttributeBoolean* hiddenAttribute() const { return m_slots.boolAttr(kHidden); }
    QXPAttributeBoolean* lockedAttribute() const { return m_slots.boolAttr(kLocked); }
    QXPAttributeFloat* opacityAttribute() const { return m_slots.floatAttr(kOpacity); }

    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    cocos2d::CCDictionary* getDictionary() override;
    // A plain "QXModelObject" named "Untitled", registered, with this model's values.
    QXModel* clone() override;
    void copyFrom(QXModel* other) override;
    void attributeChanged(QXPAttribute*) override {}

protected:
    // For the catalog's object classes: declares the transform attributes after "Name".
    QXModelObject(const std::string& className, const std::string& name);

private:
    QXAttributeSlots<kSlotCount> m_slots;
    int m_zDepth = 0;
};
