/*
 * Keeps track of which gameplay scene and which UI screen are current and builds the one engine
 * scene that shows them. Callers change this state by link name or by key; links are looked up on
 * the model nodes that match the current keys. A change that needs another engine scene drops the
 * cached node, and currentNode then builds a new one, while a UI change inside a running scene
 * keeps it. Scores have to be settled before the scene key in m_sString is overwritten.
 */
#include "screens/QXPScreenFlow.h"

#include <algorithm>

#include "host/store/QXPScoreRecord.h"
#include "model/QXModelController.h"
#include "model/QXModelServices.h"
#include "model/attributes/QXPAttributeAction.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelScreen.h"
#include "model/flow/QXNode.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputScreen.h"
#include "scene/CCScene.h"
#include "screens/QXPScreen.h"
#include "screens/QXPScreenUi.h"
#include "screens/QXPSwitchStates.h"
#include "director/CCEngineReset.h"

USING_NS_CC;

const char* const kQXPScreenStart = "QXPScreenStart";

namespace {

QXPScreenFlow*& sharedFlow()
{
    static QXPScreenFlow* flow = nullptr;
    return flow;
}

QXPGameplaySceneBuilder& sceneBuilder()
{
    static QXPGameplaySceneBuilder builder = nullptr;
    return builder;
}

void (*&snapshotDepthReset())()
{
    static void (*reset)() = nullptr;
    return reset;
}

// The first node of exactly that class whose linked screen has the key.
QXNode* nodeOfClassForKey(const char* className, const std::string& key)
{
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef(className)) {
        QXNode* node = dynamic_cast<QXNode*>(model);
        if (node && node->linkedModel() && node->linkedModel()->key() == key)
            return node;
    }
    return nullptr;
}

// The node's attribute of that name when it is an input side holding a link.
QXPAttribute* linkOf(QXNode* node, const std::string& name)
{
    if (!node || name.empty())
        return nullptr;
    QXPAttribute* attribute = node->attributeNamed(name);
    // The type code is tested before the static_cast below, and the test for an empty list lets
    // followTarget take links().front() without checking again.
    if (!attribute || attribute->typeCode() != kQXAttrAction || attribute->linkSide() != 1)
        return nullptr;
    return static_cast<QXPAttributeAction*>(attribute)->links().empty() ? nullptr : attribute;
}

}  // namespace

QXPScreenFlow* QXPScreenFlow::sharedScreenFlow()
{
    if (!sharedFlow()) {
        static bool hooked = false;
        // The hook is registered once per process and outlives a purge, so it tests the pointer
        // instead of creating a navigator just to release its node.
        if (!hooked) {
            hooked = true;
            ccAddCachePurgeHook([] {
                if (sharedFlow())
                    sharedFlow()->releaseNode();
            });
        }
        sharedFlow() = new QXPScreenFlow();
        QXPInputScreen::setRunningScreenSource([]() -> QXPInputScreen* { return QXPScreen::runningScreen(); });
        setCurrentSceneKeySource([] { return sharedFlow() ? sharedFlow()->sceneKey() : std::string(); });
        QXModelServices& services = QXModelServices::shared();
        services.checkpointSectionId = [] { return sharedScreenFlow()->checkpointSectionId(); };
        services.nextSectionInScene = [](int id) { return sharedScreenFlow()->nextSectionInScene(id); };
    }
    return sharedFlow();
}

void QXPScreenFlow::purgeSharedScreenFlow()
{
    QXPScreenFlow* flow = sharedFlow();
    if (!flow)
        return;
    // The pointer and the lookups are cleared before the release, so nothing that runs during
    // destruction reaches the dying navigator through them.
    sharedFlow() = nullptr;
    setCurrentSceneKeySource(nullptr);
    QXModelServices& services = QXModelServices::shared();
    services.checkpointSectionId = nullptr;
    services.nextSectionInScene = nullptr;
    flow->release();
}

void QXPScreenFlow::setGameplaySceneBuilder(QXPGameplaySceneBuilder builder)
{
    sceneBuilder() = builder;
}

void QXPScreenFlow::setSnapshotDepthReset(void (*reset)())
{
    snapshotDepthReset() = reset;
}

// The one place that resets what a new node starts from.
void QXPScreenFlow::resetForNewNode()
{
    if (snapshotDepthReset())
        snapshotDepthReset()();
    else
        QXPGameplayValues::instance()->resetSnapshotDepth();
    QXPSwitchStates::clear();
}

QXPScreenFlow::QXPScreenFlow()
{
    // With no scene key and this one entry, the first currentNode call builds the loading screen.
    m_stack.push_back(kQXPScreenStart);
    m_current = 0;
}

