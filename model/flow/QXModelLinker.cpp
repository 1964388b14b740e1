/*
 * Stores a joint as three attributes plus two object pointers, and saves the pointers as ids. The
 * objects must be registered before initConnectionsWithDictionary looks them up, and an end that
 * is not set is left out when saving.
 */
#include "model/flow/QXModelLinker.h"
#include "model/QXModelIdList.h"
#include "model/flow/QXModelObject.h"
#include "model/attributes/QXPAttributeBoolean.h"
#include "model/attributes/QXPAttributeFloat.h"

USING_NS_CC;


QXModelLinker::QXModelLinker() : QXModel("QXModelLinker", "Untitled")
{
    m_speed = static_cast<QXPAttributeFloat*>(addAttribute("Speed", kQXAttrFloat, 0, nullptr, 0));
    m_torque = static_cast<QXPAttributeFloat*>(addAttribute("Torque", kQXAttrFloat, 0, nullptr, 0));
    m_torque->setDefaultValue(200);
    m_buttonActivated = static_cast<QXPAttributeBoolean*>(
        addAttribute("Button Activated", kQXAttrBoolean, 0, nullptr, 0));
}

float QXModelLinker::speed() const
{
    return m_speed->value();
}

float QXModelLinker::torque() const
{
    return m_torque->value();
}

bool QXModelLinker::isButtonActivated() const
{
    return m_buttonActivated->value();
}

void QXModelLinker::initConnectionsWithDictionary(CCDictionary* entry)
{
    // The attributes have no connections of their own, so the base reading is left out.
    if (!entry)
        return;
    const int a = entry->valueForKey("objectA")->intValue();
    // Only positive ids are looked up; a missing key reads as 0, so that end keeps its present
    // value, which is null on a new linker.
    if (a > 0)
        m_objectA = QXModelController::sharedInstance()->modelById<QXModelObject>(static_cast<unsigned int>(a), "QXModelLinker");
    const int b = entry->valueForKey("objectB")->intValue();
    if (b > 0)
        m_objectB = QXModelController::sharedInstance()->modelById<QXModelObject>(static_cast<unsigned int>(b), "QXModelLinker");
}

CCDictionary* QXModelLinker::getConnectionsDictionary()
{
    CCDictionary* dict = QXModel::getConnectionsDictionary();
    if (m_objectA)
        dict->setObject(CCString::createWithFormat("%d", static_cast<int>(m_objectA->id())), "objectA");
    if (m_objectB)
        dict->setObject(CCString::createWithFormat("%d", static_cast<int>(m_objectB->id())), "objectB");
    return dict;
}

QXModel* QXModelLinker::clone()
{
    QXModelLinker* copy = new QXModelLinker();
    QXModelController::sharedInstance()->addModel(copy, -1);
    copy->copyFrom(this);
    // The clone joins the same two objects as its source; a caller that copies the objects too, as
    // QXModelLevelSection::duplicate does, must set both ends anew.
    copy->m_objectA = m_objectA;
    copy->m_objectB = m_objectB;
    return copy;
}
