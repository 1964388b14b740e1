#pragma once
#include <functional>
#include <string>

namespace cocos2d {
class CCNode;
}
class QXModel;
class QXPScreen;

// Where a screen puts what a creator returns.
enum class QXPUiPlacement {
    // A menu item alone in a new menu (tag 100, blocking by the model's "Block Touch") at the
    // model's z depth under the UI root.
    kButton,
    // A direct child of the UI root at the model's z depth.
    kRoot,
};

// Builds the UI object of a model for a screen: an autoreleased engine node, or null when there
// is nothing to place (a creator may instead hand the model to a shared object). A kButton
// creator returns an engine menu item.
using QXPUiObjectCreator = std::function<cocos2d::CCNode*(QXModel* model, QXPScreen* screen)>;

// The table of UI object creators by the model's exact class name. The UI object classes
// register themselves at start; a class without a row builds nothing.
class QXPUiObjectFactory {
public:
    struct Row {
        QXPUiPlacement placement;
        QXPUiObjectCreator create;
    };

    // A later registration of the same name replaces the row.
    static void registerClass(const std::string& className, QXPUiPlacement placement, QXPUiObjectCreator create);
    static void unregisterClass(const std::string& className);
    // Empties the table (tests).
    static void clear();
    // The row of that class, or null; valid until the table changes.
    static const Row* rowFor(const std::string& className);
};
