/*
 * Delays releases until a pool is drained. autorelease lists an object in the shared pool without
 * adding a reference, and the drain gives up the reference the caller held. The pool manager is
 * made on first use, and purging drains the pool before deleting it.
 */
#include "base/CCObject.h"

#include <cassert>
#include "base/DebugLog.h"

NS_CC_BEGIN

CCObject::CCObject() : m_uReference(1), m_uAutoReleaseCount(0) {}

CCObject::~CCObject() = default;

CCObject* CCObject::autorelease()
{
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

void CCAutoreleasePool::addObject(CCObject* object)
{
    // An object may be listed twice; each entry releases one reference.
    m_objects.push_back(object);
    ++object->m_uAutoReleaseCount;
}

void CCAutoreleasePool::clear()
{
    std::vector<CCObject*> pending;
    // Swapping first lets a destructor autorelease into m_objects without disturbing the loop
    // below.
    pending.swap(m_objects);
    for (CCObject* object : pending) {
        // Lowered before release, which may delete the object.
        --object->m_uAutoReleaseCount;
        object->release();
    }
}

namespace {
CCPoolManager*& poolManagerInstance()
{
    static CCPoolManager* instance = nullptr;
    return instance;
}
}

CCPoolManager* CCPoolManager::sharedPoolManager()
{
    CCPoolManager*& instance = poolManagerInstance();
    if (!instance) {
        instance = new CCPoolManager();
    }
    return instance;
}

void CCPoolManager::purgePoolManager()
{
    CCPoolManager*& instance = poolManagerInstance();
    if (instance) {
        instance->m_pool.clear();
        delete instance;
        instance = nullptr;
    }
}

void CCPoolManager::finalize()
{
    if (m_inFrame) {
        debugLog("[CCPoolManager] warning: finalize called inside a frame");
    }
    // Releasing can autorelease more objects (destructors that build temporaries); drain until
    // nothing is left.
    while (!m_pool.empty()) {
        m_pool.clear();
    }
}

void CCPoolManager::pop()
{
    m_pool.clear();
}

NS_CC_END
