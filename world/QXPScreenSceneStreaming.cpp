// Level-section streaming and the creation queue of the gameplay scene.
#include "world/QXPScreenScene.h"

#include "cocos2d.h"
#include "model/flow/QXModelLevelSection.h"
#include "runtime/QXPObject.h"

USING_NS_CC;

std::vector<int> QXPScreenScene::sectionCandidates(float distance, bool useCooldown)
{
    (void)distance;
    (void)useCooldown;
    return {};
}

QXModelLevelSection* QXPScreenScene::nextLevelSection(float distance)
{
    (void)distance;
    return nullptr;
}

void QXPScreenScene::tickSectionCooldowns() {}

float QXPScreenScene::addLevelSection(QXModelLevelSection* section, float distance)
{
    (void)section;
    (void)distance;
    return 0.0f;
}

void QXPScreenScene::startCreationQueue() {}

bool QXPScreenScene::updateCreationQueue()
{
    return m_creationQueue.empty();
}

QXPObject* QXPScreenScene::createObject(QXModelObject* model, unsigned int sectionId, float offsetX, float offsetY,
                                        bool characterCheck)
{
    (void)model;
    (void)sectionId;
    (void)offsetX;
    (void)offsetY;
    (void)characterCheck;
    return nullptr;
}

QXPObject* QXPScreenScene::createObjectAt(QXModelObject* model, CCNode* reference)
{
    (void)model;
    (void)reference;
    return nullptr;
}

void QXPScreenScene::addSpawnedObject(QXPObject* object, CCNode* reference)
{
    (void)object;
    (void)reference;
}

void QXPScreenScene::createCharacters(unsigned int sectionId)
{
    (void)sectionId;
}

void QXPScreenScene::clearCreationQueue()
{
    std::vector<QXPSectionQueueEntry> entries;
    entries.swap(m_creationQueue);
    for (QXPSectionQueueEntry& entry : entries) {
        CC_SAFE_RELEASE_NULL(entry.created);
    }
}
