// Fuzzes the gameplay world built from models: the input is a small data set, one plist whose
// "ROOT" array holds attributes-pass entries (any class) and whose "connections" array holds
// connections-pass entries. It is loaded as the deferred loader loads a data folder; then the
// first scene screen model with a key becomes the running gameplay scene, which streams its
// level sections, builds the runtime objects, their components and linkers through the
// factories and plays a fixed number of frames on the headless engine (null renderer, silent
// audio). Files the models name (atlases, textures, sounds, fonts) come from the demo folder.
// Every run starts from the same state: engine, registry, navigator, records and the C random
// generator are reset before it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/AudioEngine.h"
#include "audio/silent/CCSilentAudioDevice.h"
#include "cocos2d.h"
#include "host/store/QXPCheckpointRecord.h"
#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "model/QXDataAccess.h"
#include "model/QXModelController.h"
#include "model/catalog/QXLockMap.h"
#include "model/catalog/QXModelComponents.h"
#include "model/flow/QXModelScreen.h"
#include "platform/CCUserDefault.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputController.h"
#include "screens/QXPObjectButton.h"
#include "screens/QXPScreenFlow.h"
#include "screens/QXPScreenServices.h"
#include "screens/QXPSwitchStates.h"
#include "screens/objects/QXPControlObjects.h"
#include "sprite/CCSpriteFrameCache.h"
#include "world/QXWorldObjects.h"

USING_NS_CC;

namespace {

// Enough for the first sections to come out of the creation queue (20 children a frame), for
// bodies to meet and components to act, and still quick.
constexpr int kFrames = 12;
// Entries read per pass: a bound on the work of one input.
constexpr unsigned int kMaxEntries = 400;

CCFakeClock g_clock;
std::string g_store;

void resetState()
{
    QXPScreenFlow::purgeSharedScreenFlow();
    QXPInputController::purgeSharedInstance();
    QXPSettingsController::purgeSharedInstance();
    CCUserDefault::purgeSharedUserDefault();
    QXPGameplayValues::destroyInstance();
    clearScoreRecords();
    clearCheckpointRecords();
    QXLockMap::shared().clear();
    QXPSwitchStates::clear();
}

void startEngine()
{
    ccResetEngine();
    g_clock = CCFakeClock();
    ccSetClock(&g_clock);
    CCFileUtils::sharedFileUtils()->setResourceRoot(QX_SOURCE_DIR "/demo");
    CCFileUtils::sharedFileUtils()->setWritablePath(g_store);
    experimental::AudioEngine::setDevice(new CCSilentAudioDevice());
    CCEGLView* view = CCEGLView::createHeadless(1136, 640);
    CCDirector::sharedDirector()->setOpenGLView(view);
    view->setDesignResolutionSize(1136, 640, kResolutionNoBorder);
}

// The attributes pass over every entry, then each connections entry as part of the file of its
// model's class, as the loader reads a folder; refresh stays off until the end.
void load(CCDictionary* file)
{
    QXModelController* controller = QXModelController::sharedInstance();
    controller->setRefreshEnabled(false, false);
    if (CCArray* entries = qxArrayForKey(file, "ROOT")) {
        CCArray* bounded = CCArray::create();
        for (unsigned int i = 0; i < entries->count() && i < kMaxEntries; ++i)
            bounded->addObject(entries->objectAtIndex(i));
        CCDictionary* root = CCDictionary::create();
        root->setObject(bounded, "ROOT");
        controller->applyDictionary(root, 0, "QXModelGeneralSettings");
    }
    if (CCArray* entries = qxArrayForKey(file, "connections")) {
        for (unsigned int i = 0; i < entries->count() && i < kMaxEntries; ++i) {
            CCDictionary* entry = qxDictionaryAt(entries, i);
            CCString* id = entry ? qxStringForKey(entry, "id") : nullptr;
            QXModel* model = id ? controller->modelById(id->uintValue()) : nullptr;
            if (!model)
                continue;
            CCArray* one = CCArray::create();
            one->addObject(entry);
            CCDictionary* root = CCDictionary::create();
            root->setObject(one, "ROOT");
            controller->applyDictionary(root, 1, model->className());
        }
    }
    controller->setRefreshEnabled(true, true);
    QXModelComponentHealth::resetAllCurrentLives();
    for (QXModel* atlas : controller->modelsOfClass("QXModelAtlas")) {
        char path[64];
        std::snprintf(path, sizeof path, "data/atlases/atlas_ID%u.plist", atlas->id());
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(path);
    }
}

void play()
{
    QXModelScreenScene* screen = nullptr;
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClass("QXModelScreenScene")) {
        auto* candidate = dynamic_cast<QXModelScreenScene*>(model);
        if (candidate && !candidate->key().empty()) {
            screen = candidate;
            break;
        }
    }
    if (!screen)
        return;
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    flow->setScene(screen->key());
    CCScene* scene = flow->currentNode();
    if (!scene)
        return;
    CCDirector* director = CCDirector::sharedDirector();
    director->runWithScene(scene);
    for (int i = 0; i < kFrames; ++i)
        director->stepFrame(1.0f / 60.0f);
    // The end of the process: the scene goes before the models it points at.
    director->end();
    director->stepFrame(1.0f / 60.0f);
    flow->releaseNode();
    CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // QX_FUZZ_LOG=1 shows the player's log while looking into a finding.
    if (std::getenv("QX_FUZZ_LOG"))
        setDebugLogSink([](const char* line) { std::fprintf(stderr, "%s\n", line); });
    else
        setDebugLogSink([](const char*) {});
    char pattern[] = "/tmp/qx-fuzz-scene-XXXXXX";
    if (mkdtemp(pattern))
        g_store = pattern;
    qxRegisterScreenButtons();
    registerControlObjects();
    qxRegisterWorldObjects();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_store, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::srand(1);
    startEngine();
    QXModelController::sharedInstance()->clean();
    resetState();
    CCDictionary* file = CCDictionary::createWithContentsOfData(reinterpret_cast<const char*>(data), size, "fuzz");
    if (file) {
        file->retain();
        load(file);
        play();
        file->release();
    }
    CCPoolManager::sharedPoolManager()->pop();
    resetState();
    ccResetEngine();
    QXModelController::sharedInstance()->clean();
    experimental::AudioEngine::setDevice(nullptr);
    return 0;
}
