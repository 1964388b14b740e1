/*
 * Builds button models and puts them on running screens for the button tests. A test makes a model
 * by class name, sets its attributes by name, and then either creates the button node directly or
 * opens a screen that holds the model. Sprite frames share one small texture that the fixture owns
 * from setup to the end of teardown. The two recorders keep calls in order, so a test can compare
 * a whole vector and catch extra or repeated calls.
 */
#pragma once
// Real buttons on the screens fixture: the button classes registered, models made with their
// attributes set by name, sprite containers with frames, sounds, and recorders for callbacks
// and game actions.
#include "screens_fixture.h"

#include <typeinfo>

#include "host/platform/QXAdController.h"
#include "host/platform/QXPurchaseService.h"
#include "host/store/QXPLockStates.h"
#include "model/attributes/QXPAttributeBoolean.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributeKey.h"
#include "model/attributes/QXPAttributeSound.h"
#include "model/attributes/QXPAttributeSprite.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/resources/QXModelSound.h"
#include "model/resources/QXModelSprite.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "render/CCTexture2D.h"
#include "runtime/QXPActionSubscriber.h"
#include "runtime/QXPInputController.h"
#include "screens/QXPObjectButton.h"
#include "screens/QXPObjectButtonKinds.h"
#include "screens/QXPObjectButtonLock.h"
#include "screens/QXPObjectButtonPowerup.h"
#include "screens/QXPObjectButtonPurchase.h"
#include "screens/QXPObjectButtonUnlockCharacter.h"
#include "screens/QXSoundController.h"
#include "sprite/CCSprite.h"
#include "sprite/CCSpriteFrameCache.h"

