/*
 * Builds runtime components from component models through a table of creator functions, and keeps
 * the input subscriptions a component makes. Creators must be registered before a model of their
 * class is turned into a component. The first subscription takes a reference to the shared input
 * controller, and unsubscribing gives it back.
 */
#include "runtime/QXComponent.h"

#include <map>

#include "model/flow/QXModelComponent.h"
#include "runtime/QXPInputController.h"

namespace {

std::map<std::string, QXComponent::Creator>& creators()
{
    // Built on first use, so a registration made during another file's static initialisation still
    // finds a live table.
    static std::map<std::string, QXComponent::Creator> table;
    return table;
}

} // namespace

void QXComponent::registerCreator(const std::string& modelClassName, Creator creator)
{
    // Registering a null creator removes the entry, so a creator found in the table can be called
    // without a test.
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

QXComponent::~QXComponent()
{
    unsubscribeActions();
}

void QXComponent::subscribeAction(int action, QXPActionSubscriber* subscriber, int filterId)
{
    if (!subscriber) {
        return;
    }
    if (!m_inputController) {
        m_inputController = QXPInputController::sharedInputController();
        m_inputController->retain();
    }
    // One subscriber is remembered for all subscriptions; the count tells unsubscribeActions how
    // often to repeat its call.
    m_subscriber = subscriber;
    ++m_subscriptions;
    m_inputController->subscribeAction(action, subscriber, filterId);
}

void QXComponent::unsubscribeActions()
{
    // The member is cleared first, so a second call, such as the destructor's after a derived
    // class has already unsubscribed, returns early and does not release the controller twice.
    QXPInputController* controller = m_inputController;
    m_inputController = nullptr;
    if (!controller) {
        return;
    }
    // Each call takes one entry out of every action's list; as many calls as subscriptions
    // leave none behind.
    for (; m_subscriptions > 0; --m_subscriptions) {
        controller->unsubscribeComponent(m_subscriber);
    }
    m_subscriber = nullptr;
    controller->release();
}
