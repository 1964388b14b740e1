#pragma once
// The placed asset objects besides units: the placed character and powerup, which take every
// value from their asset; the effect and trigger objects, which carry their own attributes and
// collision shape; particle systems with their emitters; and paths.
#include <vector>
#include "model/flow/QXModelObjectAsset.h"
#include "model/attributes/QXPAttributeColor.h"
#include "model/attributes/QXPAttributeGradient.h"
#include "model/catalog/QXCatalogTables.h"

class QXModelAnimation;
class QXModelAssetCharacter;
class QXModelAssetPowerup;
class QXModelObjectAssetParticlesEmitter;
class QXPAttributeFloat;
class QXPAttributePoint;

// Places a character asset. Every getter answers none, 0 or false unless "Asset" names a
// QXModelAssetCharacter.
class QXModelObjectAssetCharacter : public QXModelObjectAsset {
public:
    QXModelObjectAssetCharacter();

    QXModelAssetCharacter* character() const;
    QXModelAnimation* defaultAnimation() const;
    QXModelAnimation* shootingAnimation() const;
    QXModelAnimation* bulletAnimation() const;
    QXModelAnimation* jumpAnimation() const;
    QXModelAnimation* moveAnimation() const;
    QXModelAnimation* defeatedAnimation() const;
    QXModelSound* jumpSound() const;
    QXModelSound* shootSound() const;
    QXModelSound* defeatedSound() const;
    QXModelSound* groundCollisionSound() const;
    bool castShadow() const;
    bool autoTilt() const;
    float cameraShake() const;
    float cameraFlash() const;
    float fallAttribute() const;

    QXModel* clone() override;
};

// Places a powerup asset. Every getter answers none, 0, false or an empty key unless "Asset"
// names a QXModelAssetPowerup; the appearance chance is then 0.
class QXModelObjectAssetPowerup : public QXModelObjectAsset {
public:
    QXModelObjectAssetPowerup();

    QXModelAssetPowerup* powerup() const;
    std::string powerupType() const;
    QXModelAnimation* idleAnimation() const;
    QXModelAnimation* startAnimation() const;
    std::string animationPlacement() const;
    std::string animationBehaviour() const;
    QXModelSound* startSound() const;
    QXModelSound* endSound() const;
    QXModelSound* idleSound() override;
    int rewardCoins() const;
    int rewardPoints() const;
    bool showCoinReward() const;
    bool showPointsReward() const;
    float duration() const;
    float cameraShake() const;
    float cameraFlash() const;
    int appearanceChance() const;

    QXModel* clone() override;
};

// The objects that own their collision shape (not an attribute, never written) and answer a
// default size of their own. Name, shape, hidden opacity and size come from one table by class.
class QXModelObjectAssetShaped : public QXModelObjectAsset {
public:
    ~QXModelObjectAssetShaped() override;

    // The own shape; classes without one answer the asset's.
    QXModelPolygon* shapeModel() override;
    int shapeType() override;
    cocos2d::CCSize defaultSize() override { return m_defaultSize; }
    QXModelPolygon* ownShape() const { return m_ownShape; }

protected:
    explicit QXModelObjectAssetShaped(const char* className);

private:
    QXModelPolygon* m_ownShape = nullptr;
    cocos2d::CCSize m_defaultSize;
};

// Declares Derived::kAttributes (and clones as Derived).
template <class Derived, size_t N>
class QXCatalogObject : public QXModelObjectAssetShaped {
public:
    const QXAttributeSlots<N>& slots() const { return m_slots; }
    QXModel* clone() override { return qxCloneRegistered(static_cast<Derived*>(this), false); }

protected:
    explicit QXCatalogObject(const char* className) : QXModelObjectAssetShaped(className)
    {
        m_slots.declare(this, Derived::kAttributes);
    }

    QXAttributeSlots<N> m_slots;
};

// A textured strip that waves (flag) or follows its object (trail): the same nine attributes
// with different defaults.
template <class Derived>
class QXModelObjectAssetRibbon : public QXCatalogObject<Derived, 9> {
public:
    enum Slot {
        kImageGroup, kTexture, kPropertiesGroup, kStartWidth, kEndWidth, kSpeed, kLength, kWaveHeight,
        kWaveLength, kSlotCount
    };
    QXModelSpriteContainer* texture() const { return qxSpriteIn(this->m_slots[kTexture]); }
    float startWidth() const { return this->m_slots.floatValue(kStartWidth); }
    float endWidth() const { return this->m_slots.floatValue(kEndWidth); }
    float speed() const { return this->m_slots.floatValue(kSpeed); }
    float length() const { return this->m_slots.floatValue(kLength); }
    float waveHeight() const { return this->m_slots.floatValue(kWaveHeight); }
    float waveLength() const { return this->m_slots.floatValue(kWaveLength); }

protected:
    using QXCatalogObject<Derived, 9>::QXCatalogObject;
};

