#pragma once
#include <functional>
#include <string>

namespace cocos2d {
class CCNode;
struct CCPoint;
}
class QXModelObject;
class QXPScreenScene;

// Builders of the section children that are not runtime objects of the factory: the world's
// buttons ("QXModelObjectButton") and groups ("QXModelObjectGroup"). A builder puts its node on
// the scene's game field itself (at the model's z depth) and returns it, or null; the creation
// queue then keeps it for the section's linkers. Registered once at start by the owners of
// those classes; a later registration replaces, an empty one removes.
using QXPSectionChildBuilder =
    std::function<cocos2d::CCNode*(QXPScreenScene* scene, QXModelObject* model, const cocos2d::CCPoint& offset)>;
void qxRegisterSectionChildBuilder(const std::string& className, QXPSectionChildBuilder builder);
const QXPSectionChildBuilder* qxSectionChildBuilder(const std::string& className);
