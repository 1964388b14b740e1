/*
 * Builds the button that fits a button model and then plays the model's key frames on it. Creation
 * picks a kind by class, gives it images and for some kinds a menu target, then attaches the
 * model. After that each update advances one clock, m_time, from which the transform, opacity,
 * fade-out and emulated touches are worked out. Real and emulated presses meet in selected and
 * unselected, which run the press and release callbacks and the sounds. Without a model, update
 * does nothing and a press gets only the base class behaviour.
 */
#include "screens/QXPObjectButton.h"

#include <algorithm>

#include "actions/CCAction.h"
#include "model/catalog/QXModelObjectButton.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/resources/QXModelSound.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "runtime/QXPDrawing.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPInputScreen.h"
#include "screens/QXPObjectButtonKinds.h"
#include "screens/QXPObjectButtonLock.h"
#include "screens/QXPObjectButtonPowerup.h"
#include "screens/QXPObjectButtonPurchase.h"
#include "screens/QXPObjectButtonUnlockCharacter.h"
#include "screens/QXPScreen.h"
#include "screens/QXPUiObjectFactory.h"
#include "sprite/CCSprite.h"

USING_NS_CC;

namespace {

constexpr float kFadeOutSeconds = 2.0f;

// The sprite the container makes, handed over autoreleased (the container gives one reference).
CCSprite* animationSprite(QXModelSpriteContainer* container, float speed)
{
    CCSprite* sprite = container ? container->createAnimation(speed, true) : nullptr;
    if (sprite)
        sprite->autorelease();
    return sprite;
}

template <class Button>
Button* make(const QXPObjectButton::Images& images)
{
    Button* button = new Button();
    button->initWithNormalSprite(images.normal, images.selected, images.disabled, nullptr, nullptr);
    button->autorelease();
    return button;
}

}  // namespace

QXPObjectButton::Images QXPObjectButton::imagesFor(QXModel* normalModel, QXModel* selectedModel)
{
    auto* normal = dynamic_cast<QXModelSpriteContainer*>(normalModel);
    auto* selected = dynamic_cast<QXModelSpriteContainer*>(selectedModel);
    Images images;
    // Made before the normal look because its absence decides whether a grey copy is needed below.
    images.selected = animationSprite(selected, 0.2f);
    if (CCSprite* sprite = animationSprite(normal, 1.0f)) {
        images.normal = sprite;
        if (!images.selected) {
            // Each look is a sprite of its own: a node can have only one parent, and the tint
            // belongs to the sprite. 128 of 255 gives about half brightness, and 60 of 255 below
            // gives about a quarter.
            if (CCSprite* grey = animationSprite(normal, 1.0f)) {
                grey->setColor(ccc3(128, 128, 128));
                images.selected = grey;
            }
        }
        if (CCSprite* dark = animationSprite(normal, 1.0f)) {
            dark->setColor(ccc3(60, 60, 60));
            images.disabled = dark;
        }
    } else {
        // The menu item takes its content size from the normal image, so a transparent square
        // still leaves an area of 100 x 100 to touch. The disabled image stays null here.
        images.normal = createColorSprite(CCSize(100, 100), 0, 0, 0, 0);
    }
    return images;
}

QXPObjectButton* QXPObjectButton::create(CCNode* normal, CCNode* selected, CCNode* disabled)
{
    Images images;
    images.normal = normal;
    images.selected = selected;
    images.disabled = disabled;
    return make<QXPObjectButton>(images);
}

