#pragma once
#include <vector>
#include "model/QXModel.h"

// A model with an ordered, duplicate-free list of component models, stored as "components"
// in its connections entry. The list does not retain: components are registered models.
class QXModelCompound : public QXModel {
public:
    QXModelCompound(const std::string& className, const std::string& name) : QXModel(className, name) {}

    cocos2d::CCDictionary* getConnectionsDictionary() override;
    // Only registered QXModelComponent models are taken from "components".
    void initConnectionsWithDictionary(cocos2d::CCDictionary* entry) override;

    // Nothing for null or a component already in the list.
    virtual void addComponent(QXModel* component);
    // 0 is first, count appends, -1 appends, -2 goes before the last.
    virtual void insertComponent(QXModel* component, int index);
    virtual void removeComponent(QXModel* component);

    QXModel* componentOfClass(const std::string& className) const;
    std::vector<QXModel*> components() const { return m_components; }
    const std::vector<QXModel*>& componentsRef() const { return m_components; }
    // Clones each of the other's components (registering the clones) and adds them.
    void copyComponentsFrom(QXModelCompound* other);

private:
    bool contains(QXModel* component) const;

    std::vector<QXModel*> m_components;
};
