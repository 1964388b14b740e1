#pragma once
#include "model/attributes/QXPAttribute.h"

class QXModelAnimation;
class QXModelSpriteContainer;

// Refers to an animation model that the attribute owns: the model is registered, the attribute
// retains it, removes it from the registry on `unlink`, and a copy of the attribute gets its
// own copy of the animation.
class QXPAttributeAnimation : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrAnimation;
    QXPAttributeAnimation(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}
    ~QXPAttributeAnimation() override;

    QXModelAnimation* value() const { return m_animation; }
    // The container the animation was built from, while the animation has a frame.
    QXModelSpriteContainer* sourceSprite() const;
    // None is ignored. Gives the animation the looped flag, then tells the owner.
    void setAnimation(QXModelAnimation* animation);
    bool isLooped() const { return m_looped; }
    void setLooped(bool looped);
    // Makes the animation a one-frame animation showing the container (a registered image
    // object model); none leaves it without frames.
    void setSingleSprite(QXModelSpriteContainer* container);

    // An id that names a model of another class counts as none.
    void initConnectionsWithDictionary(cocos2d::CCDictionary* value) override;
    cocos2d::CCDictionary* getConnectionsDictionary() override;
    void copyFrom(QXPAttribute* other) override;
    void dropModelLinks() override;
    void unlink() override;
    // A flag row default is the looped flag.
    void setDeclaredDefault(const QXAttributeDefault& def) override;

private:
    // Takes a reference of its own on a registered animation; adopts an unregistered one.
    void adopt(QXModelAnimation* animation);

    QXModelAnimation* m_animation = nullptr;
    QXModelSpriteContainer* m_sourceSprite = nullptr;
    bool m_looped = true;
};
