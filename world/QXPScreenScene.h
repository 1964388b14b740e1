#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "runtime/QXPGameplayWorld.h"
#include "screens/QXPGameplayScene.h"
#include "screens/QXPScreen.h"

namespace cocos2d {
class CCArray;
class CCScene;
class CCSprite;
}
class GLESDebugDraw;
class QXModelGeneralSettings;
class QXModelLevelSection;
class QXModelLinker;
class QXModelObject;
class QXPContactListener;
class QXPGameFieldCamera;
class QXPGameplayValues;
class QXPhysicsWorld;
class QXPInputController;
class QXPObject;
class QXPObjectAsset;
class QXPObjectAssetTeleport;
class QXPScreenUi;
class QXPScoreRecord;
struct QXPCheckpointRecord;

// A mirror the scene draws itself into after its normal drawing (the mirror object of the
// level implements it and registers with `addMirror`).
class QXPSceneMirror {
public:
    virtual ~QXPSceneMirror() = default;
    // False when the mirror has nothing to capture into: the scene then skips that drawing
    // (which would otherwise land on the screen, over the overlay UI).
    virtual bool beginCapture() = 0;
    virtual void endCapture() = 0;
};

// One queued level section being created (a batch of children per call).
// `created` holds one reference to each node created for the entry (linkers resolve on them).
struct QXPSectionQueueEntry {
    cocos2d::CCPoint offset;
    int nextChild = 0;
    QXModelLevelSection* section = nullptr;
    cocos2d::CCArray* created = nullptr;  // retained; released when the entry is finished
};

// An object waiting to be rebuilt at a teleport between frames. `object` is retained.
struct QXPTeleportRequest {
    QXPObject* object = nullptr;
    float linearDamping = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    QXPObjectAssetTeleport* destination = nullptr;
};

// The gameplay screen: a screen that owns a physics world, the game-field camera that holds
// every runtime object, its own input controller, the background layers, an overlay UI screen
// (z 10000) and the queues through which objects are created and teleported. Its `update`
// runs once per drawn frame: exactly one physics step of 1/60 s times the time scale and one
// gameplay step of 1/60 s, whatever the frame time, then flash, shake, the queues and the
// lives rule.
//
// Ownership: the scene owns the physics world, the contact listener, the debug draw and its
// input controller (purged when it is still the shared one). The camera, the flash sprite and
// the overlay UI are children (the node tree owns them). Teardown takes the objects out
// before the world, the listener and the controller they call.
class QXPScreenScene : public QXPScreen, public QXPGameplayScene, public QXPGameplayWorld {
public:
    static constexpr int kOverlayZOrder = 10000;

    QXPScreenScene();
    ~QXPScreenScene() override;

    // New, init, autoreleased; null when the screen cannot be built.
    static QXPScreenScene* create();
    // A new engine scene with a new gameplay scene as its child with tag 0; null when the
    // scene cannot be built. Autoreleased. The navigator's builder.
    static cocos2d::CCScene* scene();

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void visit() override;
    void setTouchEnabled(bool enabled) override;

    // One gameplay step (always 1/60 from update).
    virtual void step(float dt);

    QXPGameFieldCamera* gameField() const { return m_gameField; }
    QXPInputController* inputController() const { return m_inputController; }
    QXPhysicsWorld* physicsWorld() override { return m_world; }
    cocos2d::CCNode* gameFieldNode() override;
    QXModelGeneralSettings* generalSettings() const { return m_settings; }
    bool isGameOver() const { return m_gameOver; }
    QXPScreenUi* overlayUi() const { return m_overlay; }
    cocos2d::CCSprite* flashSprite() const { return m_flashSprite; }
    cocos2d::CCArray* backgroundLayers() const { return m_backgroundLayers; }
    // The enabled sections of this scene (not retained by the array's user; the array is).
    cocos2d::CCArray* levelSections() const { return m_levelSections; }

    void flash(float duration);
    void shake(float duration);
    float flashTime() const { return m_flashTime; }
    float shakeTime() const { return m_shakeTime; }

