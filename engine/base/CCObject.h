#pragma once
#include <cassert>
#include <cstddef>
#include <vector>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

class CCNode;
class CCEvent;
class CCZone;
class CCDataVisitor;

// Reference-counted base of every engine object. A new object has a count of 1; `release`
// deletes it at 0; `autorelease` hands one reference to the current pool, which the frame
// loop drains once per frame.
class CCObject {
public:
    CCObject();
    virtual ~CCObject();
    CCObject(const CCObject&) = delete;
    CCObject& operator=(const CCObject&) = delete;

    // Inline: frame walks hold every node they visit for its call.
    void retain()
    {
        assert(m_uReference > 0 && "retain of a released object");
        ++m_uReference;
    }
    void release()
    {
        assert(m_uReference > 0 && "release of a released object");
        if (--m_uReference == 0) {
            delete this;
        }
    }
    CCObject* autorelease();
    unsigned int retainCount() const { return m_uReference; }
    bool isSingleReference() const { return m_uReference == 1; }

    virtual bool isEqual(const CCObject* other) { return this == other; }
    virtual CCObject* copyWithZone(CCZone*) { return nullptr; }
    virtual void acceptVisitor(CCDataVisitor&) {}
    virtual void update(float) {}

protected:
    unsigned int m_uReference;
    unsigned int m_uAutoReleaseCount;
    friend class CCAutoreleasePool;
};

// Callback types. The targets are plain pointers and are not retained.
typedef void (CCObject::*SEL_SCHEDULE)(float);
typedef void (CCObject::*SEL_CallFunc)();
typedef void (CCObject::*SEL_CallFuncN)(CCNode*);
typedef void (CCObject::*SEL_CallFuncND)(CCNode*, void*);
typedef void (CCObject::*SEL_CallFuncO)(CCObject*);
typedef void (CCObject::*SEL_MenuHandler)(CCObject*);

#define schedule_selector(_SELECTOR) static_cast<cocos2d::SEL_SCHEDULE>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) static_cast<cocos2d::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<cocos2d::SEL_CallFuncN>(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) static_cast<cocos2d::SEL_CallFuncND>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<cocos2d::SEL_CallFuncO>(&_SELECTOR)
#define menu_selector(_SELECTOR) static_cast<cocos2d::SEL_MenuHandler>(&_SELECTOR)

class CCAutoreleasePool {
public:
    void addObject(CCObject* object);
    // Releases every pending reference. Objects autoreleased while draining go to the
    // next drain.
    void clear();
    bool empty() const { return m_objects.empty(); }
    size_t size() const { return m_objects.size(); }

private:
    std::vector<CCObject*> m_objects;
};

class CCPoolManager {
public:
    // Exists from first use, before any director.
    static CCPoolManager* sharedPoolManager();
    static void purgePoolManager();

    // Releases everything pending; the pool stays usable. Logs a warning when called while a
    // frame is being run, since objects of that frame may still be in use by callers.
    void finalize();
    // Drains the pool at the end of a frame.
    void pop();

    void addObject(CCObject* object) { m_pool.addObject(object); }
    size_t pendingCount() const { return m_pool.size(); }

    // The frame loop marks the span of a frame so `finalize` can warn about misuse.
    void setInFrame(bool inFrame) { m_inFrame = inFrame; }
    bool isInFrame() const { return m_inFrame; }

private:
    CCAutoreleasePool m_pool;
    bool m_inFrame = false;
};

NS_CC_END
