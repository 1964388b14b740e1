#pragma once
#include <string>
#include <vector>
#include "model/attributes/QXAttributeTable.h"
#include "model/catalog/QXCatalogTables.h"
#include "model/flow/QXModelCompound.h"

class QXModelSound;
class QXNodeUI;

// One screen of the game: a UI screen (menus, pause, game over, the loading screen) named by
// its key in the screen flow, with the UI object models it shows, its ads, music and the
// lengths of its open, idle and close animation tracks (frames at 30 per second).
class QXModelScreen : public QXModelCompound {
public:
    enum Slot { kAdInterstitial, kAdBanner, kAdInterstitialFreq, kAdBannerFreq, kMusic, kLoopMusic,
                kBackgroundScene, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[3];

    // The registry's creator: class "QXModelScreen", name "Untitled".
    QXModelScreen();
    ~QXModelScreen() override;

    // The UI object models, retained, in the order the screen node builds their objects.
    cocos2d::CCArray* children() const { return m_children; }
    unsigned int childCount() const { return m_children->count(); }
    // Refuses (with a log line) null, and a child that is this screen or a screen that holds
    // it among its descendants: a screen inside itself would copy without end and keep
    // itself alive.
    bool addChild(QXModel* child);
    // Whether the model is among the children, or among the children of screens among them,
    // at any depth. Each screen is visited once, so a ring made through `children()` ends.
    bool holdsDescendant(const QXModel* model) const;
    // The children whose class name is exactly the text, in order (not retained).
    virtual std::vector<QXModel*> childrenOfClass(const std::string& className);

    const std::string& key() const { return m_key; }
    void setKey(const std::string& key) { m_key = key; }
    int openFrames() const { return m_openFrames; }
    int idleFrames() const { return m_idleFrames; }
    int closeFrames() const { return m_closeFrames; }
    bool loopIdleAnimation() const { return m_loopIdleAnimation; }
    void setFrames(int open, int idle, int close);
    void setLoopIdleAnimation(bool loop) { m_loopIdleAnimation = loop; }

    const std::string& adInterstitial() const { return m_attrs.enumValue(kAdInterstitial); }
    const std::string& adBanner() const { return m_attrs.enumValue(kAdBanner); }
    int adInterstitialFrequency() const;
    int adBannerFrequency() const;
    QXModelSound* music() const;
    void setMusic(QXModelSound* sound);
    bool loopMusic() const { return m_attrs.boolValue(kLoopMusic); }

    int interstitialOpenCounter() const { return m_interstitialOpenCounter; }
    void setInterstitialOpenCounter(int count) { m_interstitialOpenCounter = count; }
    int bannerOpenCounter() const { return m_bannerOpenCounter; }
    void setBannerOpenCounter(int count) { m_bannerOpenCounter = count; }
    bool shouldShowBanner();

    // Rebuilds the Back To choices of the plain buttons among the children (refresh only).
    void refreshButtonLinks(QXNodeUI* node);

    // The first UI screen (not scene) whose children hold the object, or none.
    static QXModelScreen* screenContainingObject(QXModel* object);
    // The screen of that key; a key no screen has gets a new registered empty screen, and an
    // empty key always does, with a fresh key. A screen read from the data is preferred over one
    // that an earlier lookup made (the loading screen asks before the data is read).
    static QXModelScreen* screenForKey(const std::string& key);
    // "QXPScreenUi N" with the smallest N from 1 that no UI screen has.
    static std::string uniqueScreenKey();

    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    cocos2d::CCDictionary* getDictionary() override;
    void initConnectionsWithDictionary(cocos2d::CCDictionary* entry) override;
    cocos2d::CCDictionary* getConnectionsDictionary() override;
    QXModel* clone() override;
    void copyFrom(QXModel* other) override;
    void dropModelLinks() override;

    QXPAttribute* attribute(Slot slot) const { return m_attrs[slot]; }

protected:
    QXModelScreen(const std::string& className, const std::string& name);

