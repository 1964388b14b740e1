#pragma once
#include <string>
#include "cocos2d.h"

class QXModel;
class QXModelComponent;
class QXPActionSubscriber;
class QXPInputController;
class QXPObject;

// A behaviour attached to one runtime object (its owner), set up from one component model.
// The owner ticks it every gameplay step (active or not: each kind tests its own flag), tells
// it of every state change and releases it when the owner goes. Components that take input
// implement QXPActionSubscriber and unsubscribe, from the controller they subscribed to, in
// their own destructor.
//
// Ownership: the owner holds the one reference; the owner pointer is not retained.
class QXComponent : public cocos2d::CCObject {
public:
    QXComponent() = default;
    // Unsubscribes from the controller it subscribed to (never reaching for the shared one).
    ~QXComponent() override;

    void update(float dt) override { (void)dt; }
    virtual void initWithModel(QXModelComponent* model) { (void)model; }
    virtual void setOwner(QXPObject* owner) { m_owner = owner; }
    // After each state change of the owner; read `owner()->state()`.
    virtual void ownerStateChanged() {}
    virtual void reset() {}
    virtual void setActive(bool active) { m_active = active; }
    virtual bool isActive() const { return m_active; }
    // Activity copied from another object's component at the same position (an object rebuilt
    // after a teleport). The base takes it through setActive; kinds that must keep their
    // velocity across the copy override it.
    virtual void takeCopiedActivity(bool active) { setActive(active); }

    QXPObject* owner() const { return m_owner; }

    // The component factory. A creator returns a new component (one reference, not
    // autoreleased); the factory then calls initWithModel.
    using Creator = QXComponent* (*)();
    // Keyed by the component model's exact class name; a later registration replaces one.
    static void registerCreator(const std::string& modelClassName, Creator creator);
    static void unregisterCreator(const std::string& modelClassName);
    static void clearCreators();
    // The runtime component for a component model: null for null, for a model that is not a
    // component model and for classes without a creator (those models are read directly by
    // the objects that use them). The caller owns the one reference.
    static QXComponent* createWithModel(QXModel* model);

protected:
    // Subscribes `subscriber` (this component's subscriber side) to the action with the
    // shared input controller, which the component holds from then on; every later call goes
    // to that same controller. Pass the same subscriber each time.
    void subscribeAction(int action, QXPActionSubscriber* subscriber, int filterId = 0);
    // Takes the subscriber out of the held controller's lists and lets the controller go.
    void unsubscribeActions();
    QXPInputController* inputController() const { return m_inputController; }

    bool m_active = false;
    QXPObject* m_owner = nullptr;

private:
    QXPInputController* m_inputController = nullptr;
    QXPActionSubscriber* m_subscriber = nullptr;
    int m_subscriptions = 0;
};
