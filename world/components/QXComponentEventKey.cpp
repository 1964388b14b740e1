/*
 * Splits an event key into kind, name and index, turns kind and index into action subscriptions,
 * and tests whether an action's sender is the control the key names.
 */
#include "world/components/QXComponentEventKey.h"

#include "cocos2d.h"
#include "model/QXModel.h"
#include "runtime/QXPInputController.h"

QXComponentEventKey QXComponentEventKey::parse(const std::string& key)
{
    QXComponentEventKey parsed;
    const size_t first = key.find('-');
    if (first == std::string::npos) {
        parsed.kind = key;
        return parsed;
    }
    parsed.kind = key.substr(0, first);
    const size_t last = key.rfind('-');
    // With a single dash, both searches find the same position and the index stays empty.
    // "kSwitch-A" thus has no index, and `bindings` treats it like any index other than "0".
    if (last == first) {
        parsed.name = key.substr(first + 1);
        return parsed;
    }
    parsed.name = key.substr(first + 1, last - first - 1);
    parsed.index = key.substr(last + 1);
    return parsed;
}

std::vector<QXComponentEventKey::Binding> QXComponentEventKey::bindings() const
{
    if (kind == "kButton" || kind == "kSwitch") {
        const bool straight = index == "0";
        return {{kActionButtonPressed, straight}, {kActionButtonReleased, !straight}};
    }
    if (kind == "kSwipe" && !index.empty() && index[0] >= '0' && index[0] <= '3') {
        // The swipe actions must stay consecutive, as "kSwipe-pad-2" becomes kActionSwipeLeft + 2.
        return {{kActionSwipeLeft + (index[0] - '0'), true}};
    }
    return {};
}

bool QXComponentEventKey::matchesControl(cocos2d::CCObject* sender) const
{
    auto* node = dynamic_cast<cocos2d::CCNode*>(sender);
    auto* model = node ? dynamic_cast<QXModel*>(node->getUserObject()) : nullptr;
    if (!model) {
        return false;
    }
    if (!model->isClass("QXModelObjectButtonControl") && !model->isClass("QXModelObjectButtonSwitch") &&
        !model->isClass("QXModelObjectSwipeControl")) {
        return false;
    }
    return model->name() == name;
}
