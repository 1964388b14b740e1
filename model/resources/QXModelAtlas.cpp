/*
 * Keeps the sprite list of an atlas and works out where each sprite lies in its area. Repacking
 * reads the width, height and padding attributes afresh and writes the result into the sprites
 * themselves. Adding a sprite or loading the list does not repack, whereas removing a sprite
 * through removeSpriteFromAtlases() does.
 */
#include "model/resources/QXModelAtlas.h"
#include <algorithm>
#include <vector>
#include "model/QXModelIdList.h"
#include "model/resources/QXModelSprite.h"
#include "model/QXNumeric.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/resources/QXRectPackNode.h"

USING_NS_CC;

QXModelAtlas::QXModelAtlas() : QXModel("QXModelAtlas", "Atlas"), m_sprites(new CCArray())
{
    auto declare = [this](const char* name) {
        return static_cast<QXPAttributeFloat*>(addAttribute(name, kQXAttrFloat, 0, nullptr, 0));
    };
    m_width = declare("width");
    m_width->setMin(128);
    m_width->setMax(4096);
    m_height = declare("height");
    m_height->setMin(128);
    m_height->setMax(4096);
    m_padding = declare("padding");
}

QXModelAtlas::~QXModelAtlas()
{
    m_sprites->release();
}

void QXModelAtlas::addSprite(QXModelSprite* sprite)
{
    m_sprites->addObject(sprite);
}

bool QXModelAtlas::containsSprite(const QXModelSprite* sprite) const
{
    return sprite && m_sprites->containsObject(sprite);
}

std::string QXModelAtlas::plistPath() const
{
    return "data/atlases/atlas_ID" + std::to_string(id()) + ".plist";
}

void QXModelAtlas::repack()
{
    std::vector<QXModelSprite*> order;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_sprites, object) {
        auto* sprite = static_cast<QXModelSprite*>(object);
        // Cleared up front, so a sprite that finds no room does not keep a place from an earlier
        // packing.
        sprite->setPos(CCPointZero);
        order.push_back(sprite);
    }
    // Tallest first; among equal heights the higher id first.
    std::stable_sort(order.begin(), order.end(), [](QXModelSprite* a, QXModelSprite* b) {
        // Sprites with ids 1, 2, 3 and heights 64, 32, 64 are placed in the order 3, 1, 2.
        if (a->size().height != b->size().height)
            return a->size().height > b->size().height;
        return a->id() > b->id();
    });
    // Fractions are cut off: a width of 512.9 packs as 512.
    const float w = static_cast<float>(qxTruncToInt(m_width->value()));
    const float h = static_cast<float>(qxTruncToInt(m_height->value()));
    const float padding = static_cast<float>(qxTruncToInt(m_padding->value()));
    QXRectPackNode root(w, h);
    for (QXModelSprite* sprite : order) {
        // Padding is added once per dimension: with padding 2, a 100 by 50 sprite takes a 102 by
        // 52 box, and its pos is the origin of that box.
        auto placed = root.insert(sprite->size().width + padding, sprite->size().height + padding);
        if (placed)
            sprite->setPos(placed->origin);
    }
}

void QXModelAtlas::removeSpriteFromAtlases(QXModelSprite* sprite)
{
    if (!sprite)
        return;
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef("QXModelAtlas")) {
        auto* atlas = dynamic_cast<QXModelAtlas*>(model);
        if (!atlas || !atlas->containsSprite(sprite))
            continue;
        // Taken off the list before repacking, so its space is free for the others; its own pos
        // stays as it was.
        atlas->m_sprites->removeObject(sprite);
        atlas->repack();
    }
}

void QXModelAtlas::initConnectionsWithDictionary(CCDictionary* entry)
{
    qxAppendModelsById<QXModelSprite>(entry, "sprites", m_sprites, "QXModelAtlas");
}

CCDictionary* QXModelAtlas::getConnectionsDictionary()
{
    CCDictionary* dict = QXModel::getConnectionsDictionary();
    dict->setObject(qxModelIdList(m_sprites), "sprites");
    return dict;
}
