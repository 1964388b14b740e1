#pragma once
#include <string>
#include <vector>

namespace cocos2d {
class CCObject;
}

// The "Event" key of a move or iso-jump component: "kButton-" + control name + "-0",
// "kSwitch-" + name + "-0" or "-1", "kSwipe-" + name + "-0" to "-3", or a plain key such as
// "kEventStart". The kind runs to the first "-" and the index follows the last one, so a
// control name may itself contain "-".
struct QXComponentEventKey {
    std::string kind;
    std::string name;
    std::string index;

    static QXComponentEventKey parse(const std::string& key);

    // One subscription of a control event: the action and whether it reaches the press
    // handler (else the release handler).
    struct Binding {
        int action;
        bool press;
    };
    // Buttons and switches: press on 11 and release on 12 for index "0", exchanged for any
    // other index (the B side of a switch acts on the opposite edge). Swipes: the press handler
    // on 13 to 16 by the index's first character. Nothing for other kinds.
    std::vector<Binding> bindings() const;

    // Whether the sender node's user object is an action-button, switch or swipe control
    // model whose "Name" is exactly the name token.
    bool matchesControl(cocos2d::CCObject* sender) const;
};
