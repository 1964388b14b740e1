/*
 * Connects the trigger classes to the code that creates world objects: each model class name is
 * registered with a creator made from one shared template. It also gives the teleport queue the
 * function that turns a teleport into its node.
 */
#include "world/triggers/QXWorldTriggers.h"

#include "model/catalog/QXModelPlacedAssets.h"
#include "world/QXPTeleportDestination.h"
#include "world/triggers/QXPObjectAssetGatekeeper.h"
#include "world/triggers/QXPObjectAssetLogic.h"
#include "world/triggers/QXPObjectAssetMirror.h"
#include "world/triggers/QXPObjectAssetPath.h"
#include "world/triggers/QXPObjectAssetScreenJump.h"
#include "world/triggers/QXPObjectAssetTeleport.h"

namespace {

// A creator for kind K over model class M: null for a model of another class.
cocos2d::CCNode* teleportNode(QXPObjectAssetTeleport* teleport)
{
    return teleport;
}

template <class K, class M>
QXPObjectAsset::KindCreator creatorOf()
{
    return [](QXModelObjectAsset* model) -> QXPObjectAsset* {
        // The cast comes before K::create because the factory passes only the base model type. A
        // null model or one of another class ends as null instead of a wrongly typed pointer.
        auto* typed = dynamic_cast<M*>(model);
        return typed ? K::create(typed) : nullptr;
    };
}

} // namespace

void qxRegisterWorldTriggers()
{
    // The name and the template's model class have to be kept in step by hand, as the compiler
    // does not compare them.
    QXPObjectAsset::registerKind("QXModelObjectAssetLogic",
                                 creatorOf<QXPObjectAssetLogic, QXModelObjectAssetLogic>());
    QXPObjectAsset::registerKind("QXModelObjectAssetGatekeeper",
                                 creatorOf<QXPObjectAssetGatekeeper, QXModelObjectAssetGatekeeper>());
    QXPObjectAsset::registerKind("QXModelObjectAssetScreenJump",
                                 creatorOf<QXPObjectAssetScreenJump, QXModelObjectAssetScreenJump>());
    QXPObjectAsset::registerKind("QXModelObjectAssetTeleport",
                                 creatorOf<QXPObjectAssetTeleport, QXModelObjectAssetTeleport>());
    QXPObjectAsset::registerKind("QXModelObjectAssetMirror",
                                 creatorOf<QXPObjectAssetMirror, QXModelObjectAssetMirror>());
    QXPObjectAsset::registerKind("QXModelObjectAssetPath", creatorOf<QXPObjectAssetPath, QXModelObjectAssetPath>());
    // Arrivals of the scene's teleport queue appear at the teleport's node.
    qxSetTeleportNodeOf(&teleportNode);
}
