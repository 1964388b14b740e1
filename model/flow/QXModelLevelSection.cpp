/*
 * Holds the objects and joints of a level section, saves and loads them, and makes deep copies.
 * The plain fields travel through initWithEntry and getDictionary, while children and linkers are
 * stored as ids and looked up among the registered models in a second step,
 * initConnectionsWithDictionary. That step also needs the screen ids of the other sections to be
 * loaded already. Both arrays are created in the constructor and retain what they hold, until
 * dropModelLinks or the destructor lets go.
 */
#include "model/flow/QXModelLevelSection.h"
#include <map>
#include <set>
#include "model/QXModelIdList.h"
#include "model/flow/QXModelLinker.h"
#include "model/flow/QXModelObject.h"
#include "model/attributes/QXPAttributeFloat.h"

USING_NS_CC;

namespace {

const char* const kCharacterClass = "QXModelObjectAssetCharacter";

void setBool(CCDictionary* dict, const char* key, bool value)
{
    dict->setObject(CCString::createWithFormat("%d", value ? 1 : 0), key);
}

}  // namespace

QXModelLevelSection::QXModelLevelSection()
    : QXModel("QXModelLevelSection", "Untitled"), m_children(new CCArray()), m_childLinkers(new CCArray())
{
    auto declare = [this](const char* name) {
        return static_cast<QXPAttributeFloat*>(addAttribute(name, kQXAttrFloat, 0, nullptr, 0));
    };
    m_startDistance = declare("Start Distance");
    m_endDistance = declare("End Distance");
    m_endDistance->setDefaultValue(-1);
    m_width = declare("Width");
    m_width->setDisplayName("Scene Distance");
    m_playCooldown = declare("Play Cooldown");
}

QXModelLevelSection::~QXModelLevelSection()
{
    m_children->release();
    m_childLinkers->release();
}

void QXModelLevelSection::addChild(QXModelObject* child)
{
    m_children->addObject(child);
}

void QXModelLevelSection::addChildLinker(QXModelLinker* linker)
{
    m_childLinkers->addObject(linker);
}

float QXModelLevelSection::startDistance() const { return m_startDistance->value(); }
float QXModelLevelSection::endDistance() const { return m_endDistance->value(); }
float QXModelLevelSection::width() const { return m_width->value(); }
float QXModelLevelSection::playCooldown() const { return m_playCooldown->value(); }

void QXModelLevelSection::setDisabled(bool disabled)
{
    QXModel::setDisabled(disabled);
    CCObject* object = nullptr;
    // Children take the section's new state whatever they had before, so enabling the section also
    // enables a child that was disabled on its own.
    CCARRAY_FOREACH(m_children, object) {
        static_cast<QXModel*>(object)->setDisabled(disabled);
    }
}

void QXModelLevelSection::dropModelLinks()
{
    QXModel::dropModelLinks();
    // Only the contents go; the arrays stay usable and are released in the destructor.
    m_children->removeAllObjects();
    m_childLinkers->removeAllObjects();
}

QXModel* QXModelLevelSection::clone()
{
    return duplicate(false);
}

