#pragma once
#include <functional>
#include <string>

namespace cocos2d {
class CCNode;
}
class QXModel;
class QXModelObject;
class QXPObject;

// The runtime object factory: a table of creators keyed by the object model's exact class
// name, filled by the world layer at start (the screens register the image node). Creators
// return autoreleased nodes, or null when the model yields nothing (a creator may call the
// factory again, as an instance does for the model it references).
class QXPObjectFactory {
public:
    using ObjectCreator = std::function<QXPObject*(QXModel* model)>;
    // The image node of an image model, playing at `speed`, looped or not.
    using ImageCreator = std::function<cocos2d::CCNode*(QXModelObject* model, float speed, bool looped)>;

    // A later registration of the same name replaces the creator; an empty one removes it.
    static void registerClass(const std::string& className, ObjectCreator create);
    static void unregisterClass(const std::string& className);
    static bool hasClass(const std::string& className);
    static void setImageCreator(ImageCreator create);
    // Empties both (tests).
    static void clear();

    // Null for a null model and for a class without a creator.
    static QXPObject* createFromModel(QXModel* model);
    // Null without an image creator.
    static cocos2d::CCNode* createImage(QXModelObject* model, float speed, bool looped);
};
