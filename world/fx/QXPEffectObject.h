#pragma once
// What the effect kinds (light, trail, flag, particles) take from the placed-asset object:
// the placed model, placement from it, the opacity factor and the follows-node flag.
//
// NOTE: this stands in for `QXPObjectAsset`, which the effect kinds derive from once it exists;
// then this class goes and its members are the asset's. Until then these kinds have no body,
// no components from the asset, no loop sound and no listeners (none of which they use).
#include "runtime/QXPAnimationChild.h"
#include "runtime/QXPObject.h"

class QXModelObjectAsset;
class QXModelSpriteContainer;
namespace cocos2d {
class CCTexture2D;
}

// The texture of its own that an effect draws a container with (null without one). The
// effects' "Texture" attributes do not pass the texture flag to their container, so the
// container is marked here: an effect that draws it needs that texture.
cocos2d::CCTexture2D* qxEffectTexture(QXModelSpriteContainer* container);

// An animation object reaches these kinds through QXPAnimationChild.
class QXPEffectObject : public QXPObject, public QXPAnimationChild {
public:
    QXModelObject* model() override;
    QXModelObjectAsset* assetModel() const { return m_model; }

    // Multiplies the effect's colour and opacity.
    void setOpacityFactor(float factor) override { m_opacityFactor = factor; }
    float opacityFactor() const { return m_opacityFactor; }
    // Set on objects that a linker attaches to another object.
    void setFollowsNode(bool follows) override { m_followsNode = follows; }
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
