#pragma once
#include <vector>
#include "world/QXPObjectAsset.h"

class QXModelObjectAssetPath;

// A placed path: a polyline of points relative to its position. Objects that come within its
// search radius are captured (kind bit 0x200, not controllable, no gravity) and steered from
// point to point by blending their body velocity toward the next point; at the end they are
// released, looped back to the path's position or sent back along the path.
//
// Ownership: followers are plain pointers. Each carries a removal listener of the path that
// drops its record when it goes; the path takes that listener back when it releases it, and
// releases every follower still held when it is cleaned up, defeated or destroyed.
class QXPObjectAssetPath : public QXPObjectAsset {
public:
    enum PlayMode { kPlaySingle = 0, kPlayLoop = 1, kPlayPingPong = 2 };
    enum Affected { kAffectAll = 0, kAffectCharacters = 1, kAffectAssets = 2 };

    struct Follower {
        QXPObjectAsset* object = nullptr;
        int reserved = 0;
        int nextIndex = 0;
        cocos2d::CCPoint target;
        int direction = 1;
    };

    static QXPObjectAssetPath* create(QXModelObjectAssetPath* model);
    ~QXPObjectAssetPath() override;

    void update(float dt) override;
    void setState(int state) override;
    void cleanup() override;
    cocos2d::CCRect boundingRect() override;

    // Path position + point[index] inside the list; the path position for any other index.
    cocos2d::CCPoint pointAt(int index);
    void captureObjects(cocos2d::CCArray* children);
    void moveAlongPath();
    void onFollowerRemoved(QXPObjectAsset* follower, QXPObject* other);

    const std::vector<Follower>& followers() const { return m_followers; }
    int playMode() const { return m_playMode; }
    int affected() const { return m_affected; }
    bool escapeCheck() const { return m_escapeCheck; }

private:
    explicit QXPObjectAssetPath(QXModelObjectAssetPath* model);
    bool accepts(QXPObjectAsset* object) const;
    void capture(QXPObjectAsset* object);
    // Takes the record of `object` out and gives the object back its own control.
    void releaseFollower(QXPObjectAsset* object);
    void releaseAll();
    // Moves the record on after its target was reached; true when it is to be released.
    bool advance(Follower& record);

    QXModelObjectAssetPath* m_path = nullptr;
    std::vector<Follower> m_followers;
    int m_playMode = kPlaySingle;
    int m_affected = kAffectAll;
    bool m_escapeCheck = true;
    bool m_anyAsset = false;
};