QXPObjectButton* QXPObjectButton::createFromModel(QXModel* model, QXPScreen* screen)
{
    auto* buttonModel = dynamic_cast<QXModelObjectButton*>(model);
    if (!buttonModel)
        return nullptr;
    QXPObjectButton* button = nullptr;
    if (model->isClass("QXModelObjectButtonCharacterUnlock")) {
        button = QXPObjectButtonUnlockCharacter::create();
    } else if (model->isClass("QXModelObjectLockButton")) {
        button = QXPObjectButtonLock::create(static_cast<QXModelObjectLockButton*>(model));
    } else {
        // The kinds take the model's "Image" look; "Image Selected" is pressed when set.
        Images images;
        if (QXModelSpriteContainer* image = buttonModel->displaySprite())
            images = imagesFor(image, buttonModel->imageSelected());
        else
            images.normal = createColorSprite(CCSize(100, 100), 0, 0, 0, 0);

        if (model->isClass("QXModelObjectButtonPowerup")) {
            button = make<QXPObjectButtonPowerup>(images);
            button->setTarget(screen, menu_selector(QXPScreen::onPowerupButton));
        } else if (model->isClass("QXModelObjectButtonPurchase")) {
            auto* purchase = static_cast<QXModelObjectButtonPurchase*>(model);
            // Counted before the visibility test, so the appearance counts even when the button is
            // then withheld and null is returned.
            purchase->countAppearance();
            if (!purchase->isVisibleNow())
                return nullptr;
            button = make<QXPObjectButtonPurchase>(images);
            button->setTarget(screen, menu_selector(QXPScreen::onPurchaseButton));
        } else if (model->isClass("QXModelObjectButtonUrl")) {
            button = make<QXPObjectButtonUrl>(images);
        } else if (model->isClass("QXModelObjectButtonFacebook")) {
            button = make<QXPObjectButtonFacebook>(images);
        } else if (model->isClass("QXModelObjectButtonSwitch")) {
            button = make<QXPObjectButtonSwitch>(images);
        } else {
            // A model that matches none of the tests above becomes a plain button, with no target
            // set here.
            button = make<QXPObjectButton>(images);
        }
    }
    if (!button)
        return nullptr;
    // The model has to be set first, because applyTransform returns early without one. Applying
    // the transform now, at time 0, puts the button in its first pose before any update has run.
    button->setModel(buttonModel);
    button->applyTransform();
    button->setUserObject(buttonModel);
    button->setFadeOutDelay(buttonModel->autohide());
    return button;
}

QXPObjectButton::~QXPObjectButton()
{
    // The key is the one registered: the model may already be gone.
    if (m_registeredKey != -1)
        QXPInputController::unregisterKeyButton(m_registeredKey, this);
}

void QXPObjectButton::setUserObject(CCObject* object)
{
    CCMenuItemSprite::setUserObject(object);
    // The old key is given up before the new object is looked at. Another button model therefore
    // moves the registration to its own key, while null, an object of another type or a model
    // whose key is -1 just leaves the button without a key.
    if (m_registeredKey != -1) {
        QXPInputController::unregisterKeyButton(m_registeredKey, this);
        m_registeredKey = -1;
    }
    auto* model = dynamic_cast<QXModelObjectButton*>(object);
    if (model && model->keyboardKey() != -1) {
        m_registeredKey = model->keyboardKey();
        QXPInputController::registerKeyButton(m_registeredKey, this);
    }
}

void QXPObjectButton::setTarget(CCObject* target, SEL_MenuHandler selector)
{
    CCMenuItem::setTarget(target, selector);
    // A button works either with a menu selector or with a press and release pair, and both share
    // m_pListener. Clearing the pair here keeps an old callback from being called on a new target,
    // possibly of another class; setPressReleaseCallbacks clears the selector for the same reason.
    m_press = nullptr;
    m_release = nullptr;
}

void QXPObjectButton::setPressReleaseCallbacks(CCObject* target, SEL_MenuHandler press, SEL_MenuHandler release)
{
    m_pListener = target;
    m_pfnSelector = nullptr;
    m_press = press;
    m_release = release;
}

void QXPObjectButton::playSound(QXModelSound* sound)
{
    if (sound)
        sound->play(false);
}

void QXPObjectButton::selected()
{
    // The base call comes first and unconditionally, so the look changes even when the checks
    // below stop the callback and the sound.
    CCMenuItemSprite::selected();
    if (!isEnabled() || !m_model)
        return;
    CCObject* target = m_pListener;
    if (target && m_press)
        (target->*m_press)(this);
    playSound(m_model->clickSound());
}

