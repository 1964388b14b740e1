/*
 * Manages the frame models of an animation together with its timing values, and passes updates,
 * cloning and removal on to each frame. Loading has two parts: initWithEntry() reads duration,
 * speed and looping, while initConnectionsWithDictionary() turns saved ids into frames.
 */
#include "model/resources/QXModelAnimation.h"
#include <algorithm>
#include "model/QXModelIdList.h"
#include "model/flow/QXModelObject.h"
#include "model/QXModelRemoval.h"

USING_NS_CC;

// The array starts with the reference that new gives it, which the destructor gives back.
QXModelAnimation::QXModelAnimation() : QXModel("QXModelAnimation", "Animation"), m_frames(new CCArray()) {}

QXModelAnimation::~QXModelAnimation()
{
    m_frames->release();
}

int QXModelAnimation::frameCount() const
{
    return static_cast<int>(m_frames->count());
}

QXModelObject* QXModelAnimation::frameAt(int index) const
{
    if (index < 0 || index >= frameCount())
        return nullptr;
    return static_cast<QXModelObject*>(m_frames->objectAtIndex(static_cast<unsigned int>(index)));
}

// A frame whose z depth changes later keeps its place until this runs again.
void QXModelAnimation::sortFrames()
{
    m_frames->stableSort([](CCObject* a, CCObject* b) {
        return static_cast<QXModelObject*>(a)->zDepth() < static_cast<QXModelObject*>(b)->zDepth();
    });
}

void QXModelAnimation::addFrame(QXModelObject* frame)
{
    if (!frame)
        return;
    m_frames->addObject(frame);
    sortFrames();
}

void QXModelAnimation::removeAllFrames()
{
    // The list is emptied first and a retaining copy is walked, so removing a model cannot disturb
    // the loop, and each frame stays alive until its turn.
    CCArray* frames = CCArray::createWithArray(m_frames);
    m_frames->removeAllObjects();
    CCObject* object = nullptr;
    CCARRAY_FOREACH(frames, object) {
        qxRemoveOwnedModel(static_cast<QXModel*>(object));
    }
}

void QXModelAnimation::update(float dt)
{
    QXModel::update(dt);
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_frames, object) {
        static_cast<QXModel*>(object)->update(dt);
    }
}

void QXModelAnimation::initWithEntry(const CCPlistValue& entry)
{
    QXModel::initWithEntry(entry);
    if (!entry)
        return;
    m_duration = entry.valueForKey("duration").floatValue();
    m_animationSpeed = entry.valueForKey("animationSpeed").floatValue();
    CCPlistValue looped = entry.valueForKey("looped");
    // An empty value counts as looped, so the data must state a value to turn looping off.
    m_looped = looped.isEmptyText() ? true : looped.boolValue();
}

CCDictionary* QXModelAnimation::getDictionary()
{
    CCDictionary* dict = QXModel::getDictionary();
    dict->setObject(CCString::createWithFormat("%f", m_duration), "duration");
    dict->setObject(CCString::createWithFormat("%f", m_animationSpeed), "animationSpeed");
    dict->setObject(CCString::createWithFormat("%d", m_looped ? 1 : 0), "looped");
    return dict;
}

void QXModelAnimation::initConnectionsWithDictionary(CCDictionary* entry)
{
    qxAppendModelsById<QXModelObject>(entry, "children", m_frames, "QXModelAnimation");
    sortFrames();
}

CCDictionary* QXModelAnimation::getConnectionsDictionary()
{
    CCDictionary* dict = QXModel::getConnectionsDictionary();
    dict->setObject(qxModelIdList(m_frames), "children");
    return dict;
}

void QXModelAnimation::remove()
{
    // Needs the frame list, so it comes before the animation's own removal.
    removeAllFrames();
    QXModel::remove();
}

QXModel* QXModelAnimation::clone()
{
    QXModelAnimation* copy = new QXModelAnimation();
    QXModelController::sharedInstance()->addModel(copy, -1);
    copy->copyFrom(this);
    // This class has no copyFrom() of its own, so its fields are copied by hand; a new field must
    // be added here too.
    copy->m_looped = m_looped;
    copy->m_animationSpeed = m_animationSpeed;
    copy->m_duration = m_duration;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_frames, object) {
        // Goes straight into the array, so that one sort after the loop serves all the frames.
        if (auto* frame = dynamic_cast<QXModelObject*>(static_cast<QXModel*>(object)->clone()))
            copy->m_frames->addObject(frame);
    }
    copy->sortFrames();
    return copy;
}

// Lets go of the frames without removing their models from the registry, unlike removeAllFrames().
void QXModelAnimation::dropModelLinks()
{
    QXModel::dropModelLinks();
    m_frames->removeAllObjects();
}