QXPScreenFlow::~QXPScreenFlow()
{
    CC_SAFE_RELEASE(m_node);
}

void QXPScreenFlow::dropNode()
{
    CC_SAFE_RELEASE(m_node);
    m_node = nullptr;
}

CCScene* QXPScreenFlow::currentNode()
{
    if (m_node)
        return m_node;
    CCScene* node = nullptr;
    if (!m_sString.empty())
        node = sceneBuilder() ? sceneBuilder()() : nullptr;
    else if (entryValid())
        node = QXPScreenUi::sceneWithScreen(m_stack[m_current] == kQXPScreenStart);
    // Stored before the reset and the update below because currentUiScreen reads m_node. A failed
    // build leaves it null, so the next call tries again.
    m_node = node;
    CC_SAFE_RETAIN(m_node);
    resetForNewNode();
    const bool holdsUi = m_node && (!m_sString.empty() || entryValid());
    if (holdsUi) {
        if (QXPScreen* ui = currentUiScreen())
            ui->update(0.0f);
    }
    return m_node;
}

QXPGameplayScene* QXPScreenFlow::currentScreenScene() const
{
    if (m_sString.empty() || !m_node)
        return nullptr;
    return dynamic_cast<QXPGameplayScene*>(m_node->getChildByTag(0));
}

QXPScreen* QXPScreenFlow::currentUiScreen() const
{
    if (QXPGameplayScene* scene = currentScreenScene())
        return scene->uiScreen();
    if (m_node && entryValid())
        return dynamic_cast<QXPScreen*>(m_node->getChildByTag(0));
    return nullptr;
}

std::string QXPScreenFlow::currentUiKey() const
{
    return entryValid() ? m_stack[m_current] : std::string();
}

QXNode* QXPScreenFlow::sceneNode() const
{
    return m_sString.empty() ? nullptr : nodeOfClassForKey("QXNodeScene", m_sString);
}

QXNode* QXPScreenFlow::uiNode() const
{
    if (!entryValid())
        return nullptr;
    const std::string& key = m_stack[m_current];
    return nodeOfClassForKey(key == kQXPScreenStart ? "QXNodeUIStart" : "QXNodeUI", key);
}

QXPAttribute* QXPScreenFlow::findSceneNode(const std::string& linkName) const
{
    return linkOf(sceneNode(), linkName);
}

QXPAttribute* QXPScreenFlow::findUiNode(const std::string& linkName) const
{
    return linkOf(uiNode(), linkName);
}

QXNode* QXPScreenFlow::followTarget(const std::string& linkName, bool fromScene) const
{
    QXPAttribute* link = fromScene ? findSceneNode(linkName) : findUiNode(linkName);
    if (!link)
        return nullptr;
    return dynamic_cast<QXNode*>(static_cast<QXPAttributeAction*>(link)->links().front()->owner());
}

QXModelScreen* QXPScreenFlow::screenModelOfNode(const std::string& linkName, bool fromScene) const
{
    QXNode* target = followTarget(linkName, fromScene);
    return target ? target->linkedModel() : nullptr;
}

int QXPScreenFlow::nextSectionInScene(int sectionId) const
{
    if (sectionId == 0)
        return 0;
    bool found = false;
    int parent = 0;
    // One pass in controller order: once the section is found, the next one with the same parent
    // wins. With sections 4, 7 and 9 under parents 1, 2 and 1, asking for 4 gives 9 and asking for
    // 9 gives 0. A parent id of 0 or less matches nothing.
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef("QXModelLevelSection")) {
        QXModelLevelSection* section = dynamic_cast<QXModelLevelSection*>(model);
        if (!section)
            continue;
        if (!found) {
            if (static_cast<int>(section->id()) == sectionId) {
                found = true;
                parent = section->parentScreenId();
            }
        } else if (parent > 0 && section->parentScreenId() == parent) {
            return static_cast<int>(section->id());
        }
    }
    return 0;
}

void QXPScreenFlow::clearStack()
{
    m_stack.clear();
    m_current = 0;
}

void QXPScreenFlow::dropAfterCurrent()
{
    if (entryValid())
        m_stack.resize(m_current + 1);
}

// Appending A to [A, B, C] gives [B, C, A] with index 2, so indexes taken earlier no longer hold.
// The key must not refer to an element of m_stack, because the erase changes the elements before
// push_back copies it.
void QXPScreenFlow::appendCurrent(const std::string& key)
{
    // A screen already in the history moves to its end instead of being stacked again: trips
    // between two menus (a link there, a back-to button home) would grow the history forever.
    m_stack.erase(std::remove(m_stack.begin(), m_stack.end(), key), m_stack.end());
    m_stack.push_back(key);
    m_current = m_stack.size() - 1;
}

