#pragma once
// What the effect kinds (light, trail, flag, particles) take from the placed-asset object:
// the placed model, placement from it, the opacity factor and the follows-node flag.
//
// NOTE: this stands in for `QXPObjectAsset`, which the effect kinds derive from once it exists;
// then this class goes and its members are the asset's. Until then these kinds have no body,
// no components from the asset, no loop sound and no listeners (none of which they use).
#include "runtime/QXPObject.h"

class QXModelObjectAsset;

class QXPEffectObject : public QXPObject {
public:
    QXModelObject* model() override;
    QXModelObjectAsset* assetModel() const { return m_model; }

    // Multiplies the effect's colour and opacity.
    virtual void setOpacityFactor(float factor) { m_opacityFactor = factor; }
    float opacityFactor() const { return m_opacityFactor; }
    // Set on objects that a linker attaches to another object.
    void setFollowsNode(bool follows) { m_followsNode = follows; }
    bool followsNode() const { return m_followsNode; }

    // `point` in the parent's space converted into the game-field node's space; unchanged
    // without a game-field node or when the parent is the game-field node.
    cocos2d::CCPoint toGameField(const cocos2d::CCPoint& point);
    // The position in game-field space.
    cocos2d::CCPoint gameFieldPosition() { return toGameField(getPosition()); }

protected:
    // Position, rotation and scale from the model at time 0 in state 0; type flags 0x20.
    // The model is not owned (the model controller keeps it).
    explicit QXPEffectObject(QXModelObjectAsset* model);
    void forgetModel() { m_model = nullptr; }

private:
    QXModelObjectAsset* m_model = nullptr;
    float m_opacityFactor = 1.0f;
    bool m_followsNode = false;
};
