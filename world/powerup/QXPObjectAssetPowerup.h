#pragma once
#include <string>
#include "world/QXPObjectAsset.h"
#include "world/powerup/QXPPowerupScene.h"

namespace cocos2d {
class CCLabelBMFont;
}
class QXModelObjectAssetPowerup;
class QXPAnimationObject;

// A powerup: waits in the level showing its pickup animation; a character's touch attaches the
// character and starts the effect on the next update (state 1): the active animation plays
// (where it was, on the character or at the screen centre), the start sound plays, the screen
// may flash or shake, the rewards go into the whole-game and scene score records (the store is
// saved) and may float up as labels, and the kind's effect applies. After "Duration" seconds
// the effect ends (state 4) and the powerup removes itself (state 5), at once or after its
// reward labels. A powerup with an effect is exclusive per kind: the newest wins.
//
// Ownership: the pickup and active animations are held once each; the labels are children.
// The attached character is a plain pointer, cleared by the character's removal listener. The
// placed model is not owned, except one made by `activatePowerup` (`adoptModel`).
class QXPObjectAssetPowerup : public QXPObjectAsset {
public:
    // Autoreleased; null for a null model.
    static QXPObjectAssetPowerup* create(QXModelObjectAssetPowerup* model);
    ~QXPObjectAssetPowerup() override;

    // QXPObject / QXPObjectAsset
    void update(float dt) override;
    void setState(int state) override;
    cocos2d::CCRect boundingRect() override;
    void activate() override;
    bool castsShadow() override;
    void setControllable(bool controllable) override;
    void initPhysics(QXPhysicsWorld* world, bool bodyOptional) override;
    void beginContact(QXPObject* other, b2Contact* contact, bool physical) override;

    void applyEffect();
    void removeEffect();
    bool isEffectActive() const { return m_effectActive; }
    const std::string& powerupType() const { return m_kind; }
    void onActiveAnimationFinished();
    void clearAttachedCharacter(QXPObjectAsset* object, QXPObject* other);
    // Takes over one reference to the placed model (released with the powerup).
    void adoptModel(QXModelObjectAssetPowerup* model);

    QXPObjectAsset* attachedCharacter() const { return m_character; }
    QXPAnimationObject* pickupAnimation() const { return m_pickupAnimation; }
    QXPAnimationObject* activeAnimation() const { return m_activeAnimation; }
    cocos2d::CCLabelBMFont* coinLabel() const { return m_coinLabel; }
    cocos2d::CCLabelBMFont* pointsLabel() const { return m_pointsLabel; }
    float remainingDuration() const { return m_remaining; }
    bool hasEffect() const { return m_hasEffect; }

private:
    explicit QXPObjectAssetPowerup(QXModelObjectAssetPowerup* model);
    // The scene this powerup lives in (through its game field's ancestors), or null.
    QXPPowerupScene* ownScene();
    // The own scene while it is the running one; scene effects are skipped otherwise.
    QXPPowerupScene* runningScene();
    QXPInputController* inputController();
    bool charactersAlive();
    void forEachCharacter(const std::function<void(QXPObjectAsset*)>& call);
    void setInvincibleAll(bool invincible);
    void detachActiveAnimation();
    void takeOut(QXPAnimationObject* animation, bool reset);
    void payRewards();
    cocos2d::CCLabelBMFont* makeLabel(int reward, bool show);
    // Label float-up; true when the label finished this step.
    bool updateLabel(cocos2d::CCLabelBMFont* label, bool running, float& time, float dt);

    QXModelObjectAssetPowerup* m_powerupModel;
    QXModelObjectAssetPowerup* m_ownedModel = nullptr;
    std::string m_kind;
    QXPAnimationObject* m_pickupAnimation = nullptr;
    QXPAnimationObject* m_activeAnimation = nullptr;
    bool m_coinLabelRunning = false;
    float m_coinLabelTime = 0.0f;
    cocos2d::CCLabelBMFont* m_coinLabel = nullptr;
    bool m_pointsLabelRunning = false;
    float m_pointsLabelTime = 0.0f;
    cocos2d::CCLabelBMFont* m_pointsLabel = nullptr;
    bool m_characterBound = false;
    bool m_screenBound = false;
    bool m_nextCheckpointPending = false;
    bool m_endGamePending = false;
    float m_remaining = 0.0f;
    int m_startSoundId = -1;
    int m_endSoundId = -1;
    bool m_hasEffect = false;
    bool m_effectActive = false;
    QXPObjectAsset* m_character = nullptr;
    QXPScreenScenePowerupHost m_sceneHost;
    // The scene the effect started in (an ancestor: it outlives the powerup), or null.
    QXPPowerupScene* m_effectScene = nullptr;
};
