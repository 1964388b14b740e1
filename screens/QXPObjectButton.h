#pragma once
#include "menu/CCMenuItem.h"
#include "screens/QXPUiObject.h"

class QXModel;
class QXModelObjectButton;
class QXModelSound;
class QXPScreen;

// Every button of a screen: a sprite menu item built from a button model. It shows the model's
// images, plays its click and release sounds, calls the press and release callbacks a screen
// gives it, answers its keyboard key through the input controller's key registry, replays the
// model's key-frame animation on the screen's track and fades out after "Autohide".
//
// Ownership: `createFromModel` and `create` hand the button over autoreleased. The model is a
// plain pointer (the screen model keeps it alive) and also the node's user object. The images
// are the button's children. The press target and the menu target are not retained.
class QXPObjectButton : public cocos2d::CCMenuItemSprite, public QXPUiButton {
public:
    // The button kind for the model's class, or null (a purchase button that is not shown
    // this time).
    static QXPObjectButton* createFromModel(QXModel* model, QXPScreen* screen);
    static QXPObjectButton* create(cocos2d::CCNode* normal, cocos2d::CCNode* selected, cocos2d::CCNode* disabled);

    ~QXPObjectButton() override;

    virtual void setModel(QXModelObjectButton* model) { m_model = model; }
    void resetTimer() override { m_time = 0.0f; }
    virtual void setFadeOutDelay(float delay) { m_fadeOutDelay = delay; }
    void setAnimationTrack(int track) override { m_track = track; }

    // Registers the button under the model's "Keyboard Key"; the key it registered is the one
    // it removes when it goes.
    void setUserObject(cocos2d::CCObject* object) override;
    void update(float dt) override;
    void selected() override;
    void unselected() override;
    // `unselected`, then `activate`.
    void releaseAndActivate();
    // The nearest ancestor screen, or null.
    QXPScreen* parentScreen();

    QXModelObjectButton* model() const { return m_model; }
    float time() const { return m_time; }
    int animationTrack() const { return m_track; }
    bool isFadedOut() const { return m_fadedOut; }
    int registeredKey() const { return m_registeredKey; }

    // QXPUiButton.
    QXModelObjectButton* buttonModel() const override { return m_model; }
    cocos2d::CCMenuItem* menuItem() override { return this; }
    void setTarget(cocos2d::CCObject* target, cocos2d::SEL_MenuHandler selector) override;
    void setPressReleaseCallbacks(cocos2d::CCObject* target, cocos2d::SEL_MenuHandler press,
                                  cocos2d::SEL_MenuHandler release) override;

    // The images of a model's containers: normal, selected and disabled as the factory makes
    // them (selected at 0.2 speed or a grey copy, disabled a dark copy; a transparent
    // 100 x 100 square without a normal container). Each result is autoreleased or null.
    struct Images {
        cocos2d::CCNode* normal = nullptr;
        cocos2d::CCNode* selected = nullptr;
        cocos2d::CCNode* disabled = nullptr;
    };
    static Images imagesFor(QXModel* normalContainer, QXModel* selectedContainer);

    // Plain construction; `create` and the factory initialise and autorelease.
    QXPObjectButton() = default;

protected:
    // Plays the sound once when set (effects may be muted).
    static void playSound(QXModelSound* sound);
    // The transform of the model at (time, track) onto the node.
    void applyTransform();

    cocos2d::SEL_MenuHandler m_press = nullptr;
    cocos2d::SEL_MenuHandler m_release = nullptr;
    float m_fadeOutDelay = 0.0f;
    float m_time = 0.0f;
    bool m_fadedOut = false;
    int m_track = 0;
    QXModelObjectButton* m_model = nullptr;
    bool m_emulatedPress = false;

private:
    // -1 while no key is registered.
    int m_registeredKey = -1;
};

// Puts every button class of the screens into the UI object factory. The application calls it
// once at start, before the first screen is built.
void qxRegisterScreenButtons();
