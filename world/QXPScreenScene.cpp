/*
 * Runs a playable level: it sets up physics, input, camera, backgrounds and overlay UI, then
 * drives them once per drawn frame. update() wraps updateFrame(), which serves a pending restart,
 * stops early while paused or after game over, and otherwise moves the camera, steps the physics,
 * steps the objects and works the queues. step() relies on that order, because it reads the
 * camera's movement for score, level sections and scrolling. Objects past the deletion edges are
 * marked during the walk and taken out after it. Work that may replace the scene waits for the end
 * of the frame.
 */
#include "world/QXPScreenScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/DebugLog.h"
#include "cocos2d.h"
#include "host/store/QXPScoreRecord.h"
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"
#include "model/catalog/QXModelObjectUi.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelScreen.h"
#include "model/resources/QXModelSound.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXPAnimationObject.h"
#include "runtime/QXPDrawing.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPKindCast.h"
#include "screens/QXPScreenFlow.h"
#include "screens/QXPScreenUi.h"
#include "screens/objects/QXPObjectAccelerometer.h"
#include "world/QXPContactListener.h"
#include "world/QXPGameFieldCamera.h"
#include "world/QXPObjectAsset.h"
#include "world/background/QXPObjectBackgroundLayer.h"
#include "world/debug/GLESDebugDraw.h"
#include "world/powerup/QXPPowerupScene.h"
#include "world/triggers/QXPObjectAssetTeleport.h"

USING_NS_CC;

namespace {

constexpr float kStep = 1.0f / 60.0f;
// One metre is 20 pixels, so a position 400 pixels out is 20 metres out for the physics.
constexpr float kMetresPerPixel = 0.05f;
constexpr float kMagnetRange = 400.0f;

// Holds the children of a node for a walk that may remove some of them.
std::vector<CCNode*> retainedChildren(CCNode* node)
{
    std::vector<CCNode*> out;
    CCArray* children = node->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        // Each retain here is paired with a release in releaseAll(), so every walk over this list
        // has to end with that call.
        child->retain();
        out.push_back(child);
    }
    return out;
}

void releaseAll(std::vector<CCNode*>& nodes)
{
    for (CCNode* node : nodes) {
        node->release();
    }
    nodes.clear();
}

bool hasActivePowerupChild(CCNode* node)
{
    // Looks at direct children only. An object that carries an active powerup is spared by the
    // deletion test, since removing it would take the powerup along.
    CCArray* children = node->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = qxKindCast<QXPObject>(static_cast<CCNode*>(children->data()[i]));
        if (child && child->typeFlags() == kObjectKindPowerup && child->state() == kObjectStateActive) {
            return true;
        }
    }
    return false;
}

// Whether line AB meets line CD at a parameter above 1 along AB; `cd` is D - C, worked out once
// per step. Every object of the game field is tested against three edges each step: the common
// case is worked out here, the parallel and coincident cases as the engine's line intersection
// answers them. num / denom > 1 is decided without the division: for finite floats it holds
// exactly when num lies beyond denom on denom's side (a quotient of two floats that differ
// rounds away from 1).
bool crossesBeyond(const CCPoint& a, const CCPoint& b, const CCPoint& c, const CCPoint& d, const CCPoint& cd)
{
    // With A (0, 0), B (10, 0), C (20, -5) and D (20, 5), cd is (0, 10), denom is 100 and num is
    // 200: the lines meet at parameter 2, beyond B. With C and D at x = 5, num is 50 and the
    // answer is false.
    const float denom = cd.y * (b.x - a.x) - cd.x * (b.y - a.y);
    if (denom == 0.0f) {
        float s = 0.0f;
        float t = 0.0f;
        return ccpLineIntersect(a, b, c, d, &s, &t) && s > 1.0f;
    }
    const float num = cd.x * (a.y - c.y) - cd.y * (a.x - c.x);
    return denom > 0.0f ? num > denom : num < denom;
}

// How many game-field objects ahead the step asks for the memory of the next ones.
constexpr unsigned int kPrefetchAhead = 4;

// Bit for bit, so that the kept answer is the one the same inputs would give (-0 and 0 can
// divide differently; a NaN never matches).
bool sameBits(float a, float b)
{
    uint32_t x = 0;
    uint32_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y && !std::isnan(a);
}

bool sameBits(const CCPoint& a, const CCPoint& b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y);
}

bool sameBits(const CCRect& a, const CCRect& b)
{
    return sameBits(a.origin, b.origin) && sameBits(a.size.width, b.size.width) && sameBits(a.size.height, b.size.height);
}

void addToScore(QXPScoreRecord* record, float v)
{
    if (!record) {
        return;
    }
    // With current 90, best 100 and v 15, current becomes 105 and pulls best up to 105. While
    // current stays below best, best is left alone.
    record->distance.current += v;
    record->distance.total += v;
    record->distance.best = std::max(record->distance.best, record->distance.current);
}

} // namespace

QXPScreenScene::QXPScreenScene() = default;

