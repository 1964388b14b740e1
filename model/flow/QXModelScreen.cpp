/*
 * Models screens and scenes as keyed containers of child models, with lookup, creation on demand,
 * saving and deep copying. Loading takes two steps: initWithEntry reads plain values, then
 * initConnectionsWithDictionary turns saved ids into child links, which needs the children to be
 * registered with the controller. Screens can contain screens, so adding, searching and copying
 * each guard against rings. Scenes add world settings that may live either in hidden attributes or
 * in components; the getters prefer the component, and cached pointers are kept in step as
 * components come and go.
 */
#include "model/flow/QXModelScreen.h"

#include <algorithm>
#include <set>

#include "model/QXDataAccess.h"
#include "model/QXModelController.h"
#include "model/QXModelIdList.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/QXModelServices.h"
#include "model/QXNumeric.h"
#include "model/attributes/QXPAttributeGroup.h"
#include "model/attributes/QXPAttributeSound.h"
#include "model/catalog/QXChoices.h"
#include "model/catalog/QXModelObjectButton.h"

USING_NS_CC;

const QXAttributeDecl QXModelScreen::kAttributes[kSlotCount] = {
    {kAdInterstitial, "Ad Interstitial", kQXAttrEnum, 0, nullptr, 0},
    {kAdBanner, "Ad Banner", kQXAttrEnum, 0, nullptr, 0},
    {kAdInterstitialFreq, "Ad Interstitials Freq.", kQXAttrFloat, 0, nullptr, 0, qxdef::number(1)},
    {kAdBannerFreq, "Ad Banner Freq.", kQXAttrFloat, 0, nullptr, 0, qxdef::number(1)},
    {kMusic, "Music", kQXAttrSound, 0, nullptr, 0},
    {kLoopMusic, "Loop Music", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(true)},
    {kBackgroundScene, "Background Scene", kQXAttrEnum, 0, nullptr, 0, qxdef::none(), kQXAttrHidden},
};
// The choices are compared as text elsewhere: shouldShowBanner tests for "kNoAds", so renaming an
// item here changes behaviour there. Each row must name a slot declared as kQXAttrEnum above.
const QXEnumItems QXModelScreen::kEnumItems[3] = {
    {kAdInterstitial, {"kNoAds", "kCustom", "kAdMob", "kAppLovin", "kChartboost", "kFacebook", "kHeyzap", "kLeadBolt",
                       "kRevMob", "kVungle"}},
    {kAdBanner, {"kNoAds", "kAdMob", "kFacebook", "kHeyzap", "kRevMob"}},
    {kBackgroundScene, {"kNoBackground"}},
};

QXModelScreen::QXModelScreen() : QXModelScreen("QXModelScreen", "Untitled") {}

// The new array starts with one reference, which the destructor releases. The array in turn
// retains each child added to it.
QXModelScreen::QXModelScreen(const std::string& className, const std::string& name)
    : QXModelCompound(className, name), m_children(new CCArray())
{
    m_attrs.declare(this, kAttributes);
    qxDeclareEnumItems(m_attrs, kEnumItems);
}

QXModelScreen::~QXModelScreen()
{
    m_children->release();
}

bool QXModelScreen::addChild(QXModel* child)
{
    if (!child)
        return false;
    const QXModelScreen* screen = dynamic_cast<const QXModelScreen*>(child);
    // Two cases would form a ring: the child is this screen, or the child already holds this
    // screen at some depth. If A holds B, then B.addChild(A) is refused because
    // A.holdsDescendant(B) is true.
    if (child == this || (screen && screen->holdsDescendant(this))) {
        debugLog("[QXModelScreen] %s: refused child %u, the screen would hold itself", m_key.c_str(), child->id());
        return false;
    }
    m_children->addObject(child);
    return true;
}

// Walks the child links with an explicit stack instead of recursion. The visited set makes it end
// even when a ring already exists, and it looks into a screen reached by several paths just once.
// The starting screen itself counts as found only if some child link leads to it.
bool QXModelScreen::holdsDescendant(const QXModel* model) const
{
    std::vector<const QXModelScreen*> pending{this};
    std::set<const QXModelScreen*> visited{this};
    while (!pending.empty()) {
        const QXModelScreen* at = pending.back();
        pending.pop_back();
        for (CCObject* object : at->m_children->data()) {
            if (object == model)
                return true;
            // The static cast relies on the array holding nothing but QXModel objects.
            const auto* screen = dynamic_cast<const QXModelScreen*>(static_cast<QXModel*>(object));
            if (screen && visited.insert(screen).second)
                pending.push_back(screen);
        }
    }
    return false;
}

