#pragma once
#include <string>
#include <vector>
#include "base/CCString.h"
#include "screens/QXPGameplayScene.h"

namespace cocos2d {
class CCScene;
}
class QXModelScreen;
class QXNode;
class QXPAttribute;
class QXPScreen;

// The loading screen's key.
extern const char* const kQXPScreenStart;

// Where the player is in the screen-flow graph: the key of the running gameplay scene (the
// CCString text; empty while only UI screens show), the history of UI screen keys with the
// current entry, the engine scene built for that state and the level section whose checkpoint
// the next scene start resumes. Every exchange of screens goes through it: callers change the
// state, then build `currentNode` and hand it to the director.
class QXPScreenFlow : public cocos2d::CCString {
public:
    // Created on first use: no scene, the one UI entry "QXPScreenStart". Creating it makes it
    // the store's source of the running scene key and the model layer's checkpoint lookups.
    static QXPScreenFlow* sharedScreenFlow();
    // Releases the navigator and its cached node (tests, and the end of the process before the
    // models are cleaned); the next use creates a fresh one.
    static void purgeSharedScreenFlow();

    // The world registers how a gameplay scene is built; null forgets it.
    static void setGameplaySceneBuilder(QXPGameplaySceneBuilder builder);
    // Replaces how the gameplay values' snapshot depth goes back to 0 (tests); null restores
    // the gameplay values' own reset.
    static void setSnapshotDepthReset(void (*reset)());
    // What every new node starts from: the gameplay values' snapshot depth back to 0 and the
    // switch-button states cleared.
    static void resetForNewNode();

    // The cached node, else a new one for the current state (retained by the navigator until the
    // state changes; the director takes its own reference when it runs it). Null when neither a
    // scene key nor a UI entry is set or the builder fails.
    cocos2d::CCScene* currentNode();
    // The cached node as it is, without building one.
    cocos2d::CCScene* cachedNode() const { return m_node; }
    // Lets go of the cached node. The director's end does it, so that the screens are gone
    // before the process cleans the models they point at.
    void releaseNode() { dropNode(); }
    // With a scene key and a node: the node's child with tag 0 as a gameplay scene; else null.
    QXPGameplayScene* currentScreenScene() const;
    // With a scene: its own UI screen; else with a node and a valid entry the node's child with
    // tag 0; else null.
    QXPScreen* currentUiScreen() const;

    const std::string& sceneKey() const { return m_sString; }
    // The current entry's key, empty at the end of the stack.
    std::string currentUiKey() const;
    const std::vector<std::string>& uiStack() const { return m_stack; }
    // Index of the current entry; uiStack().size() when there is none.
    size_t currentEntry() const { return m_current; }

    // The scene node's or the UI node's link attribute of that name, or null.
    QXPAttribute* findSceneNode(const std::string& linkName) const;
    QXPAttribute* findUiNode(const std::string& linkName) const;
    // The screen model the link of that name leads to, from the scene node or the UI node.
    QXModelScreen* screenModelOfNode(const std::string& linkName, bool fromScene) const;
    // The nodes themselves (first match in the controller's order), or null.
    QXNode* sceneNode() const;
    QXNode* uiNode() const;

    int checkpointSectionId() const { return m_checkpointSection; }
    void setCheckpointSectionId(int id) { m_checkpointSection = id; }
    // The next level section of the same scene after the one with that id, or 0.
    int nextSectionInScene(int sectionId) const;

    // A new scene with the UI its node links as "UI".
    void setScene(std::string sceneKey);
    // Follows the link to a scene node; score records of the scene left are committed (keep) or
    // rolled back. False, with nothing changed, when the link does not lead to a scene node.
    bool switchTo(const std::string& linkName, bool fromUiNode, bool keepScore);
    // Follows the link to a UI node and makes it current. False when it does not lead to one.
    bool pushUi(const std::string& linkName, bool fromSceneNode);
    // To the scene and UI of those keys: 0 nothing to do, 1 a new node must be built, 2 the
    // scene keeps running and only its UI changes.
    int navigate(const std::string& sceneKey, const std::string& uiKey, bool keepScore);
    // The stack becomes the scene node's "UI" target alone.
    bool resetToUiRoot();
    // One entry back; false on the first entry.
    bool back();

private:
    QXPScreenFlow();
    ~QXPScreenFlow() override;

    bool entryValid() const { return m_current < m_stack.size(); }
    void dropNode();
    void clearStack();
    void dropAfterCurrent();
    // Appends the key as the current entry, taking any earlier entry of that key out first, so
    // the history holds each screen once.
    void appendCurrent(const std::string& key);
    // Appends the scene node's "UI" target and makes it current; else no entry is current.
    void enterSceneUi();
    void commitScores(bool keepScore) const;
    QXNode* followTarget(const std::string& linkName, bool fromScene) const;

    std::vector<std::string> m_stack;
    size_t m_current = 0;
    cocos2d::CCScene* m_node = nullptr;
    int m_checkpointSection = 0;
};