QXPScreenScene::~QXPScreenScene()
{
    // Objects call the world, the contact listener and the controller while they go: they go
    // first, and nothing left over (held by the pool or by a controller) may touch the world.
    if (m_world) {
        m_world->setContactListener(nullptr);
    }
    clearTeleportQueue();
    clearCreationQueue();
    if (m_gameField) {
        // The extra references keep every child alive until the whole field has been emptied; the
        // last release of a child can then no longer disturb the removal loop.
        std::vector<CCNode*> children = retainedChildren(m_gameField);
        m_gameField->removeAllChildrenWithCleanup(true);
        releaseAll(children);
    }
    if (m_world) {
        // The owners are collected first because destroying a body takes it out of the list being
        // walked. This reaches objects that still have a body although they were not freed with
        // the game field.
        std::vector<QXPObject*> owners;
        for (const b2Body* body = m_world->box2d().GetBodyList(); body; body = body->GetNext()) {
            if (QXPObject* object = QXPObject::objectOf(body)) {
                owners.push_back(object);
            }
        }
        for (QXPObject* object : owners) {
            object->destroyBody();
        }
    }
    if (m_inputController) {
        if (m_world) {
            // The listener belongs to the controller, which goes before the world does, so the
            // world has to let go of it first.
            m_world->removeDestructionListener(m_inputController->motorJointListener());
        }
        // A shooting spawner or an input component holds the controller it joined, and the
        // controller its characters, which hold that spawner or component: the characters go
        // now, while the world still exists, so the ring breaks and the controller goes with
        // the scene.
        m_inputController->reset();
        // The scene made it and holds its one reference; the shared slot points at it
        // without one, so a purge while it is still shared lets go of that reference.
        if (QXPInputController::currentInputController() == m_inputController) {
            QXPInputController::purgeSharedInstance();
        } else {
            m_inputController->release();
        }
        m_inputController = nullptr;
    }
    // The world goes before the contact listener and the debug drawer, as it was given pointers to
    // both.
    delete m_world;
    m_world = nullptr;
    delete m_contactListener;
    m_contactListener = nullptr;
    delete m_debugDraw;
    m_debugDraw = nullptr;

    debugLog("QXPScreenScene - deallocated");
    CC_SAFE_RELEASE_NULL(m_backgroundLayers);
    CC_SAFE_RELEASE_NULL(m_levelSections);
    // The screen that replaces this one was built first and may have started its own music.
    if (QXModelScreen* screen = model()) {
        if (QXModelSound* music = screen->music()) {
            bool keep = false;
            if (CCScene* node = QXPScreenFlow::sharedScreenFlow()->cachedNode()) {
                // Tag 0 is the tag under which scene() adds its layer. The music is left playing
                // only when that other screen has music of its own.
                auto* next = dynamic_cast<QXPScreen*>(node->getChildByTag(0));
                if (next && next != this && next->model() && next->model()->music()) {
                    keep = true;
                }
            }
            if (!keep) {
                music->stop();
            }
        }
    }
    m_mirrors.clear();
    m_rememberedUiKeys.clear();
}

QXPScreenScene* QXPScreenScene::create()
{
    auto* scene = new QXPScreenScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

CCScene* QXPScreenScene::scene()
{
    QXPScreenScene* layer = create();
    if (!layer) {
        return nullptr;
    }
    CCScene* scene = CCScene::create();
    // The layer gets tag 0, by which the destructor of another scene finds it.
    scene->addChild(layer, 0, 0);
    return scene;
}

bool QXPScreenScene::init()
{
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    if (!initWithKey(flow->sceneKey().c_str()) || !QXPScreen::init()) {
        return false;
    }
    // Null when the screen's model is of another class. The scene is still built then, but no
    // scene settings are applied and the camera gets a null model.
    auto* screenModel = dynamic_cast<QXModelScreenScene*>(model());
    m_backgroundLayers = CCArray::create();
    m_backgroundLayers->retain();
    m_settings = QXModelGeneralSettings::sharedInstance();
    m_values = QXPGameplayValues::instance();
    // Applied before gravity is read below, so the world starts with the values in force after
    // this scene's settings.
    if (screenModel) {
        m_values->applySceneSettings(screenModel);
    }

    const CCPoint g = m_values->gravity();
    m_world = new QXPhysicsWorld(b2Vec2(g.x, g.y));
    m_contactListener = new QXPContactListener();
    m_world->setContactListener(m_contactListener);
    m_debugDraw = new GLESDebugDraw();
    m_debugDraw->SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit);
    m_world->setDebugDraw(m_debugDraw);

    m_gameField = QXPGameFieldCamera::create();
    m_gameField->setScreenModel(screenModel);
    addChild(m_gameField);

    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    // A fifth larger than the window and centred, so it overlaps each side by a tenth: 100 pixels
    // left and right for a window 1000 wide. It stays at opacity 0 until flash() is called.
    m_flashSprite = createColorSprite(win * 1.2f, 255, 255, 255, 255);
    if (m_flashSprite) {
        m_flashSprite->setOpacity(0);
        m_flashSprite->setPosition(ccp(win.width / 2.0f, win.height / 2.0f));
        addChild(m_flashSprite);
    }
    setKeypadEnabled(true);

    m_inputController = new QXPInputController();
    m_world->addDestructionListener(m_inputController->motorJointListener());
    m_gameOverDelay = m_settings ? m_settings->selectedCharacterGameOverDelay() : 0.0f;
    refillSpentLives();
    scheduleUpdate();
    setTouchMode(kCCTouchesAllAtOnce);
    setTouchEnabled(true);

    bindButtonFunction("kPauseButton", this, menu_selector(QXPScreenScene::pauseGame));
    bindButtonFunction("kRestartButton", this, menu_selector(QXPScreenScene::onRestartButton));

    m_levelSections = CCArray::create();
    m_levelSections->retain();
    if (model()) {
        for (QXModelLevelSection* section : QXModelLevelSection::sectionsOfScreen(static_cast<int>(model()->id()))) {
            m_levelSections->addObject(section);
        }
    }
    buildBackgroundLayers();

    const std::string uiKey = flow->currentUiKey();
    if (!uiKey.empty()) {
        m_overlay = QXPScreenUi::create();
        if (m_overlay) {
            m_overlay->setZOrder(kOverlayZOrder);
            addOverlay(m_overlay);
        }
        // Remembering the first UI key lets refreshUi() tell a return to the gameplay UI, which
        // ends a pause, from a UI opened while paused.
        m_rememberedUiKeys.insert(uiKey);
    } else if (QXPObjectAccelerometer* tilt = QXPObjectAccelerometer::existingInstance()) {
        // No overlay to declare one: a tilt control lasts only as long as its screen. (An
        // overlay UI clears it itself and may set its own.)
        tilt->setModel(nullptr);
    }
    return true;
}