void QXModelScreen::dropModelLinks()
{
    QXModelCompound::dropModelLinks();
    // Drops the retained references to the children. Screens that hold each other would otherwise
    // keep each other alive.
    m_children->removeAllObjects();
}

namespace {

// The screens whose copy is under way, outermost first: a ring of screens made through
// `children()` ends instead of copying itself again.
std::vector<const QXModelScreen*>& screensBeingCopied()
{
    static std::vector<const QXModelScreen*> screens;
    return screens;
}

void appendOfClass(CCArray* models, const std::string& className, std::vector<QXModel*>& result)
{
    for (CCObject* object : models->data()) {
        QXModel* model = static_cast<QXModel*>(object);
        // Compares the exact class name, so instances of derived classes with another name are not
        // collected.
        if (model->classNameRef() == className)
            result.push_back(model);
    }
}

}  // namespace

std::vector<QXModel*> QXModelScreen::childrenOfClass(const std::string& className)
{
    std::vector<QXModel*> result;
    appendOfClass(m_children, className, result);
    return result;
}

void QXModelScreen::setFrames(int open, int idle, int close)
{
    m_openFrames = open;
    m_idleFrames = idle;
    m_closeFrames = close;
}

int QXModelScreen::adInterstitialFrequency() const
{
    // The frequency is stored as a float attribute but used as a whole number of openings.
    return m_attrs.floatAttr(kAdInterstitialFreq)->intValue();
}

int QXModelScreen::adBannerFrequency() const
{
    return m_attrs.floatAttr(kAdBannerFreq)->intValue();
}

QXModelSound* QXModelScreen::music() const
{
    return m_attrs.as<QXPAttributeSound>(kMusic)->value();
}

void QXModelScreen::setMusic(QXModelSound* sound)
{
    m_attrs.as<QXPAttributeSound>(kMusic)->setValue(sound);
}

bool QXModelScreen::shouldShowBanner()
{
    if (QXModelServices::shared().callAdsRemoved())
        return false;
    // With a frequency of 3, counters 0 and 1 fail the test and counter 2 passes, since 2 + 1 is
    // not below 3. The default of 1 passes from counter 0 on. The counter is only read here;
    // advancing it is up to the caller's side.
    if (m_bannerOpenCounter + 1 < adBannerFrequency())
        return false;
    if (adBanner() == "kNoAds")
        return false;
    debugLog("[QXPScreen] banner will show for: %s", m_key.c_str());
    return true;
}

void QXModelScreen::refreshButtonLinks(QXNodeUI* node)
{
    // While refreshing is switched off in the controller, the buttons keep the links they have.
    if (!QXModelController::sharedInstance()->isRefreshEnabled())
        return;
    for (QXModel* child : childrenOfClass("QXModelObjectButton")) {
        if (auto* button = dynamic_cast<QXModelObjectButton*>(child))
            button->rebuildBackToChoices(node);
    }
}

QXModelScreen* QXModelScreen::screenContainingObject(QXModel* object)
{
    for (QXModelScreen* screen : qxModelsOf<QXModelScreen>("QXModelScreen")) {
        // Looks at direct children only; an object inside a nested screen is reported for that
        // inner screen, not for the outer one.
        if (screen->children()->containsObject(object))
            return screen;
    }
    return nullptr;
}

QXModel* QXModelScreen::findByKey(const std::string& className, const std::string& key)
{
    // The first screen of that key read from the data wins; a screen that an earlier lookup
    // made (before the data was read) is the answer only when no data screen has the key.
    QXModel* placeholder = nullptr;
    for (QXModelScreen* model : qxModelsOf<QXModelScreen>(className)) {
        if (model->key() != key)
            continue;
        if (model->isFromData())
            return model;
        if (!placeholder)
            placeholder = model;
    }
    return placeholder;
}