class QXModelObjectAssetFlag : public QXModelObjectAssetRibbon<QXModelObjectAssetFlag> {
public:
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelObjectAssetFlag();
};

class QXModelObjectAssetTrail : public QXModelObjectAssetRibbon<QXModelObjectAssetTrail> {
public:
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelObjectAssetTrail();
};

class QXModelObjectAssetGatekeeper : public QXCatalogObject<QXModelObjectAssetGatekeeper, 2> {
public:
    enum Slot { kPropertiesGroup, kPassedAmount, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelObjectAssetGatekeeper();

    float passedAmount() const { return m_slots.floatValue(kPassedAmount); }
};

class QXModelObjectAssetLight : public QXCatalogObject<QXModelObjectAssetLight, 4> {
public:
    enum Slot { kPropertiesGroup, kRadius, kColor, kCastShadow, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelObjectAssetLight();

    float radius() const { return m_slots.floatValue(kRadius); }
    const QXColor& color() const { return m_slots.colorAttr(kColor)->color(); }
    bool castShadow() const { return m_slots.boolValue(kCastShadow); }
};

class QXModelObjectAssetMirror : public QXCatalogObject<QXModelObjectAssetMirror, 2> {
public:
    enum Slot { kPropertiesGroup, kColor, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelObjectAssetMirror();

    const QXColor& color() const { return m_slots.colorAttr(kColor)->color(); }
};

// Changes the objects that touch it; an empty modifier leaves that value alone.
class QXModelObjectAssetLogic : public QXCatalogObject<QXModelObjectAssetLogic, 8> {
public:
    enum Slot {
        kPropertiesGroup, kPositionModifier, kRotationModifier, kScaleModifier, kLinearVelocityModifier,
        kAngularVelocityModifier, kAffectedAsset, kAffectOperation, kSlotCount
    };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[2];
    QXModelObjectAssetLogic();

    QXPAttributePoint* positionModifierAttribute() const { return m_slots.pointAttr(kPositionModifier); }
    QXPAttributeFloat* rotationModifierAttribute() const { return m_slots.floatAttr(kRotationModifier); }
    QXPAttributePoint* scaleModifierAttribute() const { return m_slots.pointAttr(kScaleModifier); }
    QXPAttributePoint* linearVelocityModifierAttribute() const { return m_slots.pointAttr(kLinearVelocityModifier); }
    QXPAttributeFloat* angularVelocityModifierAttribute() const { return m_slots.floatAttr(kAngularVelocityModifier); }
    const std::string& affectedAsset() const { return m_slots.enumValue(kAffectedAsset); }
    // "None", empty text and keys that are no whole decimal number match no asset.
    QXAffectedAsset affectedAssetChoice() const { return QXAffectedAsset::parse(affectedAsset(), false); }
    const std::string& affectOperation() const { return m_slots.enumValue(kAffectOperation); }
};

class QXModelObjectAssetScreenJump : public QXCatalogObject<QXModelObjectAssetScreenJump, 3> {
public:
    enum Slot { kPropertiesGroup, kFunction, kPauseCurrentWorld, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[1];
    QXModelObjectAssetScreenJump();

    const std::string& function() const { return m_slots.enumValue(kFunction); }
    bool pauseCurrentWorld() const { return m_slots.boolValue(kPauseCurrentWorld); }
};

class QXModelObjectAssetTeleport : public QXCatalogObject<QXModelObjectAssetTeleport, 6> {
public:
    enum Slot { kPropertiesGroup, kGroupId, kDeleteInputObject, kSingleUse, kExitOnly, kSearchRadius, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelObjectAssetTeleport();

    float groupId() const { return m_slots.floatValue(kGroupId); }
    bool deleteInputObject() const { return m_slots.boolValue(kDeleteInputObject); }
    bool singleUse() const { return m_slots.boolValue(kSingleUse); }
    bool exitOnly() const { return m_slots.boolValue(kExitOnly); }
    float searchRadius() const { return m_slots.floatValue(kSearchRadius); }
};

// A particle system of several emitters (separate models that "Emitters" lists by id).
class QXModelObjectAssetParticles : public QXCatalogObject<QXModelObjectAssetParticles, 2> {
public:
    enum Slot { kPropertiesGroup, kEmitters, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXModelObjectAssetParticles();

    // In list order.
    std::vector<QXModelObjectAssetParticlesEmitter*> emitters() const;
};

// One emitter: the parameters of one engine quad particle system. Its inherited "Position"
// carries a random variation, the spread of the emission point.
class QXModelObjectAssetParticlesEmitter : public QXCatalogObject<QXModelObjectAssetParticlesEmitter, 18> {
public:
    enum Slot {
        kImageGroup, kTexture, kPropertiesGroup, kTotalParticles, kEmissionRate, kBlendAdditive, kStartSize,
        kEndSize, kStartSpin, kEndSpin, kGravity, kRadialAcceleration, kSpeed, kAngle, kLife, kColor,
        kColorVariation, kPositionType, kSlotCount
    };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[1];
    QXModelObjectAssetParticlesEmitter();

