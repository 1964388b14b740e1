/*
 * Describes a joint by its two objects and the values read from its attributes. The ends may be
 * null, and are set either by the setters or by loading.
 */
#pragma once
#include "model/QXModel.h"

class QXModelObject;
class QXPAttributeBoolean;
class QXPAttributeFloat;

// A joint between two object models of a level section. The objects are referred, not owned.
class QXModelLinker : public QXModel {
public:
    QXModelLinker();

    QXModelObject* objectA() const { return m_objectA; }
    QXModelObject* objectB() const { return m_objectB; }
    // Stores the pointer without retaining it, so the object has to outlive its use here; null
    // opens the end.
    void setObjectA(QXModelObject* object) { m_objectA = object; }
    void setObjectB(QXModelObject* object) { m_objectB = object; }
    float speed() const;
    float torque() const;
    bool isButtonActivated() const;

    void initConnectionsWithDictionary(cocos2d::CCDictionary* entry) override;
    cocos2d::CCDictionary* getConnectionsDictionary() override;
    QXModel* clone() override;

private:
    QXModelObject* m_objectA = nullptr;
    QXModelObject* m_objectB = nullptr;
    QXPAttributeFloat* m_speed = nullptr;
    QXPAttributeFloat* m_torque = nullptr;
    QXPAttributeBoolean* m_buttonActivated = nullptr;
};