std::string QXModelScreen::uniqueKey(const std::string& className, const char* prefix)
{
    // The list is taken once, so each candidate is checked against the same set of screens.
    // Numbers start at 1 and the lowest free one wins: with "QXPScreenUi 1" and "QXPScreenUi 3"
    // taken, the result is "QXPScreenUi 2". The set is finite, so the loop ends.
    const std::vector<QXModelScreen*> screens = qxModelsOf<QXModelScreen>(className);
    for (int number = 1;; ++number) {
        std::string candidate = std::string(prefix) + " " + std::to_string(number);
        bool taken = false;
        for (QXModelScreen* model : screens) {
            if (model->key() == candidate) {
                taken = true;
                break;
            }
        }
        if (!taken)
            return candidate;
    }
}

// Returns a usable screen in every case: an unknown key creates a screen with that key, and an
// empty key creates one with a generated key. Callers that only want to test for existence should
// use findByKey, which creates nothing.
QXModelScreen* QXModelScreen::screenForKey(const std::string& key)
{
    if (!key.empty()) {
        if (QXModel* found = findByKey("QXModelScreen", key))
            return static_cast<QXModelScreen*>(found);
    }
    QXModelScreen* screen = new QXModelScreen();
    // The generated key is worked out before the new screen is registered, so the screen does not
    // take part in its own search.
    screen->setKey(key.empty() ? uniqueScreenKey() : key);
    QXModelController::sharedInstance()->addModel(screen, -1);
    return screen;
}

std::string QXModelScreen::uniqueScreenKey()
{
    return uniqueKey("QXModelScreen", "QXPScreenUi");
}

void QXModelScreen::initWithEntry(const CCPlistValue& entry)
{
    QXModelCompound::initWithEntry(entry);
    CCPlistValue key = entry.valueForKey("key");
    // A missing or non-text key becomes an empty string, replacing any earlier key.
    m_key = key.isText() ? key.string() : std::string();
    // Data that names the loading screen is loaded under the start screen's key, so lookups for
    // "QXPScreenLoading" will not find it.
    if (m_key == "QXPScreenLoading")
        m_key = "QXPScreenStart";
    // Each frame count is replaced only when the entry has text for it; otherwise the value
    // already in the member stays.
    if (CCPlistValue value = entry.nonEmptyText("openFrames"))
        m_openFrames = value.intValue();
    if (CCPlistValue value = entry.nonEmptyText("idleFrames"))
        m_idleFrames = value.intValue();
    if (CCPlistValue value = entry.nonEmptyText("closeFrames"))
        m_closeFrames = value.intValue();
    // Only the presence counts: "0" sets the flag too.
    if (entry.nonEmptyText("loopIdleAnimation"))
        m_loopIdleAnimation = true;
}

CCDictionary* QXModelScreen::getDictionary()
{
    CCDictionary* entry = QXModelCompound::getDictionary();
    entry->setObject(CCString::create(m_key), "key");
    entry->setObject(CCString::createWithFormat("%d", m_openFrames), "openFrames");
    entry->setObject(CCString::createWithFormat("%d", m_idleFrames), "idleFrames");
    entry->setObject(CCString::createWithFormat("%d", m_closeFrames), "closeFrames");
    // Written only when set, because the reader treats any non-empty text as true; writing "0"
    // would turn the flag on at the next load.
    if (m_loopIdleAnimation)
        entry->setObject(CCString::createWithFormat("%d", 1), "loopIdleAnimation");
    return entry;
}

// Resolves the saved child ids through the controller, in their saved order. Ids that are not
// positive or that match no model are skipped, so the screen can end up with fewer children than
// the data lists.
void QXModelScreen::initConnectionsWithDictionary(CCDictionary* entry)
{
    QXModelCompound::initConnectionsWithDictionary(entry);
    if (!qxArrayForKey(entry, "children")) {
        debugLog("[QXModelScreen] warning no children for restore connection");
        return;
    }
    CCArray* ids = qxArrayForKey(entry, "children");
    for (unsigned int i = 0; i < ids->count(); ++i) {
        const int id = qxStringAt(ids, i)->intValue();
        if (id <= 0)
            continue;
        if (QXModel* child = QXModelController::sharedInstance()->modelById<QXModel>(static_cast<unsigned int>(id),
                                                                                      "QXModelScreen"))
            addChild(child);
    }
}

CCDictionary* QXModelScreen::getConnectionsDictionary()
{
    CCDictionary* entry = QXModelCompound::getConnectionsDictionary();
    entry->setObject(qxModelIdList(m_children), "children");
    return entry;
}