    // QXPGameplayScene
    void pauseGame(cocos2d::CCObject* sender) override;
    bool isPaused() const override { return m_paused; }
    void setPaused(bool paused) override;
    void restartGame(bool resetUi) override;
    void setGameOver(bool gameOver) override;
    void goBack() override;
    void resume() override;
    void refreshUi() override;
    QXPScreen* uiScreen() const override;

    void resetUi();
    // During the frame's update the jump is recorded and served once at its end (see
    // `runAtFrameEnd`); outside it, at once.
    void jumpToScreen(const std::string& key, bool pause, bool restartFirst, bool switchFlag);
    // Work that switches scenes (screen jumps, the end of the game) asked for during the frame's
    // update, often from inside the physics step: the scene must not be replaced while it still
    // steps, so the first request of the frame runs after the update and later ones of the same
    // frame are dropped (a second character touching a jump must not jump twice). Outside the
    // update the work runs at once. True when the work ran or was recorded.
    bool runAtFrameEnd(std::function<void()> work);
    bool isInFrame() const { return m_inFrame; }
    // Depth first (children before the node): pauses or resumes every animation object.
    static void setAnimationsPaused(cocos2d::CCNode* node, bool paused);

    // Keypad.
    void keyBackClicked() override;
    void onKeyDown(int keyCode) override;
    void onKeyUp(int keyCode) override;

    // QXPScreen
    void onButtonAction(QXModel* buttonModel) override;
    void moveHighlight(int direction) override;
    void activateHighlightedButton() override;
    bool showsAds() override;
    QXModel* screenModelForKey(const char* key) override;
    void activatePowerup(QXModel* powerup, bool inFront) override;

    // Teleports of the game field (type flags exactly 0x100) whose group id equals `group`.
    std::vector<QXPObjectAssetTeleport*> teleportsInGroup(float group);

    // Game state the steps read and the run control writes.
    bool isMagnetActive() const { return m_magnetActive; }
    void setMagnetActive(bool active) { m_magnetActive = active; }
    bool isRestartPending() const { return m_restartPending; }
    void requestCheckpointRestart() { m_restartPending = true; }
    float slowdown() const { return m_slowdown; }
    void setSlowdown(float slowdown) { m_slowdown = slowdown; }
    float gameOverDelay() const { return m_gameOverDelay; }
    void setGameOverDelay(float delay) { m_gameOverDelay = delay; }
    float nextSectionDistance() const { return m_nextSectionDistance; }
    void setNextSectionDistance(float d) { m_nextSectionDistance = d; }
    float travelledDistance() const { return m_travelledDistance; }
    void setTravelledDistance(float d) { m_travelledDistance = d; }

    // Mirrors drawn into their capture in `visit` (not retained: the game field holds them).
    void addMirror(QXPSceneMirror* mirror);
    void removeMirror(QXPSceneMirror* mirror);
    const std::vector<QXPSceneMirror*>& mirrors() const { return m_mirrors; }

    // --- Level streaming and the creation queue ---
    std::vector<int> sectionCandidates(float distance, bool useCooldown);
    QXModelLevelSection* nextLevelSection(float distance);
    void tickSectionCooldowns();
    float addLevelSection(QXModelLevelSection* section, float distance);
    void startCreationQueue();
    bool updateCreationQueue();
    QXPObject* createObject(QXModelObject* model, unsigned int sectionId, float offsetX, float offsetY,
                            bool characterCheck);
    QXPObject* createObjectAt(QXModelObject* model, cocos2d::CCNode* reference);
    void addSpawnedObject(QXPObject* object, cocos2d::CCNode* reference);
    void createCharacters(unsigned int sectionId);
    // A removed object leaves the scene's lists (a mirror leaves the mirror list).
    void forgetObject(QXPObject* object);
    // Releases every queued entry with what it retains.
    void clearCreationQueue();
    std::vector<QXPSectionQueueEntry>& creationQueue() { return m_creationQueue; }

