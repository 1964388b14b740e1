#pragma once
#include <vector>
#include "model/attributes/QXPAttribute.h"

// A link end between two models (the screen-flow graph and elsewhere). Link side 1 is an input
// side, linked to at most one output side; link side 0 is an output side, linked from any number
// of input sides. Every link is recorded on both ends; links are plain pointers that both ends
// dissolve when either is unlinked or destroyed.
class QXPAttributeAction : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrAction;
    QXPAttributeAction(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}
    ~QXPAttributeAction() override;

    bool isInputSide() const { return m_linkSide == 1; }
    bool isOutputSide() const { return m_linkSide == 0; }
    bool isLinkable() const { return m_linkable; }
    void setLinkable(bool linkable) { m_linkable = linkable; }

    // Links an input side with an output side, in either order; the input side leaves its
    // former output side. Two input or two output sides stay unlinked.
    void linkTo(QXPAttributeAction* other);
    void unlinkAll();
    // Output side only: dissolves the link with that input side.
    void removeLink(QXPAttributeAction* input);
    bool isLinkedTo(const QXPAttributeAction* other) const;
    // An input side's list holds its one output side; an output side's every input side.
    const std::vector<QXPAttributeAction*>& links() const { return m_links; }
    // An input side's output side, or none.
    QXPAttributeAction* linkedOutput() const;

    void initConnectionsWithDictionary(cocos2d::CCDictionary* value) override;
    cocos2d::CCDictionary* getConnectionsDictionary() override;
    void copyFrom(QXPAttribute* other) override;
    void unlink() override { unlinkAll(); }

private:
    void clearLinkOf(QXPAttributeAction* input);
    static void linksChanged();

    std::vector<QXPAttributeAction*> m_links;
    bool m_linkable = true;
};
