#pragma once

namespace cocos2d {
class CCNode;
}
class QXPhysicsWorld;

// What runtime objects need of the running gameplay scene: the game-field node that holds the
// level's objects and the physics world their bodies live in. The world's gameplay scene
// implements it and installs the source that finds the current one (the navigator's current
// scene, when its screen model is a gameplay scene).
class QXPGameplayWorld {
public:
    virtual ~QXPGameplayWorld() = default;

    // Neither is owned by the caller; both live as long as the scene.
    virtual cocos2d::CCNode* gameFieldNode() = 0;
    virtual QXPhysicsWorld* physicsWorld() = 0;

    // The current gameplay scene or null; none without a source.
    using CurrentSource = QXPGameplayWorld* (*)();
    static void setCurrentSource(CurrentSource source);
    static QXPGameplayWorld* current();
};
