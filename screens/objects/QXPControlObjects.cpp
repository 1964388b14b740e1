/*
 * Fills the UI object factory with one creator per model class and gives the runtime its image
 * creator. Each creator casts the generic model to the class it needs and passes it to the
 * matching create function, whose node the screen then places under its UI root. The tilt control
 * is the exception, since one shared object serves all screens.
 */
#include "screens/objects/QXPControlObjects.h"

#include "model/catalog/QXModelObjectButton.h"
#include "model/catalog/QXModelObjectUi.h"
#include "runtime/QXPObjectFactory.h"
#include "screens/QXPUiObjectFactory.h"
#include "screens/objects/QXPObjectAccelerometer.h"
#include "screens/objects/QXPObjectCharacterSelector.h"
#include "screens/objects/QXPObjectEventObserver.h"
#include "screens/objects/QXPObjectImage.h"
#include "screens/objects/QXPObjectLoadingBar.h"
#include "screens/objects/QXPObjectManipulator.h"
#include "screens/objects/QXPObjectSwipeControl.h"
#include "screens/objects/QXPObjectText.h"

USING_NS_CC;

namespace {

// Gives null both for a null model and for one of another class, so the creators need a single
// test for the two cases.
template <class Model>
Model* as(QXModel* model)
{
    return dynamic_cast<Model*>(model);
}

// Carries no placement because every row here is registered as kRoot.
struct Row {
    const char* className;
    QXPUiObjectCreator create;
};

}  // namespace

void registerControlObjects()
{
    const Row rows[] = {
        {"QXModelObjectImage",
         [](QXModel* model, QXPScreen*) -> CCNode* {
             // The cast goes to the general object class, which is the type the runtime's image
             // creator below also hands to the same create function.
             auto* image = as<QXModelObject>(model);
             return image ? QXPObjectImage::create(image, 1.0f, true) : nullptr;
         }},
        {"QXModelObjectLabel",
         [](QXModel* model, QXPScreen*) -> CCNode* { return QXPObjectText::create(as<QXModelObjectLabel>(model)); }},
        {"QXModelObjectLoadingBar",
         [](QXModel* model, QXPScreen*) -> CCNode* {
             auto* bar = as<QXModelObjectLoadingBar>(model);
             return bar ? QXPObjectLoadingBar::create(bar) : nullptr;
         }},
        {"QXModelObjectManipulator",
         [](QXModel* model, QXPScreen*) -> CCNode* {
             // There is no test here: a failed cast reaches create as null.
             return QXPObjectButtonJoystick::create(as<QXModelObjectManipulator>(model));
         }},
        {"QXModelObjectSwipeControl",
         [](QXModel* model, QXPScreen*) -> CCNode* {
             auto* swipe = as<QXModelObjectSwipeControl>(model);
             return swipe ? QXPObjectSwipeControl::create(swipe) : nullptr;
         }},
        // The one shared tilt control takes the model; nothing is placed.
        {"QXModelObjectAccelerometer",
         [](QXModel* model, QXPScreen*) -> CCNode* {
             // The first matching model also brings the shared control into being; a model that
             // fails the cast leaves the control's current model in place.
             if (auto* tilt = as<QXModelObjectAccelerometer>(model))
                 QXPObjectAccelerometer::sharedInstance()->setModel(tilt);
             return nullptr;
         }},
        {"QXModelObjectEventObserver",
         [](QXModel* model, QXPScreen*) -> CCNode* {
             auto* observer = as<QXModelObjectEventObserver>(model);
             return observer ? QXPObjectEventObserver::create(observer) : nullptr;
         }},
        {"QXModelObjectCharacterSelector",
         [](QXModel* model, QXPScreen*) -> CCNode* {
             return QXPObjectCharacterSelector::create(as<QXModelObjectCharacterSelector>(model));
         }},
    };
    // The factory stores its own copy of the name and creator, so the local table may go away on
    // return.
    for (const Row& row : rows)
        QXPUiObjectFactory::registerClass(row.className, QXPUiPlacement::kRoot, row.create);
    // Here the caller chooses speed and looping, while an image placed by a screen gets a speed of
    // 1 and loops.
    QXPObjectFactory::setImageCreator([](QXModelObject* model, float speed, bool looped) -> CCNode* {
        return QXPObjectImage::create(model, speed, looped);
    });
}
