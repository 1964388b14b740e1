/*
 * Answers questions about size, shape, sprite and components by forwarding them to the asset that
 * the "Asset" attribute refers to. Every such query goes through asset(), which checks the type on
 * each call, so a changed reference takes effect at once.
 */
#include "model/flow/QXModelObjectAsset.h"
#include "base/DebugLog.h"
#include "model/flow/QXModelAsset.h"
#include "model/resources/QXModelPolygon.h"
#include "model/attributes/QXPAttributeAsset.h"

USING_NS_CC;

QXModelObjectAsset::QXModelObjectAsset(const std::string& className, const std::string& name)
    : QXModelObject(className, name)
{
    // The attribute is created here with kQXAttrAsset, which is what the cast relies on; the
    // pointer is kept for direct access.
    m_asset = static_cast<QXPAttributeAsset*>(addAttribute("Asset", kQXAttrAsset, 0, nullptr, 0));
}

QXModelAsset* QXModelObjectAsset::asset() const
{
    QXModel* value = m_asset->value();
    QXModelAsset* typed = dynamic_cast<QXModelAsset*>(value);
    // Readers ask every frame: one line per wrong value, not per call.
    if (value && !typed && value != m_reportedMismatch) {
        m_reportedMismatch = value;
        debugLog("[QXModelObjectAsset] - object type id mismatch");
    }
    return typed;
}

void QXModelObjectAsset::setAsset(QXModel* asset)
{
    m_asset->setValue(asset);
}

QXModelPolygon* QXModelObjectAsset::shapeModel()
{
    QXModelAsset* a = asset();
    return a ? a->shapeModel() : nullptr;
}

int QXModelObjectAsset::shapeType()
{
    QXModelAsset* a = asset();
    return a ? a->shapeType() : 0;
}

QXModelSpriteContainer* QXModelObjectAsset::displaySprite()
{
    QXModelAsset* a = asset();
    return a ? a->idleAnimationSprite() : nullptr;
}

std::vector<QXModel*> QXModelObjectAsset::assetComponents() const
{
    QXModelAsset* a = asset();
    return a ? a->components() : std::vector<QXModel*>();
}

bool QXModelObjectAsset::hasValidShape()
{
    QXModelAsset* a = asset();
    if (!a)
        return false;
    // Calls scale(), so the base scale and the state 0 curve at time 0 both count.
    const CCPoint s = scale(0, 0);
    return a->hasValidShape(s.x, s.y);
}