namespace qxscreens {

// Records the menu callbacks it is given.
class Recorder : public cocos2d::CCObject {
public:
    // Autoreleased.
    static Recorder* make()
    {
        // The autorelease pool owns the recorder, so a test has to finish with it before frame()
        // drains the pool, unless something has retained it.
        Recorder* recorder = new Recorder();
        recorder->autorelease();
        return recorder;
    }
    void onPress(cocos2d::CCObject*) { calls.push_back("press"); }
    void onRelease(cocos2d::CCObject*) { calls.push_back("release"); }
    void onActivate(cocos2d::CCObject*) { calls.push_back("activate"); }
    std::vector<std::string> calls;
};

// Keeps pressed and released actions apart. A test holds it as a local variable, so it must be
// unsubscribed before it goes out of scope.
struct ActionLog : QXPActionSubscriber {
    void actionPressed(int action, cocos2d::CCObject*) override { pressed.push_back(action); }
    void actionReleased(int action, cocos2d::CCObject*) override { released.push_back(action); }
    std::vector<int> pressed;
    std::vector<int> released;
};

class ButtonsTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        // Clearing comes before registering, so the button kinds start from an empty factory
        // whatever ran earlier.
        QXPUiObjectFactory::clear();
        qxRegisterScreenButtons();
        // 4 x 4 pixels of 4 bytes each, 64 zero bytes in all: a fully transparent RGBA image.
        const unsigned char pixels[4 * 4 * 4] = {};
        m_texture = new cocos2d::CCTexture2D();
        m_texture->initWithData(pixels, cocos2d::kCCTexture2DPixelFormat_RGBA8888, 4, 4, cocos2d::CCSize(4, 4));
    }
    void TearDown() override
    {
        // The base takes its screens down first, while the singletons their buttons may use still
        // exist. The purges then keep state from reaching the next test, and the fixture's own
        // texture reference goes last.
        ScreensTest::TearDown();
        QXPurchaseService::purgeSharedInstance();
        QXAdController::purgeSharedInstance();
        QXPInputController::purgeSharedInstance();
        m_texture->release();
    }

    template <class T = QXModel>
    static T* make(const char* className)
    {
        // The cast is unchecked: T must be the class that className names, or a base of it.
        return static_cast<T*>(controller()->createModel(className));
    }
    template <class Attr>
    static Attr* attr(QXModel* model, const char* name)
    {
        // A missing attribute and one of another type both give null. ASSERT_NE works only in
        // functions returning void, so this one uses EXPECT_NE and puts the attribute name in the
        // message.
        auto* attribute = dynamic_cast<Attr*>(model->attributeNamed(name));
        EXPECT_NE(attribute, nullptr) << name;
        return attribute;
    }
    static void setFloat(QXModel* model, const char* name, float value) { attr<QXPAttributeFloat>(model, name)->setValue(value); }
    static void setBool(QXModel* model, const char* name, bool value) { attr<QXPAttributeBoolean>(model, name)->setValue(value); }
    static void setEnum(QXModel* model, const char* name, const std::string& key) { attr<QXPAttributeEnum>(model, name)->setValue(key); }
    static void setString(QXModel* model, const char* name, const std::string& text) { attr<QXPAttributeString>(model, name)->setValue(text); }
    static void setKey(QXModel* model, int key) { attr<QXPAttributeKey>(model, "Keyboard Key")->setValue(key); }
    static void setSound(QXModel* model, const char* name, QXModelSound* sound) { attr<QXPAttributeSound>(model, name)->setValue(sound); }
    static void setSprite(QXModel* model, const char* name, QXModelSpriteContainer* container)
    {
        attr<QXPAttributeSprite>(model, name)->setValue(container);
    }

    // A container of `count` sprites, each with a frame in the cache.
    QXModelSpriteContainer* container(int count)
    {
        auto* box = make<QXModelSpriteContainer>("QXModelSpriteContainer");
        for (int i = 0; i < count; ++i) {
            auto* sprite = make<QXModelSprite>("QXModelSprite");
            box->addSprite(sprite);
            cocos2d::CCSpriteFrame* frame = cocos2d::CCSpriteFrame::createWithTexture(m_texture, cocos2d::CCRect(0, 0, 4, 4));
            // The frame goes into the cache under the sprite's own frame name, which ties the
            // model to its picture. A count of 0 gives an empty container.
            cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, sprite->frameName().c_str());
        }
        return box;
    }
    static QXModelSound* sound() { return make<QXModelSound>("QXModelSound"); }

    static QXModelAssetPowerup* coinPowerup(float coins)
    {
        auto* powerup = make<QXModelAssetPowerup>("QXModelAssetPowerup");
        setEnum(powerup, "Powerup Type", "kPowerupCoin");
        setFloat(powerup, "Reward Coins", coins);
        return powerup;
    }
    static QXModelObjectButtonPowerup* powerupButton(QXModelAssetPowerup* powerup)
    {
        auto* model = make<QXModelObjectButtonPowerup>("QXModelObjectButtonPowerup");
        // The action attribute refers to a powerup by its id written as decimal text; a null
        // powerup becomes "kNoAction".
        model->actionAttribute()->setValue(powerup ? std::to_string(powerup->id()) : "kNoAction");
        return model;
    }
    static QXModelObjectButtonPurchase* purchaseButton(QXModelAssetPowerup* powerup, const char* method, float price)
    {
        auto* model = make<QXModelObjectButtonPurchase>("QXModelObjectButtonPurchase");
        model->actionAttribute()->setValue(powerup ? std::to_string(powerup->id()) : "kNoAction");
        // The type starts as a powerup purchase. A test wanting another kind sets "Type" again
        // afterwards.
        setEnum(model, "Type", "kPurchasePowerup");
        setEnum(model, "Purchase Method", method);
        setFloat(model, "Price", price);
        return model;
    }

    // A UI screen "Shop" holding the models, opened from the start node and running.
    QXPScreen* openScreenWith(std::initializer_list<QXModel*> models)
    {
        QXModelScreen* shop = uiScreen("Shop");
        for (QXModel* model : models) {
            // Null models are skipped, so openScreenWith(nullptr) opens an empty shop.
            if (model)
                shop->addChild(model);
        }
        startGraph(node("QXNodeUI", shop));
        // The graph must have its start node before the flow moves, and runCurrent() must come
        // before running() is read.
        flow()->pushUi("Load", false);
        runCurrent();
        return running();
    }
    QXPScreen* openScreenWith(QXModel* model) { return openScreenWith({model}); }

    // The stand-in gameplay scene "World", running.
    FakeScene* startScene()
    {
        sceneScreen("World");
        flow()->setScene("World");
        runCurrent();
        return dynamic_cast<FakeScene*>(running());
    }

    cocos2d::CCTexture2D* m_texture = nullptr;
};

}  // namespace qxscreens
