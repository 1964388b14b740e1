#pragma once
#include <set>
#include <string>
#include <unordered_map>
#include "sprite/CCSpriteFrame.h"

NS_CC_BEGIN

class CCDictionary;

// Sprite frames by name, read from atlas plists. The first definition of a name wins.
class CCSpriteFrameCache : public CCObject {
public:
    static CCSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();
    ~CCSpriteFrameCache() override;

    // Reads "frames" and "metadata" (formats 0 to 3). The texture is "textureFileName"
    // relative to the plist, else the plist's path with ".png". A missing plist or texture
    // logs and adds nothing; loading the same file again adds nothing.
    void addSpriteFramesWithFile(const char* plist);
    void addSpriteFramesWithFile(const char* plist, CCTexture2D* texture);
    // Keeps an existing frame of the same name.
    void addSpriteFrame(CCSpriteFrame* frame, const char* name);
    // Null, quietly, for an unknown name.
    CCSpriteFrame* spriteFrameByName(const char* name);
    void removeSpriteFrameByName(const char* name);
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    unsigned int count() const { return static_cast<unsigned int>(m_frames.size()); }

private:
    void addFrames(CCDictionary* dict, CCTexture2D* texture);

    std::unordered_map<std::string, CCSpriteFrame*> m_frames;
    std::unordered_map<std::string, std::string> m_aliases;
    std::set<std::string> m_loadedFiles;
};

NS_CC_END