QXModel* QXModelScreen::clone()
{
    QXModelScreen* copy = new QXModelScreen();
    QXModelController::sharedInstance()->addModel(copy, -1);
    copy->copyFrom(this);
    return copy;
}

// Copies the frame settings and clones every child, then gives this screen a fresh key, since
// lookups go by key and two screens must not share one. Cloned children are appended to whatever
// this screen already holds.
void QXModelScreen::copyFrom(QXModel* other)
{
    QXModelCompound::copyFrom(other);
    QXModelScreen* source = dynamic_cast<QXModelScreen*>(other);
    if (!source)
        return;
    m_loopIdleAnimation = source->m_loopIdleAnimation;
    m_openFrames = source->m_openFrames;
    m_idleFrames = source->m_idleFrames;
    m_closeFrames = source->m_closeFrames;
    std::vector<const QXModelScreen*>& copying = screensBeingCopied();
    // Copying a screen onto itself skips the children: the loop would otherwise append to the
    // array it is walking. A source that is already on the stack is skipped as well.
    if (source != this && std::find(copying.begin(), copying.end(), source) == copying.end()) {
        // Cloning a nested screen comes back into this method, so the stack has to hold the source
        // during the loop and drop it afterwards. If A and B hold each other, copying A clones B,
        // and B's link to A is left out: the result is a new A that holds a new B without that
        // back link.
        copying.push_back(source);
        for (CCObject* object : source->m_children->data()) {
            QXModel* child = static_cast<QXModel*>(object);
            const auto* screen = dynamic_cast<const QXModelScreen*>(child);
            if (screen && std::find(copying.begin(), copying.end(), screen) != copying.end())
                continue;  // a ring: the copy of that screen is already being made
            if (QXModel* copy = child->clone())
                m_children->addObject(copy);
        }
        copying.pop_back();
    }
    // Every copy gets a screen-style key here; QXModelScreenScene::copyFrom replaces it with a
    // scene-style one.
    m_key = uniqueScreenKey();
}

// ---------------------------------------------------------------------------------------------

const QXAttributeDecl QXModelScreenScene::kAttributes[kSlotCount] = {
    {kWorld, "World", kQXAttrGroup, 0, nullptr, 0},
    {kGravity, "Gravity", kQXAttrPoint, 0, "World", 0, qxdef::point(0, -50)},
    {kTimeWarp, "Time Warp", kQXAttrFloat, 0, "World", 0, qxdef::number(1)},
    {kGameSpeedMin, "Game Speed Min", kQXAttrFloat, 0, "World", 0, qxdef::number(0), kQXAttrHidden},
    {kGameSpeedMax, "Game Speed Max", kQXAttrFloat, 0, "World", 0, qxdef::number(0), kQXAttrHidden},
    {kSpeedIncrease, "Speed Increase", kQXAttrFloat, 0, "World", 0, qxdef::number(0), kQXAttrHidden},
    {kFriction, "Friction", kQXAttrFloat, 0, "World", 0, qxdef::number(0)},
    {kVelocityDrag, "Velocity Drag", kQXAttrFloat, 0, "World", 0, qxdef::number(1)},
    {kBounce, "Bounce", kQXAttrFloat, 0, "World", 0, qxdef::number(0)},
    {kScoreMultiplier, "Score Multiplier", kQXAttrFloat, 0, "World", 0, qxdef::number(1)},
    {kGameDirection, "Game Direction", kQXAttrFloat, 0, "World", 0, qxdef::number(0)},
    {kCameraSmooth, "Camera Smooth", kQXAttrFloat, 0, "World", 0, qxdef::number(0.2f)},
    {kBackDeletionThreshold, "Back Deletion Threshold", kQXAttrFloat, 0, "World", 0, qxdef::number(300), kQXAttrHidden},
    {kSidesDeletionThreshold, "Sides Deletion Threshold", kQXAttrFloat, 0, "World", 0, qxdef::number(550), kQXAttrHidden},
};

