// Process entry. For now it reads the game's general settings file and reports what it found;
// the window and the game loop come with the host layer.
#include <cstdio>
#include "cocos2d.h"

USING_NS_CC;

int main()
{
    const char* path = "data/QXModelGeneralSettings.0.attributes.xml";
    CCDictionary* settings = CCDictionary::createWithContentsOfFile(path);
    if (!settings) {
        debugLog("ERROR! Unable to read %s", path);
        CCPoolManager::sharedPoolManager()->finalize();
        return 1;
    }
    debugLog("Read %s: %u keys", path, settings->count());
    CCPoolManager::sharedPoolManager()->finalize();
    return 0;
}
