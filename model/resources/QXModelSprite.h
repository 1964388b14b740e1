#pragma once
#include "model/QXModel.h"

namespace cocos2d {
class CCSprite;
class CCSpriteFrame;
}
class QXModelSpriteContainer;

// One picture of an atlas. At run time it is the sprite frame "QXModelSprite_ID<id>" that the
// atlas files put into the sprite-frame cache.
class QXModelSprite : public QXModel {
public:
    QXModelSprite();

    const cocos2d::CCPoint& pos() const { return m_pos; }
    void setPos(const cocos2d::CCPoint& pos) { m_pos = pos; }
    const cocos2d::CCRect& sourceRect() const { return m_sourceRect; }
    void setSourceRect(const cocos2d::CCRect& rect) { m_sourceRect = rect; }
    const cocos2d::CCPoint& offset() const { return m_offset; }
    void setOffset(const cocos2d::CCPoint& offset) { m_offset = offset; }
    const cocos2d::CCSize& sourceSize() const { return m_sourceSize; }
    void setSourceSize(const cocos2d::CCSize& size) { m_sourceSize = size; }
    const cocos2d::CCSize& size() const { return m_size; }
    void setSize(const cocos2d::CCSize& size) { m_size = size; }
    bool textureFlag() const { return m_textureFlag; }
    void setTextureFlag(bool flag) { m_textureFlag = flag; }

    // "QXModelSprite_ID<id>".
    std::string frameName() const;
    // A new autoreleased engine sprite of the frame, anchored at its centre; none without frame.
    cocos2d::CCSprite* createSprite() const;
    // The frame from the sprite-frame cache, or none. Owned by the cache.
    cocos2d::CCSpriteFrame* spriteFrame() const;
    // The first registered container that lists this sprite, or none.
    QXModelSpriteContainer* containerOf() const;

    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    cocos2d::CCDictionary* getDictionary() override;
    // Takes the sprite out of every atlas first, repacking each.
    void remove() override;
    // Same geometry; attributes and the texture flag are not copied.
    QXModel* clone() override;

private:
    cocos2d::CCPoint m_pos;
    cocos2d::CCRect m_sourceRect;
    cocos2d::CCPoint m_offset;
    cocos2d::CCSize m_sourceSize;
    cocos2d::CCSize m_size;
    bool m_textureFlag = false;
};
