#pragma once
#include "model/flow/QXModelObject.h"

class QXModelAsset;
class QXModelPolygon;
class QXModelSound;
class QXPAttributeAsset;

// An object model that places an asset in a scene through its "Asset" attribute. Every getter
// that reads the asset answers as without one when "Asset" names no QXModelAsset.
class QXModelObjectAsset : public QXModelObject {
public:
    // The referenced asset's collision shape model, or none.
    virtual QXModelPolygon* shapeModel();
    // The referenced asset's shape type; 0 without an asset.
    virtual int shapeType();
    // None in the base; the asset object kinds return their asset's idle sound.
    virtual QXModelSound* idleSound() { return nullptr; }

    // The asset's idle animation sprite, or none.
    QXModelSpriteContainer* displaySprite() override;

    QXPAttributeAsset* assetAttribute() const { return m_asset; }
    void setAsset(QXModel* asset);
    // The "Asset" value when it is a QXModelAsset, else none.
    QXModelAsset* asset() const;
    // A copy of the asset's component list; empty without an asset.
    std::vector<QXModel*> assetComponents() const;
    // The asset's shape validity at this object's scale at time 0 in state 0; false without
    // an asset.
    bool hasValidShape();

protected:
    // Declares "Asset" after the transform attributes.
    QXModelObjectAsset(const std::string& className, const std::string& name);

private:
    QXPAttributeAsset* m_asset = nullptr;
    mutable const QXModel* m_reportedMismatch = nullptr;
};