void QXPScreenScene::buildBackgroundLayers()
{
    QXModelScreen* screen = model();
    if (!screen) {
        return;
    }
    CCArray* children = screen->children();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* background = dynamic_cast<QXModelObjectBackground*>(static_cast<QXModel*>(children->objectAtIndex(i)));
        if (!background || !background->isClass("QXModelObjectBackground") || background->isHidden()) {
            continue;
        }
        CCPoint scale = background->scale(0.0f, 0);
        // Each axis is mended alone: (0, 2) becomes (0.1, 2). The new scale is written to the
        // model, so it is there for later builds too.
        if (scale.x <= 0.0f || scale.y <= 0.0f) {
            background->setScale(ccp(scale.x <= 0.0f ? 0.1f : scale.x, scale.y <= 0.0f ? 0.1f : scale.y));
        }
        if (QXPObjectBackgroundLayer* layer = QXPObjectBackgroundLayer::create(background)) {
            layer->setGameFieldNode(m_gameField);
            m_gameField->addChild(layer, background->zDepth());
            // The layer is held twice: as a child of the field, where it is drawn and updated, and
            // in this list, which step() uses to scroll it and move it with the camera.
            m_backgroundLayers->addObject(layer);
        }
    }
}

CCNode* QXPScreenScene::gameFieldNode()
{
    return m_gameField;
}

void QXPScreenScene::onEnter()
{
    QXPScreen::onEnter();
    // The level starts on entering and not in init(), so a scene built ahead of time does not
    // begin before it is shown. Entering again starts the level over.
    restartLevel();
}

void QXPScreenScene::update(float dt)
{
    m_inFrame = true;
    m_frameEndTaken = false;
    updateFrame(dt);
    m_inFrame = false;
    std::function<void()> work;
    // The work is moved into a local first, because a function still stored in the scene would be
    // destroyed under its own feet if it deleted the scene. m_inFrame is already false, so a
    // jumpToScreen() made from the work runs at once.
    work.swap(m_frameEndWork);
    if (work) {
        // May replace this scene; nothing of it is touched afterwards.
        work();
    }
}

bool QXPScreenScene::runAtFrameEnd(std::function<void()> work)
{
    // There is one slot per frame and the first caller gets it; later ones get false and their
    // work is dropped. Outside a frame the work runs before this returns. True therefore means
    // done or accepted.
    if (!work) {
        return false;
    }
    if (!m_inFrame) {
        work();
        return true;
    }
    if (m_frameEndTaken) {
        return false;
    }
    m_frameEndTaken = true;
    m_frameEndWork = std::move(work);
    return true;
}

