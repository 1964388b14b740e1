#pragma once
#include "model/QXModel.h"

namespace cocos2d {
class CCSprite;
class CCSpriteFrame;
class CCTexture2D;
}
class QXModelSprite;
class QXPAttributeFloat;

// An ordered list of sprites played at 30 frames per second; one sprite is a still picture.
class QXModelSpriteContainer : public QXModel {
public:
    QXModelSpriteContainer();
    ~QXModelSpriteContainer() override;

    int spriteCount() const;
    // None out of range.
    QXModelSprite* spriteAt(int index) const;
    bool containsSprite(const QXModelSprite* sprite) const;
    // Appends a sprite (retained) and passes it the texture flag.
    void addSprite(QXModelSprite* sprite);
    cocos2d::CCArray* sprites() const { return m_sprites; }

    float animationSpeed() const { return m_animationSpeed; }
    void setAnimationSpeed(float speed) { m_animationSpeed = speed; }
    float duration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    const cocos2d::CCPoint& offset() const { return m_offset; }
    bool textureFlag() const { return m_textureFlag; }
    // Stores the flag and passes it to every sprite.
    void setTextureFlag(bool flag);

    // The model's current time becomes animation speed x t.
    void setTime(float t);
    // Index of the sprite shown at the current time: (int)(time x 30) modulo the count, never
    // negative; -1 without sprites.
    int currentFrameIndex() const;
    // Source size and size of the sprite shown now; zero without sprites.
    cocos2d::CCSize currentFrameSize() const;
    cocos2d::CCSize currentFrameSpriteSize() const;
    // A negative index counts as 0, one past the end wraps; none without sprites.
    cocos2d::CCSpriteFrame* spriteFrameAt(int index) const;

    // An engine sprite showing the container: a still sprite for one usable frame, else one
    // that runs the frame animation (action tag 76). The caller owns one reference. None
    // without a usable frame.
    cocos2d::CCSprite* createAnimation(float speed, bool loop);
    // The container's own texture for effect drawing (texture flag set): the sprite's image
    // from data/effects, else from data/images; none otherwise. Owned by the texture cache.
    cocos2d::CCTexture2D* texture() const;

    QXPAttributeFloat* brightnessAttribute() const { return m_brightness; }
    QXPAttributeFloat* contrastAttribute() const { return m_contrast; }
    QXPAttributeFloat* hueAttribute() const { return m_hue; }
    QXPAttributeFloat* saturationAttribute() const { return m_saturation; }

    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    cocos2d::CCDictionary* getDictionary() override;
    void initConnectionsWithDictionary(cocos2d::CCDictionary* entry) override;
    cocos2d::CCDictionary* getConnectionsDictionary() override;
    // Removes every sprite from the registry first.
    void remove() override;
    // Copies every sprite too; duration = copied sprites / 30, speed 1, offset (0, 0).
    QXModel* clone() override;

private:
    float m_animationSpeed = 1.0f;
    float m_duration = 0.0f;
    cocos2d::CCArray* m_sprites;
    cocos2d::CCPoint m_offset;
    bool m_textureFlag = false;
    QXPAttributeFloat* m_brightness = nullptr;
    QXPAttributeFloat* m_contrast = nullptr;
    QXPAttributeFloat* m_hue = nullptr;
    QXPAttributeFloat* m_saturation = nullptr;
};