void QXPObjectButton::unselected()
{
    CCMenuItemSprite::unselected();
    if (!isEnabled() || !m_model)
        return;
    CCObject* target = m_pListener;
    if (target && m_release)
        (target->*m_release)(this);
    playSound(m_model->releaseSound());
}

void QXPObjectButton::releaseAndActivate()
{
    unselected();
    activate();
}

QXPScreen* QXPObjectButton::parentScreen()
{
    return dynamic_cast<QXPScreen*>(QXPInputScreen::enclosingScreen(this));
}

void QXPObjectButton::applyTransform()
{
    if (!m_model)
        return;
    setRotation(m_model->rotation(m_time, m_track));
    const CCPoint scale = m_model->scale(m_time, m_track);
    setScaleX(scale.x);
    setScaleY(scale.y);
    setPosition(m_model->stickToEdge() ? m_model->screenPosition(m_time, m_track) : m_model->position(m_time, m_track));
}

void QXPObjectButton::update(float dt)
{
    if (!m_model)
        return;
    m_time += dt;
    CCArray* children = getChildren();
    // m_fadedOut is set when the fade starts, not when it ends, so the actions are started once.
    // With a delay of 3 and steps of 0.5, the sixth update starts the fade, which ends about 2
    // seconds later. A delay of 0 or less never fades. The clock also runs while the button is
    // hidden, so one shown after its delay starts fading at its next update.
    if (m_fadeOutDelay > 0.0f && isVisible() && !m_fadedOut && m_time >= m_fadeOutDelay) {
        for (unsigned int i = 0; i < children->count(); ++i)
            static_cast<CCNode*>(children->objectAtIndex(i))->runAction(CCRepeat::create(CCFadeOut::create(kFadeOutSeconds), 1));
        m_fadedOut = true;
    }
    applyTransform();
    // Once the fade has started the key-frame opacity is left alone; otherwise it would overwrite
    // the value CCFadeOut sets on each step.
    if (!m_fadedOut) {
        // Clamped because the cast below needs a value that fits a byte: 1.4 becomes 1 and gives
        // 255, and 0.5 gives 127.
        const float opacity = std::min(std::max(m_model->opacity(m_time, m_track), 0.0f), 1.0f);
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (CCSprite* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(i)))
                sprite->setOpacity(static_cast<GLubyte>(opacity * 255.0f));
        }
    }
    const bool emulated = m_model->isTouchEmulatedAt(m_time, m_track);
    // Acts on changes only, with m_emulatedPress remembering the last step. For off, on, on, off,
    // the second step presses, the third does nothing and the fourth releases and activates.
    if (emulated && !m_emulatedPress) {
        selected();
        m_emulatedPress = true;
    } else if (!emulated && m_emulatedPress) {
        m_emulatedPress = false;
        // The callbacks run by unselected and activate may remove the button from its parent and
        // drop the last reference. The extra one keeps it alive through both calls, so no member
        // may be used after the release.
        retain();
        unselected();
        activate();
        release();
    }
}

void qxRegisterScreenButtons()
{
    // Every name gets the same creator, and createFromModel chooses the kind. A new class with a
    // kind of its own needs a name here and a branch there.
    for (const char* name : {"QXModelObjectButton", "QXModelObjectButtonPowerup", "QXModelObjectButtonPurchase",
                             "QXModelObjectButtonUrl", "QXModelObjectButtonControl", "QXModelObjectButtonFacebook",
                             "QXModelObjectButtonSwitch", "QXModelObjectButtonSoundControl",
                             "QXModelObjectButtonCharacterUnlock", "QXModelObjectLockButton"}) {
        QXPUiObjectFactory::registerClass(name, QXPUiPlacement::kButton,
                                          [](QXModel* model, QXPScreen* screen) -> CCNode* {
                                              return QXPObjectButton::createFromModel(model, screen);
                                          });
    }
}