void QXPScreenScene::updateFrame(float dt)
{
    QXPScreen::update(dt);
    // The restart is served at the start of a frame, before any walk over the game field or
    // physics step, so the level is not rebuilt underneath one. It comes before the game-over
    // test, which would otherwise return without it.
    if (m_restartPending) {
        m_restartPending = false;
        m_gameOver = false;
        restartLevel();
        updateAds();
        resetUi();
        setUiVisible(true);
    }
    // After game over step() no longer updates the children, so the loop sounds of units and
    // powerups are carried on from here.
    if (m_gameOver && m_gameField) {
        std::vector<CCNode*> children = retainedChildren(m_gameField);
        for (CCNode* child : children) {
            auto* object = qxKindCast<QXPObjectAsset>(child);
            if (object && (object->typeFlags() == kObjectKindUnit || object->typeFlags() == kObjectKindPowerup)) {
                object->updateLoopSound(dt);
            }
        }
        releaseAll(children);
    }
    if (m_paused || m_gameOver) {
        // A stopped world no longer runs the shake: a shake left mid-way would keep the scene,
        // and the UI it shows over the world (pause, game over), shifted until it runs again.
        if (m_shakeTime > 0.0f) {
            m_shakeTime = 0.0f;
            setPosition(CCPointZero);
        }
        return;
    }

    // The focus has to be set before the camera update, and the camera has to move before step(),
    // which reads this frame's movement from frameDelta().
    m_gameField->setFocusPoint(m_inputController->getCharactersCenter());
    m_gameField->update(kStep);

    // One physics step and one gameplay step per drawn frame, whatever the frame time.
    m_world->step(m_values->simulationTimeScale() * kStep, 6, 6);
    // The time scale acts on the physics call alone. At a scale of 0.5 the physics advances by
    // 1/120 s while the objects still get a full 1/60 s.
    step(kStep);

    // Opacity falls in a straight line with the time left: 0.25 s left of a 0.5 s flash gives 127.
    // The countdown uses the real frame time, unlike the fixed gameplay step.
    if (m_flashTime > 0.0f && m_flashDuration > 0.0f) {
        if (m_flashSprite) {
            m_flashSprite->setOpacity(static_cast<GLubyte>(static_cast<int>(m_flashTime / m_flashDuration * 255.0f) & 0xFF));
        }
        m_flashTime -= dt;
    } else if (m_flashSprite) {
        m_flashSprite->setOpacity(0);
    }

    if (m_shakeTime > 0.0f) {
        // The swing keeps its full size until the last second and then fades: with 0.5 s left the
        // factor of 70 pixels is down to 35. The two axes read the noise at different offsets so
        // that they do not move in step.
        const float t = m_shakeTime;
        const float k = clampf(t, 0.0f, 1.0f);
        setPosition(ccp(static_cast<float>(noise1((t + 200.0f) * 16.0f)) * 70.0f * k,
                        static_cast<float>(noise1((t + 150.0f) * 16.0f)) * 70.0f * k));
        m_shakeTime -= dt;
        if (m_shakeTime <= 0.0f) {
            // Back in place once the shake is over, as a stopped shake does.
            setPosition(CCPointZero);
        }
    }

    // The queues are worked after the physics step and the object walk, so what they change does
    // not interfere with either.
    updateTeleportQueue();
    updateCreationQueue();

    if (!m_inputController->hasAliveCharacters()) {
        updateLives(dt);
    }
}

void QXPScreenScene::step(float dt)
{
    std::vector<CCNode*> removed;
    // An unchanged frame keeps its serial, and objects that passed the test under that serial can
    // skip it while their box stays the same. Any changed figure gives a new serial and makes
    // every earlier pass stale.
    DeletionFrame frame = deletionFrame();
    if (m_lastDeletionFrame.serial != 0 && frame.sameFigures(m_lastDeletionFrame)) {
        frame.serial = m_lastDeletionFrame.serial;
    } else {
        // Shared by all scenes, so that an object never meets another scene's frame by number.
        static unsigned int s_serials = 0;
        // If the counter wraps round to 0 it is raised once more, because 0 stands for no frame at
        // all.
        frame.serial = ++s_serials == 0 ? ++s_serials : s_serials;
    }
    m_lastDeletionFrame = frame;
    const QXPObject::StepVisibleArea visibleArea(m_gameField);
    CCArray* children = m_gameField->getChildren();
    // The count is read anew on each turn, since an update may add or remove children during the
    // walk.
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->data()[i]);
        if (i + kPrefetchAhead < children->count()) {
            // The objects lie scattered over the heap and each is read once a step: the node's
            // head and the object fields after the node are asked for a few objects ahead.
            const char* ahead = reinterpret_cast<const char*>(children->data()[i + kPrefetchAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
            __builtin_prefetch(ahead + sizeof(CCNode));
            __builtin_prefetch(ahead + sizeof(CCNode) + 64);
        }
        // The retain covers an update that takes the child out of the field. For a removed object
        // it is kept past this loop and given back only after the clean-up below.
        child->retain();
        child->update(dt);
        auto* object = qxKindCast<QXPObject>(child);
        if (object) {
            applyDeletionTest(object, frame);
        }
        if (object && object->state() == kObjectStateRemoved) {
            removed.push_back(child);
        } else {
            child->release();
        }
    }
    // Removal waits until the walk is over, because taking a child out of the array would shift
    // the ones behind it and the walk would skip one. The parent is checked since an object may
    // have left the field by itself.
    for (CCNode* node : removed) {
        auto* object = static_cast<QXPObject*>(node);
        if (node->getParent() == m_gameField) {
            m_gameField->removeChild(node, true);
        }
        // Mirrors and motors are dropped while the object is still held. After the release below,
        // neither the object nor its body may be touched.
        forgetObject(object);
        if (object->body()) {
            m_inputController->removeMotorsOfBody(object->body());
        }
        node->release();
    }

    updateGameSpeed();

    const CCPoint delta = m_gameField->frameDelta();
    const CCPoint direction = m_values->gameDirection();
    // The part of the camera's movement that lies along the game direction: direction (1, 0) and
    // delta (5, 2) give 5. Moving back gives a negative value, which lowers the travelled distance
    // but takes nothing from the score.
    const float progress = direction.x * delta.x + direction.y * delta.y;
    if (progress > 0.0f && m_inputController->hasAliveCharacters()) {
        addDistanceScore(progress);
    }
    m_travelledDistance += progress;
    // At most one section is added per step. The old threshold is where the section is placed, and
    // the value returned moves the threshold on: 1000 with a return of 600 becomes 1600.
    if (m_travelledDistance > m_nextSectionDistance) {
        QXModelLevelSection* section = nextLevelSection(m_nextSectionDistance);
        m_nextSectionDistance += addLevelSection(section, m_nextSectionDistance);
    }

    for (unsigned int i = 0; m_backgroundLayers && i < m_backgroundLayers->count(); ++i) {
        auto* layer = static_cast<QXPObjectBackgroundLayer*>(m_backgroundLayers->objectAtIndex(i));
        // The layer's content scrolls by the sum of both components, while the layer itself moves
        // by the same delta as the camera and so keeps its place in the view.
        layer->scrollBy(delta.x + delta.y, dt);
        layer->setPosition(layer->getPosition() + delta);
    }

    if (m_magnetActive) {
        applyMagnet();
    }
}

