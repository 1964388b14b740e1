/*
 * Subscribes handlers to actions and, when an action arrives, runs the matching ones in the order
 * they were bound.
 */
#include "world/components/QXComponentInput.h"

void QXComponentInput::bind(int action, Handler handler)
{
    m_bindings.push_back(Binding{action, std::move(handler)});
    subscribeAction(action, this, 0);
}

void QXComponentInput::bindEventKey(const QXComponentEventKey& key, const Handler& pressed,
                                    const Handler& released)
{
    for (const QXComponentEventKey::Binding& binding : key.bindings()) {
        bind(binding.action, binding.press ? pressed : released);
    }
}

void QXComponentInput::dispatch(int action, cocos2d::CCObject* sender)
{
    // Keeps this component alive while a handler runs (a handler may end the owner).
    retain();
    // Iterating over a copy keeps the loop valid if a handler calls `bind`; a handler added that
    // way first runs at the next dispatch.
    const std::vector<Binding> bindings = m_bindings;
    for (const Binding& binding : bindings) {
        if (binding.action == action) {
            binding.handler(sender);
        }
    }
    release();
}
