#pragma once
#include "model/attributes/QXPAttribute.h"

class QXModelSpriteContainer;

// Refers to a sprite container (registry-owned, not retained), resolved in the connections
// pass. The sprite flag is handed to every container the attribute is given.
class QXPAttributeSprite : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrSprite;
    QXPAttributeSprite(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}

    QXModelSpriteContainer* value() const { return m_container; }
    // Stores the container (none clears it), passes it the sprite flag, then tells the owner.
    void setValue(QXModelSpriteContainer* container);
    bool spriteFlag() const { return m_spriteFlag; }
    void setSpriteFlag(bool flag) { m_spriteFlag = flag; }

    void initConnectionsWithDictionary(cocos2d::CCDictionary* value) override;
    cocos2d::CCDictionary* getConnectionsDictionary() override;
    // The reference, not the sprite flag.
    void copyFrom(QXPAttribute* other) override;
    // A flag row default is the sprite flag.
    void setDeclaredDefault(const QXAttributeDefault& def) override;

private:
    QXModelSpriteContainer* m_container = nullptr;
    bool m_spriteFlag = false;
};