void QXPScreenScene::updateGameSpeed()
{
    float speed = m_values->gameSpeed();
    // The slowdown is taken off again at each step, as the result is stored back: speed 10 with
    // slowdown 2 goes 8, 6, 4 and stops at 0. The minimum does not hold meanwhile; once the
    // slowdown ends, a lower speed jumps straight up to it.
    if (m_slowdown > 0.0f) {
        speed = std::max(0.0f, speed - m_slowdown);
    } else {
        speed += m_values->gameSpeedIncrease();
        if (speed < m_values->gameSpeedMin()) {
            speed = m_values->gameSpeedMin();
        }
        // Tested after the minimum, so the maximum wins if the two limits contradict each other.
        if (speed > m_values->gameSpeedMax()) {
            speed = m_values->gameSpeedMax();
        }
    }
    m_values->setGameSpeed(speed);
}

void QXPScreenScene::addDistanceScore(float progress)
{
    const float v = m_values->scoreMultiplier() * progress;
    QXPScoreRecord* all = scoreRecordForKey("");
    addToScore(all, v);
    if (model()) {
        QXPScoreRecord* own = scoreRecordForKey(model()->key());
        // Both lookups can give the same record; comparing the pointers keeps the distance from
        // being added to it twice.
        if (own != all) {
            addToScore(own, v);
        }
    }
}

void QXPScreenScene::applyMagnet()
{
    const CCPoint c = m_inputController->getCharactersCenter();
    std::vector<CCNode*> children = retainedChildren(m_gameField);
    for (CCNode* node : children) {
        auto* object = qxKindCast<QXPObject>(node);
        if (!object || object->typeFlags() != kObjectKindPowerup) {
            continue;
        }
        const CCPoint position = object->getPosition();
        const float d = ccpDistance(c, position);
        if (d >= kMagnetRange) {
            continue;
        }
        // The pull grows with the cube of the closeness. At 200 pixels h is 0.5 and its cube
        // 0.125, so the powerup moves an eighth of the way, to 175 pixels; near the edge of the
        // range it hardly moves.
        const float h = 1.0f - d / kMagnetRange;
        const CCPoint pulled = ccpLerp(c, position, 1.0f - h * h * h);
        object->setPosition(pulled);
        // The body has to follow in metres, or the node and its physics shape would part. Its
        // angle is kept.
        if (b2Body* body = object->body()) {
            m_world->setTransform(body, b2Vec2(pulled.x * kMetresPerPixel, pulled.y * kMetresPerPixel), body->GetAngle());
        }
    }
    releaseAll(children);
}

QXPScreenScene::DeletionFrame QXPScreenScene::deletionFrame() const
{
    DeletionFrame frame;
    const float sidesThreshold = m_values->sidesDeletionThreshold();
    const float backThreshold = m_values->backDeletionThreshold();
    // -1 switches an edge off; it then stands for 550 (sides) or 300 (back) only to build the
    // rectangle.
    frame.edgeOn[0] = frame.edgeOn[2] = sidesThreshold != -1.0f;
    frame.edgeOn[1] = backThreshold != -1.0f;
    const float sides = frame.edgeOn[0] ? sidesThreshold : 550.0f;
    const float back = frame.edgeOn[1] ? backThreshold : 300.0f;
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    const CCPoint c(win.width / 2.0f, win.height / 2.0f);
    const float angle = m_values->gameplayAngleDirection() * 0.017453292f;
    // Half the window plus the margin: a window 800 wide with a back threshold of 300 gives 700
    // from the centre.
    const float hx = back + win.width / 2.0f;
    const float hy = sides + win.height / 2.0f;
    const CCPoint field = m_gameField->getPosition();
    const CCPoint corners[4] = {c + CCPoint(hx, -hy), c + CCPoint(-hx, -hy), c + CCPoint(-hx, hy), c + CCPoint(hx, hy)};
    for (int i = 0; i < 4; ++i) {
        // The rectangle is turned about the window's centre to follow the game direction. Taking
        // off the field's position then brings it into the field's own coordinates, where the
        // objects' boxes are measured.
        frame.corners[i] = corners[i].rotateByAngle(c, -angle) - field;
    }
    for (int i = 0; i < 3; ++i) {
        // The outward direction of each edge. At a gameplay angle of 0 the three are -90, -180 and
        // -270 degrees: down, left and up, in the same order as corners 0-1, 1-2 and 2-3.
        const float a = -angle - static_cast<float>(M_PI) / 2.0f - static_cast<float>(i) * static_cast<float>(M_PI) / 2.0f;
        frame.cosA[i] = std::cos(a);
        frame.sinA[i] = std::sin(a);
        frame.edges[i] = CCPoint(frame.corners[i + 1].x - frame.corners[i].x, frame.corners[i + 1].y - frame.corners[i].y);
    }
    return frame;
}

