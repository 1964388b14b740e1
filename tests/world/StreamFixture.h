/*
 * Tests fill a level in two phases: addSection, addBox, addCharacter and link create models in the
 * shared model controller, then build points the navigator at the screen's key and creates the
 * scene that reads them. Whatever the scene asks the object factory for comes back as a TestBox or
 * TestCharacter, and countOf and objectCount look at the results on the game field. Flags, the
 * character counter, the health model and the engine singletons are process-wide, so SetUp and
 * TearDown both reset shared state. Models have to be complete before build and must outlive the
 * scene.
 */
#pragma once
// A gameplay scene on a headless engine: a scene screen with level sections of test objects
// (boxes with dynamic bodies, characters with a health model) built through the runtime
// object factory, a temporary writable folder for the player store, and clean record tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "WorldObjects.h"
#include "audio/AudioEngine.h"
#include "audio/silent/CCSilentAudioDevice.h"
#include "cocos2d.h"
#include "host/store/QXPCheckpointRecord.h"
#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "model/QXModelController.h"
#include "model/attributes/QXPAttributeBoolean.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/catalog/QXModelComponents.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelLinker.h"
#include "model/flow/QXModelObject.h"
#include "model/flow/QXModelScreen.h"
#include "physics/QXPhysicsChecks.h"
#include "physics/QXPhysicsWorld.h"
#include "platform/CCUserDefault.h"
#include "runtime/QXPControllableCharacter.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPObject.h"
#include "runtime/QXPObjectFactory.h"
#include "screens/QXPScreenFlow.h"
#include "screens/QXPSwitchStates.h"
#include "world/QXPGameFieldCamera.h"
#include "world/QXPScreenScene.h"

namespace qxscene {

// Each name serves twice, as the model class passed to createModel and as the key of the factory
// creator, so both uses must keep sharing the constant.
constexpr const char* kBoxClass = "QXModelObjectAssetGatekeeper";
constexpr const char* kCharacterClass = "QXModelObjectAssetCharacter";

// Type flags of the box built for a model id (default: a plain object).
inline std::map<unsigned int, int>& boxFlags()
{
    // Outlives a single test, which is why SetUp clears it; otherwise flags left under an id could
    // reach another test's box.
    static std::map<unsigned int, int> flags;
    return flags;
}

// A runtime object with a 1 x 1 m dynamic body at its position.
class TestBox : public QXPObject {
public:
    // Flags are looked up once, here, so a later change to boxFlags does not reach a box already
    // built. The model must be a QXModelObject, because the cast result is used straight away.
    static TestBox* create(QXModel* model)
    {
        auto* box = new TestBox();
        box->autorelease();
        box->m_model = dynamic_cast<QXModelObject*>(model);
        box->setPosition(box->m_model->position(0.0f, 0));
        // Uses find rather than the index operator, so asking about a plain box adds no entry.
        auto it = boxFlags().find(model->id());
        box->setTypeFlags(it == boxFlags().end() ? 0 : it->second);
        return box;
    }
    QXModelObject* model() override { return m_model; }
    void initPhysics(QXPhysicsWorld* world, bool optional) override
    {
        QXPObject::initPhysics(world, optional);
        // Keeps a body the base class may have made, and makes none without a world. The optional
        // flag is only passed on: with a world, the box gets its body either way.
        if (body() || !world) {
            return;
        }
        // Box2D works in metres, so the node position is scaled down: x equal to 3 *
        // kPixelsPerMetre puts the body's centre at 3 m. The position must therefore be set before
        // this call, as create does.
        setBody(testBoxBody(world, this, b2_dynamicBody,
                            b2Vec2(getPosition().x / kPixelsPerMetre, getPosition().y / kPixelsPerMetre)));
    }

private:
    // Not retained, so the model has to outlive the box; TearDown drops the scene before it cleans
    // the model controller.
    QXModelObject* m_model = nullptr;
};

// A character that joins the shared controller when built, as the factory's characters do.
class TestCharacter : public QXPObject, public QXPControllableCharacter {
public:
    // Counts creations and is not lowered when a character goes, so it also shows a character
    // being built again.
    static int built;
    // One health model answers for all test characters, null unless a test sets it. It is read at
    // each call, so a change also affects characters already built.
    static QXModelComponentHealth* health;