QXModelLevelSection* QXModelLevelSection::duplicate(bool excludeCharacters)
{
    QXModelController* controller = QXModelController::sharedInstance();
    QXModelLevelSection* copy = new QXModelLevelSection();
    // Placed one after the source in its class, so index 2 gives 3. The muted, solo and init flags
    // are not copied and stay false.
    controller->addModel(copy, controller->indexOfModelInClass(this) + 1);
    copy->m_startDistance->setValue(startDistance(), false);
    copy->m_endDistance->setValue(endDistance(), false);
    copy->m_width->setValue(width(), false);
    copy->m_playCooldown->setValue(playCooldown(), false);
    copy->m_parentScreenId = m_parentScreenId;

    // Objects joined, directly or through other joints, to a character.
    std::set<QXModelObject*> tiedToCharacter;
    if (excludeCharacters) {
        // Each joint is entered from both ends, so the search below can follow it either way.
        // Linkers with an open end tie nothing.
        std::map<QXModelObject*, std::vector<QXModelObject*>> joined;
        CCObject* object = nullptr;
        CCARRAY_FOREACH(m_childLinkers, object) {
            auto* linker = static_cast<QXModelLinker*>(object);
            if (linker->objectA() && linker->objectB()) {
                joined[linker->objectA()].push_back(linker->objectB());
                joined[linker->objectB()].push_back(linker->objectA());
            }
        }
        std::vector<QXModelObject*> pending;
        for (const auto& entry : joined) {
            if (entry.first->isClass(kCharacterClass))
                pending.push_back(entry.first);
        }
        // Characters start as visited, and insert reports only new objects, so each object is
        // expanded once and rings of joints come to an end. With character C joined to A and A to
        // B, C ties A, then A ties C and B, leaving A, B and C tied; an object D with no path to a
        // character is still copied.
        std::set<QXModelObject*> visited(pending.begin(), pending.end());
        while (!pending.empty()) {
            QXModelObject* at = pending.back();
            pending.pop_back();
            for (QXModelObject* next : joined[at]) {
                tiedToCharacter.insert(next);
                if (visited.insert(next).second)
                    pending.push_back(next);
            }
        }
    }

    // Maps each source child to its clone. It must be full before groups and joints are rebuilt,
    // because a group may stand ahead of its members in the list.
    std::map<QXModelObject*, QXModelObject*> copies;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_children, object) {
        auto* child = static_cast<QXModelObject*>(object);
        if (excludeCharacters && (child->isClass(kCharacterClass) || tiedToCharacter.count(child)))
            continue;
        auto* childCopy = dynamic_cast<QXModelObject*>(child->clone());
        // Without an entry in the map, the child's joints are dropped as well.
        if (!childCopy)
            continue;
        copy->m_children->addObject(childCopy);
        copies[child] = childCopy;
    }

    CCARRAY_FOREACH(m_children, object) {
        auto* child = static_cast<QXModelObject*>(object);
        auto copied = copies.find(child);
        if (copied == copies.end())
            continue;
        QXModelObject* groupCopy = copied->second;
        CCArray* members = child->groupMembers();
        if (!members || !groupCopy->groupMembers())
            continue;
        CCObject* member = nullptr;
        CCARRAY_FOREACH(members, member) {
            auto* source = static_cast<QXModelObject*>(member);
            auto found = copies.find(source);
            // A copied member is replaced by its clone. A character without a clone is entered
            // itself, so both groups refer to the same character; other members without a clone
            // are left out.
            if (found != copies.end())
                groupCopy->addGroupMember(found->second);
            else if (source->isClass(kCharacterClass))
                groupCopy->addGroupMember(source);
        }
    }

    CCARRAY_FOREACH(m_childLinkers, object) {
        auto* linker = static_cast<QXModelLinker*>(object);
        auto a = copies.find(linker->objectA());
        auto b = copies.find(linker->objectB());
        // A joint is copied only when both of its ends were.
        if (!linker->objectA() || !linker->objectB() || a == copies.end() || b == copies.end())
            continue;
        auto* linkerCopy = static_cast<QXModelLinker*>(linker->clone());
        // The linker's clone still points at the source objects, so both ends are moved to their
        // clones.
        linkerCopy->setObjectA(a->second);
        linkerCopy->setObjectB(b->second);
        copy->m_childLinkers->addObject(linkerCopy);
    }
    return copy;
}

std::vector<QXModelLevelSection*> QXModelLevelSection::sectionsOfScreen(int screenId)
{
    std::vector<QXModelLevelSection*> sections;
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef("QXModelLevelSection")) {
        auto* section = dynamic_cast<QXModelLevelSection*>(model);
        if (section && section->parentScreenId() == screenId && !section->isDisabled())
            sections.push_back(section);
    }
    return sections;
}

void QXModelLevelSection::initWithEntry(const CCPlistValue& entry)
{
    QXModel::initWithEntry(entry);
    if (!entry)
        return;
    m_muted = entry.valueForKey("muted").boolValue();
    m_solo = entry.valueForKey("solo").boolValue();
    m_initSection = entry.valueForKey("initSection").boolValue();
    m_parentScreenId = entry.valueForKey("parentScreenId").intValue();
}

CCDictionary* QXModelLevelSection::getDictionary()
{
    CCDictionary* dict = QXModel::getDictionary();
    setBool(dict, "muted", m_muted);
    setBool(dict, "solo", m_solo);
    setBool(dict, "initSection", m_initSection);
    dict->setObject(CCString::createWithFormat("%d", m_parentScreenId), "parentScreenId");
    return dict;
}

void QXModelLevelSection::initConnectionsWithDictionary(CCDictionary* entry)
{
    if (!entry)
        return;
    qxAppendModelsById<QXModelObject>(entry, "children", m_children, "QXModelLevelSection");
    qxAppendModelsById<QXModelLinker>(entry, "childLinkers", m_childLinkers, "QXModelLevelSection");
    // The index is the number of sections of the same screen registered before this one, disabled
    // ones included: with screen ids 5, 7, 5 ahead of a section of screen 5, it becomes 2. The
    // loop adds to m_indexInScreen, so it relies on starting from 0.
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef("QXModelLevelSection")) {
        if (model == this)
            break;
        auto* section = dynamic_cast<QXModelLevelSection*>(model);
        if (section && section->parentScreenId() == m_parentScreenId)
            ++m_indexInScreen;
    }
}

CCDictionary* QXModelLevelSection::getConnectionsDictionary()
{
    CCDictionary* dict = QXModel::getConnectionsDictionary();
    dict->setObject(qxModelIdList(m_children), "children");
    dict->setObject(qxModelIdList(m_childLinkers), "childLinkers");
    return dict;
}