// Compares everything the deletion test reads from a frame and leaves out the serial, which step()
// assigns from this answer. A field added to the test has to be compared here as well, or objects
// would keep an outdated pass.
bool QXPScreenScene::DeletionFrame::sameFigures(const DeletionFrame& o) const
{
    for (int i = 0; i < 3; ++i) {
        if (edgeOn[i] != o.edgeOn[i] || !sameBits(cosA[i], o.cosA[i]) || !sameBits(sinA[i], o.sinA[i]) ||
            !sameBits(edges[i], o.edges[i])) {
            return false;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (!sameBits(corners[i], o.corners[i])) {
            return false;
        }
    }
    return true;
}

bool QXPScreenScene::applyDeletionTest(QXPObject* object, const DeletionFrame& frame)
{
    const int flags = object->typeFlags();
    const int state = object->state();
    // These are left alone wherever they are: backgrounds, texts, groups, characters until they
    // are defeated, active powerups and whatever carries one.
    if (flags == kObjectKindBackground || (flags == kObjectKindCharacter && state != kObjectStateDefeated) ||
        flags == kObjectKindText || (flags == kObjectKindPowerup && state == kObjectStateActive) ||
        flags == kObjectKindGroup || hasActivePowerupChild(object)) {
        return false;
    }
    // Edge 2 always has the same switch as edge 0, so these two tests cover all three edges.
    if (!frame.edgeOn[0] && !frame.edgeOn[1]) {
        return false;
    }
    const CCRect box = object->boundingRect();
    QXPObject::KeptByDeletion& kept = object->keptByDeletion();
    // The same frame and the same box can only give the same answer, so an object that was kept
    // stays kept without the edge tests.
    if (frame.serial != 0 && kept.frame == frame.serial && sameBits(kept.box, box)) {
        return false;
    }
    const CCPoint m(box.getMidX(), box.getMidY());
    for (int i = 0; i < 3; ++i) {
        // Edges: 0 bottom, 1 back, 2 top; the front edge is never tested.
        if (!frame.edgeOn[i]) {
            continue;
        }
        // Half the box along the outward direction, so the line runs from the outermost point to
        // the innermost. Take the bottom edge at y = -550 and a box 40 high: centred on -600 it is
        // met at 1.75 and removed, centred on -560 at 0.75 and kept.
        const CCPoint e(frame.cosA[i] * box.size.width / 2.0f, frame.sinA[i] * box.size.height / 2.0f);
        // Met beyond the far end of the object's span: the object lies wholly past the edge.
        if (crossesBeyond(m + e, m - e, frame.corners[i], frame.corners[i + 1], frame.edges[i])) {
            object->setState(kObjectStateRemoved);
            return true;
        }
    }
    // Stored only for an object that passed every edge in use.
    kept.frame = frame.serial;
    kept.box = box;
    return false;
}

void QXPScreenScene::flash(float duration)
{
    debugLog("[QXPScreenScene] - flash: %f", duration);
    // The duration is kept next to the time left because updateFrame() needs their ratio. A new
    // flash replaces a running one; 0 ends it at once, even while paused.
    m_flashTime = duration;
    m_flashDuration = duration;
    if (duration == 0.0f && m_flashSprite) {
        m_flashSprite->setOpacity(0);
    }
}

void QXPScreenScene::shake(float duration)
{
    debugLog("[QXPScreenScene] - shake: %f", duration);
    m_shakeTime = duration;
    // With no time left updateFrame() does not touch the position any more, so a shake stopped by
    // 0 has to be put back here.
    if (duration == 0.0f) {
        setPosition(CCPointZero);
    }
}

void QXPScreenScene::setAnimationsPaused(CCNode* node, bool paused)
{
    if (!node) {
        return;
    }
    std::vector<CCNode*> children = retainedChildren(node);
    for (CCNode* child : children) {
        setAnimationsPaused(child, paused);
    }
    releaseAll(children);
    if (auto* animation = dynamic_cast<QXPAnimationObject*>(node)) {
        if (paused) {
            animation->pause();
        } else {
            animation->resume();
        }
    }
}

void QXPScreenScene::setPaused(bool paused)
{
    // Asking for the state already in force does nothing, so animations are not paused or resumed
    // a second time.
    if (paused == m_paused) {
        return;
    }
    m_paused = paused;
    if (!paused) {
        updateAds();
    }
    setAnimationsPaused(m_gameField, paused);
}

void QXPScreenScene::resumeFromPause()
{
    if (!m_paused) {
        return;
    }
    m_paused = false;
    updateAds();
    setAnimationsPaused(m_gameField, false);
}

void QXPScreenScene::pauseGame(CCObject* sender)
{
    if (m_paused || m_gameOver) {
        return;
    }
    // The pressed button's name is the key of the UI to open. The back key sends no button, and a
    // button without a model or name gives no key either; both open "Pause".
    std::string key;
    if (auto* node = dynamic_cast<CCNode*>(sender)) {
        if (auto* buttonModel = dynamic_cast<QXModel*>(node->getUserObject())) {
            key = buttonModel->name();
        }
    }
    if (key.empty()) {
        key = "Pause";
    }
    // The pause button sits on the overlay UI, whose node holds the link.
    if (QXPScreenFlow::sharedScreenFlow()->pushUi(key, false)) {
        // The game pauses only if the UI was really opened. The flag has to be set before
        // refreshUi(), which would otherwise remember the pause UI as a gameplay one and later
        // resume on it.
        m_paused = true;
        setAnimationsPaused(m_gameField, true);
        refreshUi();
    }
}

void QXPScreenScene::resume()
{
    resumeFromPause();
    setUiVisible(true);
    resetAnimations();
    playBackgroundMusic();
}

void QXPScreenScene::removeOverlay()
{
    if (m_overlay) {
        m_overlay->removeFromParentAndCleanup(true);
        // The overlay is held by its parent, so the pointer is dead after the removal; the rest of
        // the class tests it for null.
        m_overlay = nullptr;
    }
}

void QXPScreenScene::refreshUi()
{
    removeOverlay();
    const std::string key = QXPScreenFlow::sharedScreenFlow()->currentUiKey();
    if (key.empty()) {
        // No UI entry: no overlay (an empty key would register a new empty screen each time).
        return;
    }
    m_overlay = QXPScreenUi::create();
    if (!m_overlay) {
        return;
    }
    m_overlay->setZOrder(kOverlayZOrder);
    addOverlay(m_overlay);
    // Keys seen while the game runs are remembered. Coming back to one of them while paused, for
    // example from the pause menu, resumes the game; a new key opened during a pause leaves it
    // paused and is not remembered.
    if (m_paused && m_rememberedUiKeys.count(key)) {
        resumeFromPause();
    } else if (!m_paused) {
        m_rememberedUiKeys.insert(key);
    }
    m_overlay->update(0.0f);
}

void QXPScreenScene::resetUi()
{
    if (QXPScreenFlow::sharedScreenFlow()->resetToUiRoot()) {
        // The keys are cleared and the pause lifted before refreshUi(), so that the root UI is
        // remembered afresh as one to resume on.
        m_rememberedUiKeys.clear();
        resumeFromPause();
        refreshUi();
    }
}

void QXPScreenScene::goBack()
{
    if (QXPScreenFlow::sharedScreenFlow()->back()) {
        refreshUi();
    }
}

QXPScreen* QXPScreenScene::uiScreen() const
{
    return m_overlay;
}

void QXPScreenScene::jumpToScreen(const std::string& key, bool pause, bool restartFirst, bool switchFlag)
{
    if (m_inFrame) {
        // The key is captured by value, as the caller's string may be gone by the end of the
        // frame. A second jump in the same frame finds the slot taken and is dropped.
        runAtFrameEnd([this, key, pause, restartFirst, switchFlag] { jumpToScreen(key, pause, restartFirst, switchFlag); });
        return;
    }
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    // A UI of that key opens over this scene, and only then does pause count. Otherwise the key is
    // tried as another screen. setPaused() comes before refreshUi(), which decides by the pause
    // state whether to remember the key.
    if (flow->pushUi(key, false)) {
        setPaused(pause);
        refreshUi();
        return;
    }
    if (flow->switchTo(key, switchFlag, false)) {
        CCScene* node = flow->currentNode();
        if (!node) {
            return;
        }
        // The other scene is restarted before it is presented, so it does not appear in its old
        // state.
        if (restartFirst) {
            if (QXPGameplayScene* next = flow->currentScreenScene()) {
                next->restartGame(false);
            }
        }
        presentScene(node);
    }
}

void QXPScreenScene::keyBackClicked()
{
    debugLog("[QXPScreenScene] - key back clicked");
    // After game over the back key acts as the overlay's restart button. Otherwise it pauses while
    // a pause button is on show and the game runs, and goes one UI back in the remaining cases.
    if (m_gameOver) {
        if (m_overlay) {
            m_overlay->onRestartButton(nullptr);
        }
        return;
    }
    if (m_overlay && m_overlay->buttonWithFunction("kPauseButton") && !m_paused) {
        pauseGame(nullptr);
    } else {
        goBack();
    }
}

namespace {

int actionOfKeyCode(int keyCode)
{
    switch (keyCode) {
    case 19:
        return kActionMoveUp;
    case 20:
        return kActionMoveDown;
    case 21:
        return kActionMoveLeft;
    case 22:
        return kActionMoveRight;
    case 23:
    case 96:
    case 99:
    case 100:
        return kActionJump;
    default:
        // Zero means that the key has no action; both callers test for it and then leave the input
        // controller alone.
        return 0;
    }
}

} // namespace

void QXPScreenScene::onKeyDown(int keyCode)
{
    // The overlay and the characters both get the key: the overlay's handling does not use it up.
    if (m_overlay) {
        m_overlay->onKeyDown(keyCode);
    }
    if (const int action = actionOfKeyCode(keyCode)) {
        m_inputController->actionPressed(action, nullptr);
    }
}

void QXPScreenScene::onKeyUp(int keyCode)
{
    if (m_overlay) {
        m_overlay->onKeyUp(keyCode);
    }
    if (const int action = actionOfKeyCode(keyCode)) {
        m_inputController->actionReleased(action, nullptr);
    }
}

void QXPScreenScene::onButtonAction(QXModel* buttonModel)
{
    if (!buttonModel) {
        return;
    }
    const std::string name = buttonModel->name();
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    // The button's name is tried as a UI over this scene first and as another screen only when
    // that fails.
    if (flow->pushUi(name, true)) {
        refreshUi();
        return;
    }
    if (flow->switchTo(name, false, false)) {
        presentScene(flow->currentNode());
    }
}

void QXPScreenScene::moveHighlight(int direction)
{
    if (m_overlay) {
        m_overlay->moveHighlight(direction);
    }
}

void QXPScreenScene::activateHighlightedButton()
{
    if (m_overlay) {
        m_overlay->activateHighlightedButton();
    }
}

bool QXPScreenScene::showsAds()
{
    // While there is an overlay it alone decides, even if it has no model; the scene's own model
    // counts only without one.
    if (m_overlay) {
        return m_overlay->model() && m_overlay->model()->shouldShowBanner();
    }
    return model() && model()->shouldShowBanner();
}

QXModel* QXPScreenScene::screenModelForKey(const char* key)
{
    return QXModelScreenScene::sceneForKey(key ? key : "");
}

void QXPScreenScene::setTouchEnabled(bool enabled)
{
    CCLayer::setTouchEnabled(enabled);
    if (auto* layer = dynamic_cast<CCLayer*>(getChildByTag(77))) {
        layer->setTouchEnabled(enabled);
    }
}

void QXPScreenScene::visit()
{
    CCLayer::visit();
    // A visit that happens during a capture draws the scene and stops here; without the flag it
    // would start the mirror loop again.
    if (m_capturing || m_mirrors.empty()) {
        return;
    }
    drawMirrors();
}

void QXPScreenScene::drawMirrors()
{
    // The capture draws the scene through the base visit, so no mirror loop runs inside it.
    m_capturing = true;
    const bool overlayVisible = m_overlay && m_overlay->isVisible();
    // The loop runs over a copy, so a mirror added or removed while the scene is drawn does not
    // upset it.
    std::vector<QXPSceneMirror*> mirrors = m_mirrors;
    for (QXPSceneMirror* mirror : mirrors) {
        if (m_overlay) {
            m_overlay->setVisible(false);
        }
        if (mirror->beginCapture()) {
            CCLayer::visit();
            mirror->endCapture();
        }
        // Restored even when the capture did not begin, and to its earlier state, so an overlay
        // that was hidden stays hidden.
        if (m_overlay) {
            m_overlay->setVisible(overlayVisible);
        }
    }
    m_capturing = false;
}

void QXPScreenScene::addMirror(QXPSceneMirror* mirror)
{
    // Null and repeated mirrors are ignored, so each is captured once per visit. The list holds
    // plain pointers: a mirror has to be taken out before it is destroyed, which step() does
    // through forgetObject().
    if (mirror && std::find(m_mirrors.begin(), m_mirrors.end(), mirror) == m_mirrors.end()) {
        m_mirrors.push_back(mirror);
    }
}

void QXPScreenScene::removeMirror(QXPSceneMirror* mirror)
{
    m_mirrors.erase(std::remove(m_mirrors.begin(), m_mirrors.end(), mirror), m_mirrors.end());
}

void QXPScreenScene::forgetObject(QXPObject* object)
{
    if (auto* mirror = dynamic_cast<QXPSceneMirror*>(object)) {
        removeMirror(mirror);
    }
}

std::vector<QXPObjectAssetTeleport*> QXPScreenScene::teleportsInGroup(float group)
{
    std::vector<QXPObjectAssetTeleport*> out;
    CCArray* children = m_gameField ? m_gameField->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        auto* teleport = dynamic_cast<QXPObjectAssetTeleport*>(static_cast<CCNode*>(children->objectAtIndex(i)));
        // Group ids are floats compared exactly, so linked teleports need the very same value. The
        // pointers returned are not retained and hold only as long as the teleports stay in the
        // field.
        if (teleport && teleport->typeFlags() == kObjectKindTeleport && teleport->groupId() == group) {
            out.push_back(teleport);
        }
    }
    return out;
}

void QXPScreenScene::activatePowerup(QXModel* powerup, bool inFront)
{
    qxActivatePowerup(this, powerup, inFront);
}