void QXPScreenFlow::enterSceneUi()
{
    // The link is looked up through m_sString, so the new scene key must be set before this call.
    // Without a link the index is put at the stack size, which entryValid reports as no entry.
    QXModelScreen* ui = screenModelOfNode("UI", true);
    if (ui)
        appendCurrent(ui->key());
    else
        m_current = m_stack.size();
}

void QXPScreenFlow::commitScores(bool keepScore) const
{
    // Call this before m_sString changes: the first record is the one of the scene being left. The
    // second does not depend on the scene, and both get the same treatment.
    for (QXPScoreRecord* record : {scoreRecordForKey(m_sString), scoreRecordForKey("")}) {
        if (keepScore)
            record->saveValues();
        else
            record->restoreValues();
    }
}

void QXPScreenFlow::setScene(std::string sceneKey)
{
    m_sString = std::move(sceneKey);
    clearStack();
    enterSceneUi();
    dropNode();
}

bool QXPScreenFlow::switchTo(const std::string& linkName, bool fromUiNode, bool keepScore)
{
    QXNode* target = followTarget(linkName, !fromUiNode);
    if (!dynamic_cast<QXNodeScene*>(target) || !target->linkedModel())
        return false;
    const std::string key = target->linkedModel()->key();
    commitScores(keepScore);
    m_sString = key;
    clearStack();
    enterSceneUi();
    // The node goes even when the link leads back to the same scene, so that scene is built anew.
    dropNode();
    return true;
}

bool QXPScreenFlow::pushUi(const std::string& linkName, bool fromSceneNode)
{
    QXNode* target = followTarget(linkName, fromSceneNode);
    // Nothing has changed yet when this fails, so a caller can try the same link with switchTo
    // next.
    if (!dynamic_cast<QXNodeUI*>(target) || !target->linkedModel())
        return false;
    const std::string key = target->linkedModel()->key();
    // From the loading screen the history starts over, so back cannot return to it; otherwise the
    // entries after the current one are cut. With [Menu, Shop, Help] at Menu, pushing Credits
    // gives [Menu, Credits]. With no current entry the history stays and the key goes to its end.
    if (entryValid()) {
        if (m_stack[m_current] == kQXPScreenStart)
            clearStack();
        else
            dropAfterCurrent();
    }
    appendCurrent(key);
    if (m_sString.empty())
        dropNode();
    return true;
}

bool QXPScreenFlow::back()
{
    // With [A, B], index 2 goes to 1 and index 1 to 0, where going back stops. Entries after the
    // new position stay in the stack until a later step cuts them.
    if (m_stack.empty() || m_current == 0)
        return false;
    // From the end of the stack "one back" is the last entry.
    m_current = (entryValid() ? m_current : m_stack.size()) - 1;
    if (m_sString.empty())
        dropNode();
    return true;
}

bool QXPScreenFlow::resetToUiRoot()
{
    QXModelScreen* ui = screenModelOfNode("UI", true);
    if (!ui)
        return false;
    clearStack();
    appendCurrent(ui->key());
    return true;
}

int QXPScreenFlow::navigate(const std::string& sceneKey, const std::string& uiKey, bool keepScore)
{
    if (sceneKey == m_sString && entryValid() && m_stack[m_current] == uiKey)
        return 0;
    if (!sceneKey.empty()) {
        // Only a change of scene settles scores in this branch, and that has to happen while
        // m_sString still names the scene being left.
        if (sceneKey != m_sString) {
            commitScores(keepScore);
            m_sString = sceneKey;
            clearStack();
            dropNode();
        }
        if (!uiKey.empty()) {
            dropAfterCurrent();
            appendCurrent(uiKey);
        } else {
            QXModelScreen* ui = screenModelOfNode("UI", true);
            if (ui && entryValid() && ui->key() == m_stack[m_current])
                return 0;
            if (ui) {
                dropAfterCurrent();
                appendCurrent(ui->key());
            } else {
                clearStack();
            }
        }
        // The node is null after a change of scene, or when none was built yet, which gives 1; a
        // scene that already has its node gives 2.
        return m_node ? 2 : 1;
    }
    if (uiKey.empty())
        return 0;
    // Screens shown inside the scene do not belong to the UI-only history. With no scene set, the
    // history is kept and the key moves to its end.
    if (!m_sString.empty())
        clearStack();
    commitScores(keepScore);
    m_sString.clear();
    appendCurrent(uiKey);
    dropNode();
    return 1;
}
