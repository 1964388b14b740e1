/*
 * Turns loosely typed catalog data into values that the asset and choice code can use directly.
 * The typed readers turn a missing attribute into null, and the key parser turns text into a match
 * rule that later tests compare with asset ids. The obstacle list supplies ids in the same decimal
 * form that the parser accepts.
 */
#include "model/catalog/QXCatalogTables.h"
#include <cerrno>
#include <climits>
#include <cstdlib>
#include "model/resources/QXModelAnimation.h"
#include "model/QXModelController.h"
#include "model/resources/QXModelPolygon.h"
#include "model/resources/QXModelSound.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "model/attributes/QXPAttributeAnimation.h"
#include "model/attributes/QXPAttributeShape.h"
#include "model/attributes/QXPAttributeSound.h"
#include "model/attributes/QXPAttributeSprite.h"

QXModelAnimation* qxAnimationIn(QXPAttribute* attribute)
{
    // A null pointer stays null through static_cast, so the test below covers it. The cast does
    // not check the kind, which the caller must guarantee.
    auto* animation = static_cast<QXPAttributeAnimation*>(attribute);
    return animation ? animation->value() : nullptr;
}

QXModelSpriteContainer* qxAnimationSourceIn(QXPAttribute* attribute)
{
    auto* animation = static_cast<QXPAttributeAnimation*>(attribute);
    return animation ? animation->sourceSprite() : nullptr;
}

QXModelSound* qxSoundIn(QXPAttribute* attribute)
{
    auto* sound = static_cast<QXPAttributeSound*>(attribute);
    return sound ? sound->value() : nullptr;
}

QXModelSpriteContainer* qxSpriteIn(QXPAttribute* attribute)
{
    auto* sprite = static_cast<QXPAttributeSprite*>(attribute);
    return sprite ? sprite->value() : nullptr;
}

QXModelPolygon* qxShapeIn(QXPAttribute* attribute)
{
    auto* shape = static_cast<QXPAttributeShape*>(attribute);
    return shape ? shape->value() : nullptr;
}

QXAffectedAsset QXAffectedAsset::parse(const std::string& key, bool allowAll)
{
    QXAffectedAsset result;
    // This test precedes the digit check, which would reject the minus sign.
    if (allowAll && key == "-1") {
        result.m_all = true;
        return result;
    }
    // Ten digits are enough for 4294967295 and far too few to overflow strtoull.
    if (key.empty() || key.size() > 10) {
        return result;
    }
    for (char c : key) {
        if (c < '0' || c > '9') {
            return result;
        }
    }
    unsigned long long id = std::strtoull(key.c_str(), nullptr, 10);
    // Ten digits can still exceed the id type: "4294967296" matches none here instead of wrapping
    // to id 0. Leading zeros are accepted, so "007" gives 7.
    if (id > UINT_MAX) {
        return result;
    }
    result.m_one = true;
    result.m_id = static_cast<unsigned int>(id);
    return result;
}

std::vector<std::string> qxObstacleIdKeys()
{
    std::vector<std::string> keys;
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef("QXModelAssetObstacle")) {
        keys.push_back(std::to_string(model->id()));
    }
    return keys;
}
