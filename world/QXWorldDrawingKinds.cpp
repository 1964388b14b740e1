/*
 * Registers factory creators for lights, trails, flags and particles, all produced by one template
 * that pairs a runtime class with its model class.
 */
#include "world/QXWorldDrawingKinds.h"

#include "model/catalog/QXModelPlacedAssets.h"
#include "runtime/QXPObjectFactory.h"
#include "world/fx/QXPObjectAssetFlag.h"
#include "world/fx/QXPObjectAssetLight.h"
#include "world/fx/QXPObjectAssetParticles.h"
#include "world/fx/QXPObjectAssetTrail.h"

namespace {
// A creator for kind K built from model class M; null for a model of another class.
template <class K, class M>
QXPObjectFactory::ObjectCreator creatorOf()
{
    // K::create is called even when the cast fails, so each K has to accept a null model and
    // return null for it.
    return [](QXModel* model) -> QXPObject* { return K::create(dynamic_cast<M*>(model)); };
}
} // namespace

void qxRegisterWorldDrawingKinds()
{
    QXPObjectFactory::registerClass("QXModelObjectAssetLight", creatorOf<QXPObjectAssetLight, QXModelObjectAssetLight>());
    QXPObjectFactory::registerClass("QXModelObjectAssetTrail", creatorOf<QXPObjectAssetTrail, QXModelObjectAssetTrail>());
    QXPObjectFactory::registerClass("QXModelObjectAssetFlag", creatorOf<QXPObjectAssetFlag, QXModelObjectAssetFlag>());
    QXPObjectFactory::registerClass("QXModelObjectAssetParticles",
                                    creatorOf<QXPObjectAssetParticles, QXModelObjectAssetParticles>());
}