namespace {

// Component classes that hold world settings of older scenes, and the names of their values.
const char kDeletionThresholdClass[] = "QXModelComponentDeletionThreshold";
const char kForcedMovementClass[] = "QXModelComponentForcedMovement";

// Returns null for a missing component, a missing attribute or an attribute of another type. The
// type code check is what makes the cast below valid.
QXPAttributeFloat* componentFloat(QXModel* component, const char* name)
{
    QXPAttribute* attribute = component ? component->attributeNamed(name) : nullptr;
    if (!attribute || attribute->typeCode() != kQXAttrFloat)
        return nullptr;
    return static_cast<QXPAttributeFloat*>(attribute);
}

void setComponentFloat(QXModel* component, const char* name, float value)
{
    if (QXPAttributeFloat* attribute = componentFloat(component, name))
        attribute->setValue(value);
}

// A null attribute means that no component supplies the setting, so the scene's own attribute
// value is used.
float valueOr(const QXPAttributeFloat* attribute, float fallback)
{
    return attribute ? attribute->value() : fallback;
}

}  // namespace

QXModelScreenScene::QXModelScreenScene() : QXModelScreen("QXModelScreenScene", "Untitled")
{
    // These inherited ad and music attributes exist on a scene but are marked as not saveable. The
    // slots are qualified because the scene has its own Slot enum.
    for (QXModelScreen::Slot slot : {QXModelScreen::kAdBanner, QXModelScreen::kAdInterstitial, QXModelScreen::kAdInterstitialFreq,
                      QXModelScreen::kAdBannerFreq, QXModelScreen::kMusic, QXModelScreen::kLoopMusic})
        QXModelScreen::attribute(slot)->setSaveable(false);
    m_attrs.declare(this, kAttributes);
    applyLegacyDefaults();
}

// Changes the speed defaults for data from editor major version 1. It must run after the
// attributes are declared, because it reaches them through their slots. If such a scene still
// reads 3, 10 and 0.1 at migration, the all-zero test there fails and it gets a forced movement
// component.
void QXModelScreenScene::applyLegacyDefaults()
{
    // Preset to 2.0.0, so that the current defaults stay if the controller leaves the numbers
    // untouched.
    int major = 2, minor = 0, patch = 0;
    QXModelController::sharedInstance()->editorVersion(major, minor, patch);
    if (major != 1)
        return;
    m_attrs.floatAttr(kGameSpeedMin)->setDefaultValue(3.0f);
    m_attrs.floatAttr(kGameSpeedMax)->setDefaultValue(10.0f);
    m_attrs.floatAttr(kSpeedIncrease)->setDefaultValue(0.1f);
}

float QXModelScreenScene::gameSpeedMin() const
{
    return valueOr(m_componentSpeedMin, m_attrs.floatValue(kGameSpeedMin));
}

float QXModelScreenScene::gameSpeedMax() const
{
    return valueOr(m_componentSpeedMax, m_attrs.floatValue(kGameSpeedMax));
}

float QXModelScreenScene::speedIncrease() const
{
    return valueOr(m_componentSpeedIncrease, m_attrs.floatValue(kSpeedIncrease));
}

float QXModelScreenScene::backDeletionThreshold() const
{
    return valueOr(m_componentBackThreshold, m_attrs.floatValue(kBackDeletionThreshold));
}

float QXModelScreenScene::sidesDeletionThreshold() const
{
    return valueOr(m_componentSidesThreshold, m_attrs.floatValue(kSidesDeletionThreshold));
}

int QXModelScreenScene::objectFrameEdgeState(int i) const
{
    // An index outside 0 to 3 answers 0 instead of reading past the array.
    return i >= 0 && i < 4 ? m_objectFrameEdgeStates[i] : 0;
}

// Objects in the scene's level sections come first, section by section, followed by the scene's
// direct children. Code that takes the first match therefore prefers one from a section.
std::vector<QXModel*> QXModelScreenScene::childrenOfClass(const std::string& className)
{
    std::vector<QXModel*> result;
    for (QXModelLevelSection* section : QXModelLevelSection::sectionsOfScreen(static_cast<int>(id())))
        appendOfClass(section->children(), className, result);
    appendOfClass(children(), className, result);
    return result;
}

