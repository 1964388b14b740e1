/*
 * Presents a game's settings as typed getters over one attribute table, with a few values kept as
 * plain members beside it. The Slot enum is the link: each of its names before SlotCount is an
 * index into m_slots, and a getter picks the slot and the type to read it as. The loader starts
 * both of its passes with this class, so settings files are tried before those of other classes.
 * In the attributes pass a model is constructed, filled through initWithEntry and only then
 * registered, so until that call the getters have just the constructed state to show.
 */
#pragma once
#include "model/attributes/QXAttributeTable.h"
#include "model/QXModel.h"

// A game's global settings: texts, default gameplay tunables, the ten key bindings, orientation
// and screen adjustment, and the version of the editor that wrote the data.
class QXModelGeneralSettings : public QXModel {
public:
    QXModelGeneralSettings();
    ~QXModelGeneralSettings() override;

    // The most recently constructed general settings model; none once it has been destroyed.
    static QXModelGeneralSettings* sharedInstance();

    // Where the selected character index comes from (the player store); 0 until set.
    using SelectedCharacterSource = int (*)();
    // The source is a plain function pointer without a context argument, so it has to find the
    // player store by itself; a lambda with captures does not fit.
    static void setSelectedCharacterSource(SelectedCharacterSource source);
    // Run after the settings have been read, so caches built from them are rebuilt.
    using SettingsReadHook = void (*)();
    // The hook gets no arguments either, so it has to reach the settings by another way, such as
    // sharedInstance().
    static void setSettingsReadHook(SettingsReadHook hook);

    // Called by the loader on a fresh model before registration. The model's id must be settled
    // here, because the loader looks the model up by id() straight after adding it and drops it if
    // another model holds that id.
    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    cocos2d::CCDictionary* getDictionary() override;

    // The getters down to jumpKey() keep no copy here; each call asks the table again. The type in
    // the call has to match what the slot holds, so change both together.
    std::string applicationName() const { return m_slots.stringValue(ApplicationName); }
    std::string resetText() const { return m_slots.stringValue(ResetText); }
    float gameSpeedMin() const { return m_slots.floatValue(GameSpeedMin); }
    float gameSpeedMax() const { return m_slots.floatValue(GameSpeedMax); }
    float gameSpeedIncrease() const { return m_slots.floatValue(GameSpeedIncrease); }
    float gameSpeedCurrent() const { return m_slots.floatValue(GameSpeedCurrent); }
    float gameAngleDirection() const { return m_slots.floatValue(GameAngleDirection); }
    bool fixedPosition() const { return m_slots.boolValue(FixedPosition); }
    bool fixedRotation() const { return m_slots.boolValue(FixedRotation); }
    bool forcedMovement() const { return m_slots.boolValue(ForcedMovement); }
    cocos2d::CCPoint moveSpeed() const { return m_slots.pointValue(MoveSpeed); }
    cocos2d::CCPoint jump() const { return m_slots.pointValue(Jump); }
    float jumpTimeout() const { return m_slots.floatValue(JumpTimeout); }
    float jumpCounter() const { return m_slots.floatValue(JumpCounter); }
    float jumpGroundThreshold() const { return m_slots.floatValue(JumpGroundThreshold); }
    bool jumpFromGround() const { return m_slots.boolValue(JumpFromGround); }
    float leftLeanForce() const { return m_slots.floatValue(LeftLeanForce); }
    float rightLeanForce() const { return m_slots.floatValue(RightLeanForce); }
    float simulationTimeScale() const { return m_slots.floatValue(SimulationTimeScale); }
    float friction() const { return m_slots.floatValue(Friction); }
    cocos2d::CCPoint characterFriction() const { return m_slots.pointValue(CharacterFriction); }
    float velocityScale() const { return m_slots.floatValue(VelocityScale); }
    float rotationScale() const { return m_slots.floatValue(RotationScale); }
    cocos2d::CCPoint gravity() const { return m_slots.pointValue(Gravity); }
    bool autoImageDirection() const { return m_slots.boolValue(AutoImageDirection); }
    float restitution() const { return m_slots.floatValue(Restitution); }
    float scoreMultiplier() const { return m_slots.floatValue(ScoreMultiplier); }
    float platformFriction() const { return m_slots.floatValue(PlatformFriction); }
    cocos2d::CCPoint bounceForce() const { return m_slots.pointValue(BounceForce); }
    float backDeletionThreshold() const { return m_slots.floatValue(BackDeletionThreshold); }
    float sidesDeletionThreshold() const { return m_slots.floatValue(SidesDeletionThreshold); }
    // Key slots go through keyValue, not a plain number read.
    int moveUpKey() const { return m_slots.keyValue(MoveUpKey); }
    int moveDownKey() const { return m_slots.keyValue(MoveDownKey); }
    int moveLeftKey() const { return m_slots.keyValue(MoveLeftKey); }
    int moveRightKey() const { return m_slots.keyValue(MoveRightKey); }
    int motorCWKey() const { return m_slots.keyValue(MotorCWKey); }
    int motorCCWKey() const { return m_slots.keyValue(MotorCCWKey); }
    int rotateLeftKey() const { return m_slots.keyValue(RotateLeftKey); }
    int rotateRightKey() const { return m_slots.keyValue(RotateRightKey); }
    int shootKey() const { return m_slots.keyValue(ShootKey); }
    int jumpKey() const { return m_slots.keyValue(JumpKey); }
    // The ten bindings in the order the device bridge compares them: Move Up, Move Down,
    // Move Left, Move Right, Motor CW, Motor CCW, Rotate Left, Rotate Right, Shoot, Jump.
    static constexpr int kKeyBindingCount = 10;
    // Slots MoveUpKey to JumpKey follow this same order without gaps, so index 0 matches slot 36,
    // index 8 (Shoot) slot 44 and index 9 (Jump) slot 45. Valid indexes are 0 to kKeyBindingCount
    // - 1.
    int keyBinding(int index) const;