    // The key search of screenForKey / sceneForKey over one class list.
    static QXModel* findByKey(const std::string& className, const std::string& key);
    static std::string uniqueKey(const std::string& className, const char* prefix);

private:
    QXAttributeSlots<kSlotCount> m_attrs;
    int m_interstitialOpenCounter = 0;
    int m_bannerOpenCounter = 0;
    cocos2d::CCArray* m_children;
    std::string m_key;
    bool m_loopIdleAnimation = false;
    int m_openFrames = 40;
    int m_idleFrames = 40;
    int m_closeFrames = 0;
};

// A gameplay scene: a screen with world settings, the camera's object frame and level
// sections. Older data kept the deletion thresholds and forced movement as hidden world
// attributes; reading the connections moves them into components.
class QXModelScreenScene : public QXModelScreen {
public:
    enum Slot { kWorld, kGravity, kTimeWarp, kGameSpeedMin, kGameSpeedMax, kSpeedIncrease, kFriction,
                kVelocityDrag, kBounce, kScoreMultiplier, kGameDirection, kCameraSmooth,
                kBackDeletionThreshold, kSidesDeletionThreshold, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];

    QXModelScreenScene();

    cocos2d::CCPoint gravity() const { return m_attrs.pointValue(kGravity); }
    float timeWarp() const { return m_attrs.floatValue(kTimeWarp); }
    float friction() const { return m_attrs.floatValue(kFriction); }
    float velocityDrag() const { return m_attrs.floatValue(kVelocityDrag); }
    float bounce() const { return m_attrs.floatValue(kBounce); }
    float scoreMultiplier() const { return m_attrs.floatValue(kScoreMultiplier); }
    float gameDirection() const { return m_attrs.floatValue(kGameDirection); }
    float cameraSmooth() const { return m_attrs.floatValue(kCameraSmooth); }
    // The forced-movement component's values when the scene has one, else the hidden attributes.
    float gameSpeedMin() const;
    float gameSpeedMax() const;
    float speedIncrease() const;
    // The deletion-threshold component's values when the scene has one, else the attributes.
    float backDeletionThreshold() const;
    float sidesDeletionThreshold() const;
    QXPAttribute* attribute(Slot slot) const { return m_attrs[slot]; }

    const cocos2d::CCRect& objectFrameRect() const { return m_objectFrameRect; }
    // Edge i for 0..3, else 0.
    int objectFrameEdgeState(int i) const;
    QXModel* deletionThresholdComponent() const { return m_deletionThreshold; }
    QXModel* forcedMovementComponent() const { return m_forcedMovement; }

    // The level sections' children of that class (enabled sections, in order), then the scene's.
    std::vector<QXModel*> childrenOfClass(const std::string& className) override;
    void addComponent(QXModel* component) override;
    void insertComponent(QXModel* component, int index) override;
    void removeComponent(QXModel* component) override;

    static QXModelScreenScene* sceneForKey(const std::string& key);
    // "QXPScreenScene N" with the smallest N from 1 that no scene screen has.
    static std::string uniqueSceneKey();

    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    cocos2d::CCDictionary* getDictionary() override;
    void initConnectionsWithDictionary(cocos2d::CCDictionary* entry) override;
    QXModel* clone() override;
    void copyFrom(QXModel* other) override;

private:
    void noteComponent(QXModel* component);
    void forgetComponent(QXModel* component);
    void applyLegacyDefaults();
    void migrateWorldSettings();

    QXAttributeSlots<kSlotCount> m_attrs;
    cocos2d::CCRect m_objectFrameRect{0.0f, 0.0f, 1.0f, 1.0f};
    int m_objectFrameEdgeStates[4] = {0, 0, 0, 0};
    QXModel* m_deletionThreshold = nullptr;
    QXModel* m_forcedMovement = nullptr;
    // The components' values, found once when a component is noted (null: use the attribute).
    QXPAttributeFloat* m_componentSpeedMin = nullptr;
    QXPAttributeFloat* m_componentSpeedMax = nullptr;
    QXPAttributeFloat* m_componentSpeedIncrease = nullptr;
    QXPAttributeFloat* m_componentBackThreshold = nullptr;
    QXPAttributeFloat* m_componentSidesThreshold = nullptr;
};