    static TestCharacter* create(QXModel* model)
    {
        auto* c = new TestCharacter();
        c->autorelease();
        c->m_model = dynamic_cast<QXModelObject*>(model);
        c->setPosition(c->m_model->position(0.0f, 0));
        c->setTypeFlags(kObjectKindCharacter);
        ++built;
        // Joins last, once model, position and type flags are set, so the controller receives a
        // fully prepared character.
        QXPInputController::sharedInputController()->addCharacter(c);
        return c;
    }
    QXModelObject* model() override { return m_model; }
    cocos2d::CCNode* characterNode() override { return this; }
    int characterState() const override { return state(); }
    // Goes to the same state that countOf reads, so a character set to the removed state drops out
    // of that count.
    void setCharacterState(int s) override { setState(s); }
    // Input commands from here on are accepted and ignored; of the position calls, only teleport
    // moves the node.
    void setInvincible(bool) override {}
    void jump() override {}
    void releaseJump() override {}
    void startRotateLeft() override {}
    void stopRotateLeft() override {}
    void startRotateRight() override {}
    void stopRotateRight() override {}
    void setShooting(bool) override {}
    void setMoveDirection(float, float) override {}
    void setMoveX(float) override {}
    void setMoveY(float) override {}
    void moveBy(float, float) override {}
    bool hasFixedPosition() const override { return false; }
    cocos2d::CCPoint targetPosition() const override { return getPosition(); }
    void setTargetPosition(const cocos2d::CCPoint&) override {}
    void teleport(const cocos2d::CCPoint& p) override { setPosition(p); }
    void update(float dt) override { QXPObject::update(dt); }
    b2AABB physicsAABB() override { return QXPObject::physicsAABB(); }
    QXModelComponentHealth* healthComponentModel() override { return health; }

private:
    QXModelObject* m_model = nullptr;
};
inline int TestCharacter::built = 0;
inline QXModelComponentHealth* TestCharacter::health = nullptr;

class StreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts from a reset engine before the clock, view and paths of this test are installed.
        cocos2d::ccResetEngine();
        // The engine is given the address of a fixture member, so TearDown has to detach it before
        // the fixture is destroyed. The same holds for the log sink below, which captures this.
        cocos2d::ccSetClock(&clock);
        setDebugLogSink([this](const char* line) { log.emplace_back(line); });
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/qx-scene-XXXXXX";
        // A failure leaves SetUp at once and skips the test body, but TearDown still runs, then
        // with an empty m_dir.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath(m_dir.string());
        cocos2d::experimental::AudioEngine::setDevice(new cocos2d::CCSilentAudioDevice());
        view = cocos2d::CCEGLView::createHeadless(1136, 640);
        director()->setOpenGLView(view);
        forget();
        controller()->clean();
        boxFlags().clear();
        TestCharacter::built = 0;
        TestCharacter::health = nullptr;
        QXPObjectFactory::clear();
        QXPObjectFactory::registerClass(kBoxClass, [](QXModel* m) -> QXPObject* { return TestBox::create(m); });
        QXPObjectFactory::registerClass(kCharacterClass,
                                        [](QXModel* m) -> QXPObject* { return TestCharacter::create(m); });
        screen = static_cast<QXModelScreenScene*>(controller()->createModel("QXModelScreenScene"));
        // Must equal the key that build gives the navigator.
        screen->setKey("level");
    }

    void TearDown() override
    {
        // The scene goes first, while the stores, factory and models still exist. Clock and sink
        // are detached late, so the steps before them can still read time and log.
        drop();
        forget();
        cocos2d::ccResetEngine();
        cocos2d::experimental::AudioEngine::setDevice(nullptr);
        QXPObjectFactory::clear();
        controller()->clean();
        cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath("");
        cocos2d::ccSetClock(nullptr);
        setDebugLogSink(nullptr);
        std::error_code ignored;
        // The error code overload reports a failed removal without throwing out of TearDown.
        std::filesystem::remove_all(m_dir, ignored);
    }

    static void forget()
    {
        QXPScreenFlow::purgeSharedScreenFlow();
        QXPSettingsController::purgeSharedInstance();
        cocos2d::CCUserDefault::purgeSharedUserDefault();
        clearScoreRecords();
        clearCheckpointRecords();
        QXPSwitchStates::clear();
    }

    static QXModelController* controller() { return QXModelController::sharedInstance(); }
    static cocos2d::CCDirector* director() { return cocos2d::CCDirector::sharedDirector(); }

    // The section is tied to the screen by id alone, so the screen must already exist, as it does
    // after SetUp.
    QXModelLevelSection* addSection(float width, float start = 0.0f, float end = -1.0f)
    {
        auto* s = static_cast<QXModelLevelSection*>(controller()->createModel("QXModelLevelSection"));
        s->setParentScreenId(static_cast<int>(screen->id()));
        s->widthAttribute()->setValue(width);
        s->startDistanceAttribute()->setValue(start);
        s->endDistanceAttribute()->setValue(end);
        return s;
    }

    // The editor's flags arrive only through an entry.
    static void setFlags(QXModelLevelSection* s, bool init, bool muted = false, bool solo = false)
    {
        cocos2d::CCDictionary* d = cocos2d::CCDictionary::create();
        d->setObject(cocos2d::CCString::createWithFormat("%u", s->id()), "id");
        d->setObject(cocos2d::CCString::create(init ? "1" : "0"), "initSection");
        d->setObject(cocos2d::CCString::create(muted ? "1" : "0"), "muted");
        d->setObject(cocos2d::CCString::create(solo ? "1" : "0"), "solo");
        d->setObject(cocos2d::CCString::createWithFormat("%d", s->parentScreenId()), "parentScreenId");
        // The entry holds no width or distances, so they are read before initWithEntry and written
        // back after it. A section of width 500 still has width 500 afterwards. The parent id
        // travels in the entry itself.
        const float width = s->width(), start = s->startDistance(), end = s->endDistance();
        s->initWithEntry(cocos2d::CCPlistValue(d));
        s->widthAttribute()->setValue(width);
        s->startDistanceAttribute()->setValue(start);
        s->endDistanceAttribute()->setValue(end);
    }

    QXModelObject* addBox(QXModelLevelSection* section, float x, float y, int flags = 0)
    {
        auto* m = static_cast<QXModelObject*>(controller()->createModel(kBoxClass));
        m->setPosition(ccp(x, y));
        section->addChild(m);
        // Zero needs no entry, since TestBox::create falls back to 0 for an unknown id.
        if (flags) {
            boxFlags()[m->id()] = flags;
        }
        return m;
    }

    QXModelObject* addCharacter(QXModelLevelSection* section, float x, float y)
    {
        auto* m = static_cast<QXModelObject*>(controller()->createModel(kCharacterClass));
        m->setPosition(ccp(x, y));
        section->addChild(m);
        return m;
    }

    QXModelLinker* link(QXModelLevelSection* section, QXModelObject* a, QXModelObject* b, float speed = 0.0f,
                        bool button = false)
    {
        auto* l = static_cast<QXModelLinker*>(controller()->createModel("QXModelLinker"));
        l->setObjectA(a);
        l->setObjectB(b);
        // The casts are unchecked, so these attribute names and types must match those of the
        // linker model.
        static_cast<QXPAttributeFloat*>(l->attributeNamed("Speed"))->setValue(speed);
        static_cast<QXPAttributeBoolean*>(l->attributeNamed("Button Activated"))->setValue(button);
        section->addChildLinker(l);
        return l;
    }

    // Lets the scene go as the director does (unscheduled, released) and empties the pool, so
    // that it is gone before the engine reset purges what it points at.
    void drop()
    {
        // Clearing the pointer makes drop repeatable: a test may call it itself and TearDown then
        // only drains the pool.
        if (scene) {
            scene->cleanup();
            scene->release();
            scene = nullptr;
        }
        cocos2d::CCPoolManager::sharedPoolManager()->finalize();
    }

    // Builds the scene once the sections exist (it reads them in init); not entered.
    QXPScreenScene* build()
    {
        QXPScreenFlow::sharedScreenFlow()->setScene("level");
        // create hands back an autoreleased scene; the retain below keeps it alive until drop
        // releases it. Call drop before building again, because the pointer is overwritten. A
        // failed creation returns null.
        scene = QXPScreenScene::create();
        if (scene) {
            scene->retain();
        }
        return scene;
    }

    // Runtime objects on the game field built from that model.
    int countOf(QXModelObject* model) const
    {
        int n = 0;
        cocos2d::CCArray* children = scene->gameField()->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* o = dynamic_cast<QXPObject*>(static_cast<cocos2d::CCNode*>(children->objectAtIndex(i)));
            // Matches by model pointer and skips objects marked removed that are still children.
            // With two boxes of one model on the field, one of them marked removed, the result is
            // 1.
            if (o && o->model() == model && o->state() != kObjectStateRemoved) {
                ++n;
            }
        }
        return n;
    }

    int objectCount() const
    {
        int n = 0;
        cocos2d::CCArray* children = scene->gameField()->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            // Counts runtime objects whatever their state, so one marked removed still counts
            // until it leaves the field; other nodes are passed over.
            if (dynamic_cast<QXPObject*>(static_cast<cocos2d::CCNode*>(children->objectAtIndex(i)))) {
                ++n;
            }
        }
        return n;
    }

    // Searches for a substring in everything logged since SetUp, so a test interested in a later
    // moment has to clear log first.
    bool logged(const std::string& part) const
    {
        for (const std::string& line : log) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    cocos2d::CCFakeClock clock;
    cocos2d::CCEGLView* view = nullptr;
    std::vector<std::string> log;
    QXModelScreenScene* screen = nullptr;
    // Holds the reference taken in build, and is null before build and after drop; countOf and
    // objectCount need it set.
    QXPScreenScene* scene = nullptr;
    std::filesystem::path m_dir;
};

} // namespace qxscene