    // --- Checkpoints, lives, game over, restart and the teleport queue ---
    void restartLevel();
    void onRestartButton(cocos2d::CCObject* sender);
    void setCheckpoint(const cocos2d::CCPoint& point, unsigned int sectionId);
    void activateCheckpoint();
    void queueTeleport(QXPObject* object, QXPObjectAssetTeleport* destination);
    void updateTeleportQueue();
    // Releases every request with its object.
    void clearTeleportQueue();
    // Run by update while no character is alive.
    void updateLives(float dt);
    // Health models left without lives (after a game over) start the new game with "Lives".
    static void refillSpentLives();
    std::vector<QXPTeleportRequest>& teleportQueue() { return m_teleportQueue; }

protected:
    // Builds the background layers of the screen model into the game field.
    void buildBackgroundLayers();

private:
    void updateFrame(float dt);
    void removeOverlay();
    void resumeFromPause();
    // The deletion rectangle of this step in game-field coordinates: corners 0..3, the edges
    // tested (0 bottom, 1 back, 2 top) and their directions.
    struct DeletionFrame {
        cocos2d::CCPoint corners[4];
        bool edgeOn[3] = {false, false, false};
        float cosA[3] = {0.0f, 0.0f, 0.0f};
        float sinA[3] = {0.0f, 0.0f, 0.0f};
        // corners[i + 1] - corners[i].
        cocos2d::CCPoint edges[3];
        // Same for every step with the same figures above; 0 for none.
        unsigned int serial = 0;
        bool sameFigures(const DeletionFrame& o) const;
    };
    DeletionFrame deletionFrame() const;
    // Deletion test of one game-field object: true when it went to state 5.
    bool applyDeletionTest(QXPObject* object, const DeletionFrame& frame);
    void updateGameSpeed();
    void addDistanceScore(float progress);
    void applyMagnet();
    void drawMirrors();
    // The entry left the queue: its linkers are resolved on the nodes it created.
    void finishSectionEntry(QXPSectionQueueEntry& entry);
    void resolveLinker(QXModelLinker* linker, cocos2d::CCArray* created);
    // Run control helpers: the lives rule (true when the game ends), the game-over actions,
    // the powerup refill at start, the scene's own records.
    bool spendLife();
    void endGame();
    void refillPowerups();
    QXPScoreRecord* sceneScoreRecord();
    QXPCheckpointRecord* sceneCheckpointRecord();

    QXPGameFieldCamera* m_gameField = nullptr;
    // The previous step's deletion frame, whose serial a step with the same figures keeps.
    DeletionFrame m_lastDeletionFrame;
    QXModelGeneralSettings* m_settings = nullptr;
    QXPGameplayValues* m_values = nullptr;
    QXPhysicsWorld* m_world = nullptr;
    cocos2d::CCArray* m_backgroundLayers = nullptr;
    QXPInputController* m_inputController = nullptr;
    cocos2d::CCArray* m_levelSections = nullptr;
    float m_nextSectionDistance = 0.0f;
    float m_travelledDistance = 0.0f;
    QXPScreenUi* m_overlay = nullptr;
    bool m_paused = false;
    bool m_gameOver = false;
    bool m_magnetActive = false;
    bool m_restartPending = false;
    float m_slowdown = 0.0f;
    float m_gameOverDelay = 0.0f;
    float m_shakeTime = 0.0f;
    float m_flashTime = 0.0f;
    float m_flashDuration = 0.0f;
    cocos2d::CCSprite* m_flashSprite = nullptr;
    std::vector<QXPTeleportRequest> m_teleportQueue;
    std::vector<QXPSectionQueueEntry> m_creationQueue;
    std::set<const QXModelLevelSection*> m_widthWarned;  // sections logged as not streamed
    std::vector<QXPSceneMirror*> m_mirrors;
    std::set<std::string> m_rememberedUiKeys;
    QXPContactListener* m_contactListener = nullptr;
    GLESDebugDraw* m_debugDraw = nullptr;
    bool m_capturing = false;
    bool m_inFrame = false;
    bool m_frameEndTaken = false;
    std::function<void()> m_frameEndWork;
};