// Caches direct pointers to the setting attributes, so the getters need no name lookup. The
// pointers are not retained here and are valid only while the component lives. Components of other
// classes are ignored, and an attribute that is missing or not a float leaves its pointer null,
// which sends the getter back to the scene's attribute.
void QXModelScreenScene::noteComponent(QXModel* component)
{
    if (!component)
        return;
    if (component->classNameRef() == kDeletionThresholdClass) {
        m_deletionThreshold = component;
        m_componentBackThreshold = componentFloat(component, "Back Deletion Threshold");
        m_componentSidesThreshold = componentFloat(component, "Sides Deletion Threshold");
    } else if (component->classNameRef() == kForcedMovementClass) {
        m_forcedMovement = component;
        // Attributes are matched by these exact strings, and migrateWorldSettings writes through
        // the same ones. Changing one on only one side would make the setting fall back silently.
        m_componentSpeedMin = componentFloat(component, "Froce Min");
        m_componentSpeedMax = componentFloat(component, "Force Max");
        m_componentSpeedIncrease = componentFloat(component, "Force Increase");
    }
}

void QXModelScreenScene::forgetComponent(QXModel* component)
{
    if (!component)
        return;
    if (component->classNameRef() == kDeletionThresholdClass) {
        m_deletionThreshold = nullptr;
        m_componentBackThreshold = m_componentSidesThreshold = nullptr;
    } else if (component->classNameRef() == kForcedMovementClass) {
        m_forcedMovement = nullptr;
        m_componentSpeedMin = m_componentSpeedMax = m_componentSpeedIncrease = nullptr;
    }
}

void QXModelScreenScene::addComponent(QXModel* component)
{
    // The component is attached first and cached second, so the cache refers to something the
    // scene already holds.
    QXModelScreen::addComponent(component);
    noteComponent(component);
}

void QXModelScreenScene::insertComponent(QXModel* component, int index)
{
    QXModelScreen::insertComponent(component, index);
    noteComponent(component);
}

void QXModelScreenScene::removeComponent(QXModel* component)
{
    QXModelScreen::removeComponent(component);
    forgetComponent(component);
}

// Same contract as screenForKey, but searching and creating scenes: an unknown or empty key yields
// a new registered scene.
QXModelScreenScene* QXModelScreenScene::sceneForKey(const std::string& key)
{
    if (!key.empty()) {
        if (QXModel* found = findByKey("QXModelScreenScene", key))
            return static_cast<QXModelScreenScene*>(found);
    }
    QXModelScreenScene* scene = new QXModelScreenScene();
    scene->setKey(key.empty() ? uniqueSceneKey() : key);
    QXModelController::sharedInstance()->addModel(scene, -1);
    return scene;
}

std::string QXModelScreenScene::uniqueSceneKey()
{
    return uniqueKey("QXModelScreenScene", "QXPScreenScene");
}

void QXModelScreenScene::initWithEntry(const CCPlistValue& entry)
{
    QXModelScreen::initWithEntry(entry);
    for (int i = 0; i < 4; ++i) {
        // Edge states are stored under "objectFrameEdgeState_0" to "objectFrameEdgeState_3"; an
        // absent or empty one leaves that edge's present value.
        if (CCPlistValue value = entry.nonEmptyText(("objectFrameEdgeState_" + std::to_string(i)).c_str()))
            m_objectFrameEdgeStates[i] = value.intValue();
    }
    if (CCPlistValue value = entry.nonEmptyText("objectFrameRect"))
        m_objectFrameRect = value.rectValue();
}

CCDictionary* QXModelScreenScene::getDictionary()
{
    CCDictionary* entry = QXModelScreen::getDictionary();
    for (int i = 0; i < 4; ++i)
        entry->setObject(CCString::createWithFormat("%d", m_objectFrameEdgeStates[i]),
                         "objectFrameEdgeState_" + std::to_string(i));
    const CCRect& r = m_objectFrameRect;
    // Uses the nested brace form that rectValue reads back in initWithEntry; coordinates are
    // rounded to four decimals on the way.
    entry->setObject(CCString::createWithFormat("{{%.4f,%.4f},{%.4f,%.4f}}", r.origin.x, r.origin.y, r.size.width,
                                                r.size.height),
                     "objectFrameRect");
    return entry;
}

void QXModelScreenScene::initConnectionsWithDictionary(CCDictionary* entry)
{
    QXModelScreen::initConnectionsWithDictionary(entry);
    // Runs after the inherited connections are restored, because it searches for components
    // already attached. One attached later would be missed here and could end up beside a newly
    // created one.
    migrateWorldSettings();
}

