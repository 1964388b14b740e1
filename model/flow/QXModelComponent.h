#pragma once
#include "model/QXModel.h"

class QXModelCompound;
class QXModelSpriteContainer;

// Base of the component models; each belongs to at most one compound, which lists it.
class QXModelComponent : public QXModel {
public:
    explicit QXModelComponent(const std::string& className) : QXModel(className, "") {}

    // The sprite container that shows the component in the editor; none in the base.
    virtual QXModelSpriteContainer* animationSprite() { return nullptr; }
    // Rebuilds the choice lists of the component's event attributes; nothing in the base.
    virtual void refreshEventItems() {}

    QXModelCompound* owner() const { return m_owner; }
    // Keeps both sides in step: leaves the old owner's list and joins the new one's.
    void setOwner(QXModelCompound* owner);

private:
    QXModelCompound* m_owner = nullptr;
};
