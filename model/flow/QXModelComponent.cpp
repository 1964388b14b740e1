/*
 * Moves a component between compounds, changing m_owner first so that the compounds' calls back
 * here cannot loop.
 */
#include "model/flow/QXModelComponent.h"

#include "model/flow/QXModelCompound.h"

void QXModelComponent::setOwner(QXModelCompound* owner)
{
    if (owner == m_owner) {
        return;
    }
    QXModelCompound* old = m_owner;
    m_owner = owner;
    if (old) {
        old->removeComponent(this);
    }
    if (owner) {
        owner->addComponent(this);
    }
}
