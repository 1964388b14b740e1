#pragma once
#include <string>
#include "model/attributes/QXAttributeTable.h"
#include "model/QXModel.h"

class QXModelScreen;
class QXPAttributeAction;

// A node of the screen-flow graph: it points at one screen model and carries action
// attributes that hold the links. Its first action attribute is the output side where links
// into the node arrive ("Load" on scene and UI nodes, "---" on the start node); every
// input-side action attribute (link side 1) leads to at most one other node.
class QXNode : public QXModel {
public:
    enum Slot { kPosition, kInput, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];

    // The screen (UI or scene) this node shows, or none. Not retained.
    QXModelScreen* linkedModel() const { return m_linkedModel; }
    void setLinkedModel(QXModelScreen* screen) { m_linkedModel = screen; }
    // Where links into the node arrive.
    QXPAttributeAction* inputAttribute() const;

    // Adds an input-side action attribute for every flow button, screen jump and event
    // observer of the linked screen that has none of its name yet.
    void syncInputActions();
    // Declares an input-side action attribute from a connections dictionary marked "isAction"
    // and lets it read its link.
    void restoreActionAttribute(const std::string& name, cocos2d::CCDictionary* dictionary);

    // The target node's screen of the input-side action attribute of that name, or none.
    QXModelScreen* followLink(const std::string& name) const;
    // The node that attribute leads to, or none.
    QXNode* linkTarget(const std::string& name) const;

    void attributeChanged(QXPAttribute* attribute) override;
    void remove() override;
    void copyFrom(QXModel* other) override;
    cocos2d::CCDictionary* getConnectionsDictionary() override;
    void initConnectionsWithDictionary(cocos2d::CCDictionary* entry) override;

protected:
    QXNode(const std::string& name, const std::string& className);
    QXPAttribute* attribute(Slot slot) const { return m_attrs[slot]; }

private:
    void addInputAction(const std::string& name);

    QXAttributeSlots<kSlotCount> m_attrs;
    QXModelScreen* m_linkedModel = nullptr;
};

// A gameplay scene's node; its "UI" input side leads to the UI shown over the scene.
class QXNodeScene : public QXNode {
public:
    enum Slot { kUI, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXNodeScene();

private:
    QXAttributeSlots<kSlotCount> m_attrs;
};

// A UI screen's node.
class QXNodeUI : public QXNode {
public:
    QXNodeUI();
    // Every "QXNodeUI" (start nodes excluded) with a linked screen rebuilds the Back To choices
    // of that screen's buttons. Only while the controller's refresh is on.
    static void refreshUINodes();

protected:
    QXNodeUI(const std::string& name, const std::string& className);
};

// The loading screen's node: its inherited output side is "---" and takes no link; its own
// "Load" input side leads to the first scene or UI after loading.
class QXNodeUIStart : public QXNodeUI {
public:
    enum Slot { kLoad, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    QXNodeUIStart();

private:
    QXAttributeSlots<kSlotCount> m_attrs;
};
