#pragma once
#include <map>
#include <utility>
#include "cocos2d.h"

class QXModelAnimation;
class QXModelObject;

// Plays one animation model as a node tree: one child node per supported child model (units,
// particles, lights, trails, flags and powerups through the runtime object factory; images
// through the factory's image creator), placed by the model's transform at time 0 in state 0.
// Its clock runs at the animation's speed while the node is visible; at the end of each pass
// (time past the duration) it starts again at 0, calls the finish callback, and, when not
// looped, pauses its image children and stops its particle children. Key frames are counted
// at 30 per second.
//
// Ownership: `create` hands it over autoreleased; its user retains it once and releases it
// once. The children are its engine children. The animation model and the finish target are
// not retained.
class QXPAnimationObject : public cocos2d::CCNode {
public:
    // `owner` is accepted for the callers' sake and not kept: the object finds its place
    // through its parents. `applySpawnerFlags`: built runtime objects take their model's
    // spawner flag. A null animation gives an empty object.
    static QXPAnimationObject* create(QXModelAnimation* animation, cocos2d::CCNode* owner,
                                      bool applySpawnerFlags);

    ~QXPAnimationObject() override;

    void update(float dt) override;
    // With a parent, the parent's z order.
    int getZOrder() const override;
    // The object and its children take the parent's tag.
    void setParent(cocos2d::CCNode* parent) override;
    // The children take the same visibility.
    void setVisible(bool visible) override;

    // trunc(duration x 30); 0 without an animation.
    int frameCount() const;
    // The union of the children's rects around the object's position, computed once at
    // construction.
    cocos2d::CCRect boundingRect() const { return m_bounds; }
    void pause();
    void resume();
    // Clock at 0 (the model's too), image children restarted, particle emitters reset.
    void restart();
    // Clock at 0 (the model's too), image children's frame animations and particle emitters
    // stopped.
    void reset();
    // Every image child shows frame `index` of its sprite list (wrapping).
    void setFrame(int index);
    // Called with no argument at the end of every pass; target not retained. Null clears it.
    void setFinishCallback(cocos2d::SEL_CallFunc callback, cocos2d::CCObject* target);
    // Every runtime object child gets the node.
    void setGameFieldNode(cocos2d::CCNode* node);
    void setOpacityFactor(float factor);
    float opacityFactor() const { return m_opacityFactor; }
    // See QXPObject::fieldZOrder.
    int fieldZOrder();
    // The node built for the animation's i-th child model, or null.
    cocos2d::CCNode* objectAtIndex(int index) const;

    float time() const { return m_time; }
    QXModelAnimation* animation() const { return m_animation; }

private:
    QXPAnimationObject(QXModelAnimation* animation, bool applySpawnerFlags);
    void build(bool applySpawnerFlags);
    cocos2d::CCNode* buildChild(QXModelObject* model, bool applySpawnerFlags);
    void computeBounds();
    // Pause (images) and stop (particles) at the end of a pass that does not loop.
    void endPass();

    enum class ChildKind { kObject, kParticles, kImage };
    struct Child {
        QXModelObject* model;
        cocos2d::CCNode* node; // retained; also an engine child of this object
        ChildKind kind;
    };
    // Children by model, in model-id order (stable from run to run; the pointer breaks ties).
    using Key = std::pair<unsigned int, const QXModelObject*>;
    const Child* childFor(const QXModelObject* model) const;
    template <class Call>
    void forEachChild(ChildKind kind, Call call);

    float m_time = 0.0f;
    cocos2d::CCRect m_bounds;
    cocos2d::SEL_CallFunc m_finishCallback = nullptr;
    cocos2d::CCObject* m_finishTarget = nullptr;
    QXModelAnimation* m_animation;
    std::map<Key, Child> m_children;
    float m_opacityFactor = 1.0f;
};