// Moves world settings from the scene's hidden attributes into components when they differ from
// the table's defaults and no such component exists. Running it again creates no second component,
// since the first is found by class.
void QXModelScreenScene::migrateWorldSettings()
{
    // The cached pointers are cleared and then rebuilt from the components actually attached, so
    // the checks below do not depend on earlier state.
    forgetComponent(m_deletionThreshold);
    forgetComponent(m_forcedMovement);
    noteComponent(componentOfClass(kDeletionThresholdClass));
    noteComponent(componentOfClass(kForcedMovementClass));
    QXModelController* controller = QXModelController::sharedInstance();

    // A component whose id another model already holds stays unregistered; the scene then
    // keeps its hidden attributes rather than a component that nobody owns.
    auto create = [controller](const char* className) -> QXModel* {
        QXModel* component = controller->createModel(className);
        if (component && controller->modelById(component->id()) != component) {
            component->release();
            return nullptr;
        }
        return component;
    };

    // Reads the attributes directly rather than through the getters, since the stored scene values
    // are what is being moved.
    const float back = m_attrs.floatValue(kBackDeletionThreshold);
    const float sides = m_attrs.floatValue(kSidesDeletionThreshold);
    // 300 and 550 are the defaults in the attribute table, so the two places must change together.
    // Both values move if either differs: 300 and 600 create a component holding both.
    if (!m_deletionThreshold && !(back == 300.0f && sides == 550.0f)) {
        if (QXModel* component = create(kDeletionThresholdClass)) {
            setComponentFloat(component, "Back Deletion Threshold", back);
            setComponentFloat(component, "Sides Deletion Threshold", sides);
            // Adding it through addComponent also caches its attributes, so the getters read from
            // the component from here on.
            addComponent(component);
        }
    }
    const float speedMin = m_attrs.floatValue(kGameSpeedMin);
    const float speedMax = m_attrs.floatValue(kGameSpeedMax);
    const float increase = m_attrs.floatValue(kSpeedIncrease);
    // Here the defaults are all 0, so a single non-zero speed value is enough to create the
    // component.
    if (!m_forcedMovement && !(speedMin == 0.0f && speedMax == 0.0f && increase == 0.0f)) {
        if (QXModel* component = create(kForcedMovementClass)) {
            setComponentFloat(component, "Froce Min", speedMin);
            setComponentFloat(component, "Force Max", speedMax);
            setComponentFloat(component, "Force Increase", increase);
            addComponent(component);
        }
    }
    // Hidden whether or not a component was created. The attributes keep their values, which the
    // getters still use when there is no component.
    for (Slot slot : {kBackDeletionThreshold, kSidesDeletionThreshold, kGameSpeedMin, kGameSpeedMax, kSpeedIncrease})
        m_attrs[slot]->hide();
}

QXModel* QXModelScreenScene::clone()
{
    QXModelScreenScene* copy = new QXModelScreenScene();
    QXModelController::sharedInstance()->addModel(copy, -1);
    // Components are copied in a separate step here, before copyFrom; QXModelScreen::clone has no
    // such step.
    copy->copyComponentsFrom(this);
    copy->copyFrom(this);
    return copy;
}

void QXModelScreenScene::copyFrom(QXModel* other)
{
    QXModelScreen::copyFrom(other);
    QXModelScreenScene* source = dynamic_cast<QXModelScreenScene*>(other);
    if (!source)
        return;
    m_objectFrameRect = source->m_objectFrameRect;
    for (int i = 0; i < 4; ++i)
        m_objectFrameEdgeStates[i] = source->m_objectFrameEdgeStates[i];
    // Replaces the screen-style key set by the base copy, so that the copy is numbered among the
    // scenes.
    setKey(uniqueSceneKey());
    // Stops before the sections when a scene is copied onto itself, since cloning them would
    // duplicate its own sections.
    if (source == this)
        return;
    // Sections are found by their parent's id, not through the child array, so the base copy does
    // not reach them. Each clone is pointed at this scene's id, which must therefore be settled
    // before copyFrom runs.
    for (QXModelLevelSection* section : QXModelLevelSection::sectionsOfScreen(static_cast<int>(source->id()))) {
        if (QXModelLevelSection* copy = dynamic_cast<QXModelLevelSection*>(section->clone()))
            copy->setParentScreenId(static_cast<int>(id()));
    }
}
