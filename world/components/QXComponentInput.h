#pragma once
#include <functional>
#include <vector>
#include "runtime/QXComponent.h"
#include "runtime/QXPActionSubscriber.h"
#include "world/components/QXComponentEventKey.h"

// A component that takes game actions: each `bind` subscribes one handler to one action with
// the shared input controller (filter 0: every sender reaches the handler, which matches the
// sender itself). The base leaves that same controller when the component goes.
//
// A bound action reaches its handler on both edges the controller reports for it: action
// buttons raise 11 on press and 12 on release, switches and swipes raise their action once.
class QXComponentInput : public QXComponent, public QXPActionSubscriber {
public:
    using Handler = std::function<void(cocos2d::CCObject* sender)>;

    void actionPressed(int action, cocos2d::CCObject* sender) override { dispatch(action, sender); }
    void actionReleased(int action, cocos2d::CCObject* sender) override { dispatch(action, sender); }

protected:
    void bind(int action, Handler handler);
    // Binds every action of an "Event" key: its press edges to `pressed`, its release edges to
    // `released`.
    void bindEventKey(const QXComponentEventKey& key, const Handler& pressed, const Handler& released);

private:
    void dispatch(int action, cocos2d::CCObject* sender);

    struct Binding {
        int action;
        Handler handler;
    };
    std::vector<Binding> m_bindings;
};
