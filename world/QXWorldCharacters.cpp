/*
 * Registers one creator each for the placed character and powerup; the model is cast to the
 * matching class first, so create receives null when a model is of another type.
 */
#include "world/QXWorldCharacters.h"

#include "model/catalog/QXModelPlacedAssets.h"
#include "world/character/QXPObjectAssetCharacter.h"
#include "world/powerup/QXPObjectAssetPowerup.h"

void qxRegisterWorldCharacters()
{
    QXPObjectAsset::registerKind("QXModelObjectAssetCharacter", [](QXModelObjectAsset* model) -> QXPObjectAsset* {
        return QXPObjectAssetCharacter::create(dynamic_cast<QXModelObjectAssetCharacter*>(model));
    });
    QXPObjectAsset::registerKind("QXModelObjectAssetPowerup", [](QXModelObjectAsset* model) -> QXPObjectAsset* {
        return QXPObjectAssetPowerup::create(dynamic_cast<QXModelObjectAssetPowerup*>(model));
    });
}