    // Depends on orientation alone; the screen adjustment does not change it. Landscape is the
    // portrait size with its sides swapped.
    cocos2d::CCSize designSize() const
    {
        return m_portrait ? cocos2d::CCSize(640.0f, 1136.0f) : cocos2d::CCSize(1136.0f, 640.0f);
    }
    // 1 portrait, 0 landscape.
    int orientation() const { return m_portrait ? 1 : 0; }
    int screenAdjustment() const { return m_screenAdjustment; }
    // Null when the data gave none.
    cocos2d::CCString* editorVersionText() const { return m_editorVersion; }
    // A constant with no slot behind it, so the data cannot change it.
    float soundHearingDistance() const { return 300.0f; }
    // Game-over delay of the selected character asset; 1.0 without one.
    float selectedCharacterGameOverDelay() const;

    const std::string& scoreType() const { return m_scoreType; }
    const std::string& shareScreen() const { return m_shareScreen; }
    unsigned int lastIdNumber() const { return m_lastIdNumber; }
    const cocos2d::CCRect& objectFrameRect() const { return m_objectFrameRect; }
    // An edge outside 0 to 3 reads as 0, which a caller cannot tell from an edge whose state is 0.
    int objectFrameEdgeState(int edge) const { return (edge >= 0 && edge < 4) ? m_edgeStates[edge] : 0; }
    cocos2d::CCDictionary* platformSpecificValues() const { return m_platformValues; }

    // The values are table indexes, so SlotCount must stay last: it is 46 here and sizes m_slots.
    // Keep the key names together and in order when adding a slot.
    enum Slot {
        VersionNumber, ApplicationName, Comments, ResetText, BuildDate,
        GameSpeedMin, GameSpeedMax, GameSpeedIncrease, GameSpeedCurrent, Icon,
        GameAngleDirection, GamePreset, FixedPosition, FixedRotation, ForcedMovement,
        MoveSpeed, Jump, JumpTimeout, JumpCounter, JumpGroundThreshold,
        JumpFromGround, LeftLeanForce, RightLeanForce, SimulationTimeScale, Friction,
        CharacterFriction, VelocityScale, RotationScale, Gravity, AutoImageDirection,
        Restitution, ScoreMultiplier, PlatformFriction, BounceForce, BackDeletionThreshold,
        SidesDeletionThreshold, MoveUpKey, MoveDownKey, MoveLeftKey, MoveRightKey,
        MotorCWKey, MotorCCWKey, RotateLeftKey, RotateRightKey, ShootKey,
        JumpKey, SlotCount
    };
    // Gives the attribute object itself, also for slots without a typed getter, such as Icon or
    // GamePreset. SlotCount is not a valid argument.
    QXPAttribute* slot(Slot s) const { return m_slots[s]; }

private:
    QXAttributeSlots<SlotCount> m_slots;
    // The initializers from here on are the values in force until something sets them.
    std::string m_scoreType = "Distance";
    std::string m_shareScreen = "Game Field Screen";
    unsigned int m_lastIdNumber = 0;
    cocos2d::CCString* m_editorVersion = nullptr;
    // Decides both orientation() and designSize(); the default gives 1 and 640 by 1136.
    bool m_portrait = true;
    int m_screenAdjustment = 0;
    cocos2d::CCRect m_objectFrameRect = cocos2d::CCRect(0.0f, 0.0f, 1.0f, 1.0f);
    // The length is repeated as the bound in objectFrameEdgeState, so the two must change
    // together.
    int m_edgeStates[4] = {0, 0, 0, 0};
    // Has no initializer here, unlike m_editorVersion, so the constructor must set it before
    // platformSpecificValues() can be used.
    cocos2d::CCDictionary* m_platformValues;
};
