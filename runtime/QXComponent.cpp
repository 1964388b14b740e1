#include "runtime/QXComponent.h"

#include <map>

#include "model/flow/QXModelComponent.h"

namespace {

std::map<std::string, QXComponent::Creator>& creators()
{
    static std::map<std::string, QXComponent::Creator> table;
    return table;
}

} // namespace

void QXComponent::registerCreator(const std::string& modelClassName, Creator creator)
{
    if (creator) {
        creators()[modelClassName] = creator;
    } else {
        creators().erase(modelClassName);
    }
}

void QXComponent::unregisterCreator(const std::string& modelClassName)
{
    creators().erase(modelClassName);
}

void QXComponent::clearCreators()
{
    creators().clear();
}

QXComponent* QXComponent::createWithModel(QXModel* model)
{
    auto* componentModel = dynamic_cast<QXModelComponent*>(model);
    if (!componentModel) {
        return nullptr;
    }
    auto it = creators().find(componentModel->classNameRef());
    if (it == creators().end()) {
        return nullptr;
    }
    QXComponent* component = it->second();
    if (component) {
        component->initWithModel(componentModel);
    }
    return component;
}