    QXModelSpriteContainer* texture() const { return qxSpriteIn(m_slots[kTexture]); }
    int totalParticles() const { return m_slots.floatAttr(kTotalParticles)->intValue(); }
    float emissionRate() const { return m_slots.floatValue(kEmissionRate); }
    bool blendAdditive() const { return m_slots.boolValue(kBlendAdditive); }
    float startSize() const { return m_slots.floatValue(kStartSize); }
    float startSizeVariation() const { return m_slots.floatAttr(kStartSize)->variation(); }
    float endSize() const { return m_slots.floatValue(kEndSize); }
    float endSizeVariation() const { return m_slots.floatAttr(kEndSize)->variation(); }
    float startSpin() const { return m_slots.floatValue(kStartSpin); }
    float startSpinVariation() const { return m_slots.floatAttr(kStartSpin)->variation(); }
    float endSpin() const { return m_slots.floatValue(kEndSpin); }
    float endSpinVariation() const { return m_slots.floatAttr(kEndSpin)->variation(); }
    const cocos2d::CCPoint& gravity() const { return m_slots.pointValue(kGravity); }
    float radialAcceleration() const { return m_slots.floatValue(kRadialAcceleration); }
    float radialAccelerationVariation() const { return m_slots.floatAttr(kRadialAcceleration)->variation(); }
    float speed() const { return m_slots.floatValue(kSpeed); }
    float speedVariation() const { return m_slots.floatAttr(kSpeed)->variation(); }
    float angle() const { return m_slots.floatValue(kAngle); }
    float angleVariation() const { return m_slots.floatAttr(kAngle)->variation(); }
    float life() const { return m_slots.floatValue(kLife); }
    float lifeVariation() const { return m_slots.floatAttr(kLife)->variation(); }
    // The stop stored exactly at the position, else opaque black.
    QXColor colorAt(float position) const;
    QXColor colorVariationAt(float position) const;
    const std::string& positionTypeKey() const { return m_slots.enumValue(kPositionType); }
    // The engine's position type: 1 relative, 2 grouped, 0 free and any other key.
    int positionType() const;
};

// A polyline that carries characters or assets along it. Its "Asset" enum shares its data key
// with the inherited "Asset" reference (the enum in the attributes file, the empty reference in
// the connections file).
class QXModelObjectAssetPath : public QXCatalogObject<QXModelObjectAssetPath, 10> {
public:
    enum Slot {
        kPropertiesGroup, kSearchRadius, kSpeed, kAttractionForce, kKeepVelocity, kImageDirection, kPlayMode,
        kAffectedAsset, kAsset, kImageTransition, kSlotCount
    };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[4];
    QXModelObjectAssetPath();

    float searchRadius() const { return m_slots.floatValue(kSearchRadius); }
    float speed() const { return m_slots.floatValue(kSpeed); }
    float attractionForce() const { return m_slots.floatValue(kAttractionForce); }
    bool keepVelocity() const { return m_slots.boolValue(kKeepVelocity); }
    bool imageDirection() const { return m_slots.boolValue(kImageDirection); }
    const std::string& playMode() const { return m_slots.enumValue(kPlayMode); }
    const std::string& affectedAsset() const { return m_slots.enumValue(kAffectedAsset); }
    // The "Asset" enum key: "-1" or an obstacle id.
    const std::string& asset() const { return m_slots.enumValue(kAsset); }
    QXAffectedAsset assetChoice() const { return QXAffectedAsset::parse(asset(), true); }
    const std::string& imageTransition() const { return m_slots.enumValue(kImageTransition); }

    // In the object's local coordinates, in order.
    const std::vector<cocos2d::CCPoint>& points() const { return m_points; }
    void setPoints(std::vector<cocos2d::CCPoint> points) { m_points = std::move(points); }

    QXModelPolygon* shapeModel() override { return nullptr; }
    int shapeType() override { return 1; }
    void update(float dt) override;
    // The object read, then "points" appended in order (a missing key is an empty list).
    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    // The object entry with "points" as "{%.3f,%.3f}" texts, always written.
    cocos2d::CCDictionary* getDictionary() override;
    void copyFrom(QXModel* other) override;
    // "Image Transition" shows only for a ping-pong path with image direction; "Asset" only for
    // "kAssets".
    void attributeChanged(QXPAttribute* attribute) override;

private:
    void updateImageTransitionVisibility();

    std::vector<cocos2d::CCPoint> m_points;
};
