/*
 * Stores the placement and size of one picture and converts them to and from dictionary text. The
 * picture is tied to its engine frame only through a name built from the id. Links to containers
 * and atlases are not stored here: containerOf searches the registered containers, and remove asks
 * the atlases to let go of the sprite.
 */
#include "model/resources/QXModelSprite.h"
#include "model/resources/QXModelAtlas.h"
#include "model/QXModelController.h"
#include "model/resources/QXModelSpriteContainer.h"

USING_NS_CC;

QXModelSprite::QXModelSprite() : QXModel("QXModelSprite", "Sprite") {}

std::string QXModelSprite::frameName() const
{
    return "QXModelSprite_ID" + std::to_string(id());
}

// Searches the containers one by one, so the cost grows with their number and their sprites.
QXModelSpriteContainer* QXModelSprite::containerOf() const
{
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef("QXModelSpriteContainer")) {
        auto* container = dynamic_cast<QXModelSpriteContainer*>(model);
        if (container && container->containsSprite(this))
            return container;
    }
    return nullptr;
}

void QXModelSprite::initWithEntry(const CCPlistValue& entry)
{
    QXModel::initWithEntry(entry);
    if (!entry)
        return;
    m_pos = entry.valueForKey("pos").pointValue();
    m_offset = entry.valueForKey("offset").pointValue();
    m_size = entry.valueForKey("size").sizeValue();
    m_sourceSize = entry.valueForKey("sourceSize").sizeValue();
    m_sourceRect = entry.valueForKey("sourceRect").rectValue();
}

// Uses the keys that initWithEntry reads. Two decimals are kept, so 10.126 comes back as 10.13.
CCDictionary* QXModelSprite::getDictionary()
{
    CCDictionary* dict = QXModel::getDictionary();
    dict->setObject(CCString::createWithFormat("{%.2f,%.2f}", m_pos.x, m_pos.y), "pos");
    dict->setObject(CCString::createWithFormat("{%.2f,%.2f}", m_offset.x, m_offset.y), "offset");
    dict->setObject(CCString::createWithFormat("{%.2f,%.2f}", m_size.width, m_size.height), "size");
    dict->setObject(CCString::createWithFormat("{%.2f,%.2f}", m_sourceSize.width, m_sourceSize.height),
                    "sourceSize");
    dict->setObject(CCString::createWithFormat("{{%.2f,%.2f},{%.2f,%.2f}}", m_sourceRect.origin.x,
                                               m_sourceRect.origin.y, m_sourceRect.size.width,
                                               m_sourceRect.size.height),
                    "sourceRect");
    return dict;
}

void QXModelSprite::remove()
{
    // The atlases must drop the sprite while it is still a registered model, before the base class
    // removes it.
    QXModelAtlas::removeSpriteFromAtlases(this);
    QXModel::remove();
}

QXModel* QXModelSprite::clone()
{
    QXModelSprite* copy = new QXModelSprite();
    // Registered first, then filled; membership of containers and atlases is left to the caller.
    QXModelController::sharedInstance()->addModel(copy, -1);
    copy->m_pos = m_pos;
    copy->m_offset = m_offset;
    copy->m_size = m_size;
    copy->m_sourceSize = m_sourceSize;
    copy->m_sourceRect = m_sourceRect;
    return copy;
}
