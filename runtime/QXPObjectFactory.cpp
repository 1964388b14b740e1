/*
 * Keeps one table of creators by class name plus a single image creator, and makes runtime nodes
 * by looking up a model's class name and calling the creator found there. Registration has to come
 * before creation, since a name without a row gives null.
 */
#include "runtime/QXPObjectFactory.h"

#include <map>

#include "model/QXModel.h"

namespace {

struct Tables {
    std::map<std::string, QXPObjectFactory::ObjectCreator> objects;
    QXPObjectFactory::ImageCreator image;
};

Tables& tables()
{
    // Built on the first call, so even a static initialiser elsewhere can register a class and
    // find the map ready.
    static Tables t;
    return t;
}

} // namespace

void QXPObjectFactory::registerClass(const std::string& className, ObjectCreator create)
{
    if (create) {
        tables().objects[className] = std::move(create);
    } else {
        tables().objects.erase(className);
    }
}

void QXPObjectFactory::unregisterClass(const std::string& className)
{
    tables().objects.erase(className);
}

bool QXPObjectFactory::hasClass(const std::string& className)
{
    return tables().objects.count(className) != 0;
}

void QXPObjectFactory::setImageCreator(ImageCreator create)
{
    tables().image = std::move(create);
}

void QXPObjectFactory::clear()
{
    tables().objects.clear();
    tables().image = nullptr;
}

QXPObject* QXPObjectFactory::createFromModel(QXModel* model)
{
    if (!model) {
        return nullptr;
    }
    auto it = tables().objects.find(model->classNameRef());
    if (it == tables().objects.end()) {
        return nullptr;
    }
    // A copy: the creator may register or replace rows while it runs.
    ObjectCreator create = it->second;
    return create(model);
}

cocos2d::CCNode* QXPObjectFactory::createImage(QXModelObject* model, float speed, bool looped)
{
    if (!tables().image) {
        return nullptr;
    }
    // Copied so that a creator that replaces or clears the image creator doesn't destroy itself
    // while it runs.
    ImageCreator create = tables().image;
    return create(model, speed, looped);
}
