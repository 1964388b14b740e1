#pragma once

namespace cocos2d {
class CCNode;
}
class QXPObjectAssetTeleport;

// The node at which a teleport makes its arrivals appear. The teleport kind installs the
// conversion when it registers (its class derives from a node); without one the scene's
// teleport queue drops its requests.
using QXPTeleportNodeOf = cocos2d::CCNode* (*)(QXPObjectAssetTeleport* teleport);
void qxSetTeleportNodeOf(QXPTeleportNodeOf convert);
cocos2d::CCNode* qxTeleportNode(QXPObjectAssetTeleport* teleport);
