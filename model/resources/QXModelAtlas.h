#pragma once
#include "model/QXModel.h"

class QXModelSprite;
class QXPAttributeFloat;

// One texture atlas: its sprites and the size they are packed into. The image and frame list
// are the data folder's "data/atlases/atlas_ID<id>.plist".
class QXModelAtlas : public QXModel {
public:
    QXModelAtlas();
    ~QXModelAtlas() override;

    cocos2d::CCArray* sprites() const { return m_sprites; }
    void addSprite(QXModelSprite* sprite);
    bool containsSprite(const QXModelSprite* sprite) const;
    // "data/atlases/atlas_ID<id>.plist".
    std::string plistPath() const;

    // Packs the sprites again, largest height first, rows from the top left; each sprite's pos
    // becomes its place, (0, 0) when it does not fit.
    void repack();
    // Takes the sprite out of every registered atlas that lists it and repacks those.
    static void removeSpriteFromAtlases(QXModelSprite* sprite);

    QXPAttributeFloat* widthAttribute() const { return m_width; }
    QXPAttributeFloat* heightAttribute() const { return m_height; }
    QXPAttributeFloat* paddingAttribute() const { return m_padding; }

    void initConnectionsWithDictionary(cocos2d::CCDictionary* entry) override;
    cocos2d::CCDictionary* getConnectionsDictionary() override;

private:
    cocos2d::CCArray* m_sprites;
    QXPAttributeFloat* m_width = nullptr;
    QXPAttributeFloat* m_height = nullptr;
    QXPAttributeFloat* m_padding = nullptr;
};
