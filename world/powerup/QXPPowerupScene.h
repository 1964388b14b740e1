#pragma once
#include <string>
#include "base/CCGeometry.h"

namespace cocos2d {
class CCNode;
}
class QXModel;
class QXPhysicsWorld;
class QXPInputController;
class QXPObjectAssetPowerup;
class QXPScreenScene;

// What a powerup needs of the gameplay scene it lives in. The gameplay scene answers through
// `QXPScreenScenePowerupHost`; any other ancestor of the game field may implement it directly
// (a scene of its own making). Nothing here is owned by the caller.
class QXPPowerupScene {
public:
    virtual ~QXPPowerupScene() = default;

    // True while this scene is the navigator's current one: a scene on its way out must not
    // have its effects undone on the next scene's characters or gameplay values.
    virtual bool isRunningScene() = 0;
    virtual cocos2d::CCNode* powerupField() = 0;
    virtual QXPhysicsWorld* powerupWorld() = 0;
    virtual QXPInputController* powerupInput() = 0;
    virtual void flash(float duration) = 0;
    virtual void shake(float duration) = 0;
    virtual void setMagnetActive(bool active) = 0;
    virtual void setCheckpoint(const cocos2d::CCPoint& point, unsigned int sectionId) = 0;
    virtual void requestCheckpointRestart() = 0;
    virtual void activateCheckpoint() = 0;
    virtual void endGame() = 0;
};

// The gameplay scene as a powerup scene. Not owning.
class QXPScreenScenePowerupHost : public QXPPowerupScene {
public:
    explicit QXPScreenScenePowerupHost(QXPScreenScene* scene = nullptr) : m_scene(scene) {}
    void setScene(QXPScreenScene* scene) { m_scene = scene; }
    QXPScreenScene* scene() const { return m_scene; }

    bool isRunningScene() override;
    cocos2d::CCNode* powerupField() override;
    QXPhysicsWorld* powerupWorld() override;
    QXPInputController* powerupInput() override;
    void flash(float duration) override;
    void shake(float duration) override;
    void setMagnetActive(bool active) override;
    void setCheckpoint(const cocos2d::CCPoint& point, unsigned int sectionId) override;
    void requestCheckpointRestart() override;
    void activateCheckpoint() override;
    // Reports the score when signed in, switches the navigator to "End" and presents its node.
    void endGame() override;

private:
    QXPScreenScene* m_scene;
};

// The scene operations for powerups, over a game-field node.
//
// The first child of `field`, in child order, with type flags exactly 4, in state 1, other than
// `excluded`, whose kind is `kind`; null when none.
QXPObjectAssetPowerup* qxActivePowerupOfKind(cocos2d::CCNode* field, const std::string& kind,
                                             QXPObjectAssetPowerup* excluded);
// Depth first: every activated, visible enemy unit of collision role 1 gets state 4.
void qxKillAllEnemies(cocos2d::CCNode* node);
// Depth first: every powerup gets state 4.
void qxEndAllPowerups(cocos2d::CCNode* node);
// A collected powerup of the asset at the characters' centre, in front of them or behind,
// attached to the first character and started at once. Nothing for a null or non-powerup
// model or without a game field.
void qxActivatePowerup(QXPPowerupScene* scene, QXModel* powerupAsset, bool inFront);
// The gameplay scene's `activatePowerup`.
void qxActivatePowerup(QXPScreenScene* scene, QXModel* powerupAsset, bool inFront);
