/*
 * The constructors turn static attribute tables into live attribute slots, fill their enum choices
 * and hide what an object does not use. Loading then runs in two passes: initWithEntry restores
 * plain values, and initConnectionsWithDictionary turns stored ids into models through the shared
 * QXModelController, so the second pass needs the referenced models to be registered. Several
 * classes derive the visibility of some attributes from an enum or flag, and attributeChanged
 * keeps that in step with later edits. Groups retain their members, while instances hold a plain
 * pointer and forward queries to the object at the end of their reference chain.
 */
#include "model/catalog/QXModelObjectUi.h"

#include "label/CCLabelBMFont.h"
#include "model/QXDataAccess.h"
#include "model/resources/QXModelAnimation.h"
#include "model/QXModelController.h"
#include "model/resources/QXModelFont.h"
#include "model/QXModelIdList.h"
#include "model/flow/QXModelScreen.h"
#include "model/QXModelServices.h"
#include "model/flow/QXNode.h"
#include "model/attributes/QXPAttributeAnimation.h"
#include "model/attributes/QXPAttributeBoolean.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributePoint.h"
#include "model/attributes/QXPAttributeSound.h"
#include "model/attributes/QXPAttributeSprite.h"
#include "model/catalog/QXChoices.h"

USING_NS_CC;

// Passing true for saveable leaves the setting of each attribute as it was; it does not switch
// saving on. The pointers are used unchecked, so the constructors pass attributes that their base
// class has already created.
void qxHideInherited(std::initializer_list<QXPAttribute*> attributes, bool saveable)
{
    for (QXPAttribute* attribute : attributes) {
        attribute->hide();
        if (!saveable)
            attribute->setSaveable(false);
    }
}

namespace {

// The font offers of labels and character selectors: only an empty key takes the first font.
void offerFonts(QXPAttributeEnum* attribute)
{
    qxOfferModelIds(attribute, "QXModelFont");
}

}  // namespace

// --- label ---------------------------------------------------------------------------------------

const QXAttributeDecl QXModelObjectLabel::kAttributes[kSlotCount] = {
    {kAction, "Action", kQXAttrEnum, 0, nullptr, 0},
    {kWorld, "World", kQXAttrEnum, 0, nullptr, 0, qxdef::none(), kQXAttrHidden},
    {kScoreType, "Score Type", kQXAttrEnum, 0, nullptr, 0, qxdef::none(), kQXAttrHidden},
    {kAmount, "Amount", kQXAttrEnum, 0, nullptr, 0, qxdef::none(), kQXAttrHidden},
    {kAlignment, "Alignment", kQXAttrEnum, 0, nullptr, 0, qxdef::none(), kQXAttrHidden},
    {kText, "Text", kQXAttrString, 0, nullptr, 0, qxdef::text("")},
    {kFont, "Font", kQXAttrEnum, 0, nullptr, 0},
    {kTracking, "Tracking", kQXAttrFloat, 0, nullptr, 0, qxdef::number(0)},
    {kStickToEdge, "Stick To Edge", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(false)},
    {kAutohide, "Autohide", kQXAttrFloat, 0, nullptr, 0, qxdef::number(0)},
};
// "kLoadingCounter" is a further "Action" key that no list offers.
const QXEnumItems QXModelObjectLabel::kEnumItems[4] = {
    {kAction, {"kCustomVector", "kScoreVector", "kStartSceneName"}},
    {kScoreType, {"kScoreDistance", "kScorePoints", "kScoreCoins"}},
    {kAmount, {"kScoreBest", "kScoreCurrent", "kScoreTotal"}},
    {kAlignment, {"kCCTextAlignmentLeft", "kCCTextAlignmentCenter", "kCCTextAlignmentRight"}},
};

// The order matters: declare fills the slots, and the enum items and font offers are then added to
// attributes looked up in those slots.
QXModelObjectLabel::QXModelObjectLabel() : QXModelObject("QXModelObjectLabel", "Untitled")
{
    m_attrs.declare(this, kAttributes);
    qxDeclareEnumItems(m_attrs, kEnumItems);
    offerFonts(m_attrs.enumAttr(kFont));
}

int QXModelObjectLabel::textAlignment() const
{
    if (action() == "kCustomVector")
        return 1;
    const std::string& alignment = m_attrs.enumValue(kAlignment);
    if (alignment == "kCCTextAlignmentLeft")
        return 0;
    if (alignment == "kCCTextAlignmentRight")
        return 2;
    // Centre is also the answer for an empty or unknown alignment key, so callers get 0, 1 or 2
    // whatever the file held.
    return 1;
}

QXModelFont* QXModelObjectLabel::font() const
{
    const int id = qxEnumInt(m_attrs.enumAttr(kFont));
    // The id is tested while still signed. A negative one cast to unsigned would become a huge id
    // instead of meaning no font.
    if (id <= 0)
        return nullptr;
    return QXModelController::sharedInstance()->modelById<QXModelFont>(static_cast<unsigned int>(id),
                                                                        "QXModelObjectLabel");
}

// The anchor makes text grow away from its aligned edge when its string changes, with the position
// staying put. An unscaled right-aligned text 80 wide at x = 200 covers 120 to 200; left-aligned
// it covers 200 to 280, and centred 160 to 240.
CCPoint QXModelObjectLabel::anchorPoint() const
{
    switch (textAlignment()) {
    case 0: return CCPoint(0.0f, 0.5f);
    case 2: return CCPoint(1.0f, 0.5f);
    default: return CCPoint(0.5f, 0.5f);
    }
}

// A false result leaves the caller's string untouched. User text returns true even when it is
// empty, so an empty text is still a text to set; a score or loading counter returns false.
bool QXModelObjectLabel::initialText(std::string& text) const
{
    if (action() == "kCustomVector") {
        text = this->text();
        return true;
    }
    if (action() != "kStartSceneName")
        return false;
    const int id = QXModelServices::shared().callCheckpointSectionId();
    debugLog(" secene ID: %d", id);
    // An id of zero or less skips the lookup and ends as no section, the same result as an id that
    // the controller does not know.
    QXModel* section = id > 0 ? QXModelController::sharedInstance()->modelById(static_cast<unsigned int>(id)) : nullptr;
    if (!section)
        return false;
    debugLog(" secene NAME: %s", section->name().c_str());
    text = section->name();
    return true;
}

CCLabelBMFont* QXModelObjectLabel::buildText()
{
    QXModelFont* model = font();
    CCLabelBMFont* label = model ? model->createLabel() : nullptr;
    if (!label)
        return nullptr;
    label->setAnchorPoint(anchorPoint());
    label->setTracking(tracking());
    std::string text;
    // When initialText declines, the string stays as createLabel left it, and the code that drives
    // the score or counter sets it later.
    if (initialText(text))
        label->setString(text.c_str());
    return label;
}

// Asking for the size can also change it: without a font, a user-text action and some text, any
// size read from the file is replaced by 100 by 100. As getDictionary skips exactly that size, a
// stale measurement is then not written back. With all three present the stored size is returned
// as it is.
CCSize QXModelObjectLabel::defaultSize()
{
    if (!font() || action() != "kCustomVector" || text().empty())
        m_calculatedSize = CCSize(100.0f, 100.0f);
    return m_calculatedSize;
}

// Derives which attributes are shown from the action alone, so it can be run again at any time.
// User text shows Text and Tracking; every other action shows Alignment instead, and a score adds
// World, Score Type and Amount. For "kStartSceneName", for example, only Alignment is shown out of
// those six.
void QXModelObjectLabel::refreshText()
{
    const std::string& key = action();
    const bool custom = key == "kCustomVector";
    // Score is the fallback, not a tested key: an action outside the three named here, even an
    // empty one, shows the score attributes. A new action that is not a score must be excluded
    // here.
    const bool score = !custom && key != "kStartSceneName" && key != "kLoadingCounter";
    m_attrs[kText]->setVisible(custom);
    m_attrs[kTracking]->setVisible(custom);
    m_attrs[kAlignment]->setVisible(!custom);
    for (Slot slot : {kWorld, kScoreType, kAmount})
        m_attrs[slot]->setVisible(score);
    if (key == "kLoadingCounter")
        m_attrs[kAutohide]->hide();
}

void QXModelObjectLabel::initWithEntry(const CCPlistValue& entry)
{
    QXModelObject::initWithEntry(entry);
    // This has to follow the base call, because the visibility depends on the action that was just
    // loaded.
    refreshText();
    // A missing or empty entry keeps the current size, which is 100 by 100 on a new label.
    if (CCPlistValue size = entry.nonEmptyText("calculatedSize"))
        m_calculatedSize = size.sizeValue();
}

CCDictionary* QXModelObjectLabel::getDictionary()
{
    CCDictionary* entry = QXModelObject::getDictionary();
    // 100 by 100 stands for "not measured" and is left out, as a new label starts with it anyway.
    // Comparing floats exactly works here because that size is assigned from the same literals.
    // Other sizes are written with three decimals, so 120.5 by 32 becomes "{120.500,32.000}",
    // which initWithEntry reads back.
    if (action() == "kCustomVector" && !text().empty() &&
        !(m_calculatedSize.width == 100.0f && m_calculatedSize.height == 100.0f))
        entry->setObject(CCString::createWithFormat("{%.3f,%.3f}", m_calculatedSize.width, m_calculatedSize.height),
                         "calculatedSize");
    return entry;
}

void QXModelObjectLabel::initConnectionsWithDictionary(CCDictionary* entry)
{
    QXModelObject::initConnectionsWithDictionary(entry);
    // The constructor could offer only the fonts known at that moment, so the list is offered
    // again once connections are being restored. A font key that was loaded before this is kept,
    // since only an empty key takes the first font.
    offerFonts(m_attrs.enumAttr(kFont));
}

// Attributes are told apart by pointer, not by name, so the test matches only this object's own
// Action slot.
void QXModelObjectLabel::attributeChanged(QXPAttribute* attribute)
{
    QXModelObject::attributeChanged(attribute);
    if (attribute == m_attrs[kAction])
        refreshText();
}

void QXModelObjectLabel::refreshWorldItems()
{
    QXPAttributeEnum* world = m_attrs.enumAttr(kWorld);
    qxRefreshChoices(world, [world]() {
        qxOfferKeys(world, {"kGlobal", "kCurrentWorld"});
        for (QXNode* node : qxModelsOf<QXNode>("QXNodeScene")) {
            // The stored key is that of the linked screen, while the node's name is just the text
            // shown for it. A node without a screen has no key to store and gets no entry.
            if (node->linkedModel())
                world->addItem(node->name(), node->linkedModel()->key());
        }
    });
}

void QXModelObjectLabel::refreshAllLabelWorldItems()
{
    qxRefreshEach("QXModelObjectLabel", &QXModelObjectLabel::refreshWorldItems);
}

// --- character selector --------------------------------------------------------------------------

const QXAttributeDecl QXModelObjectCharacterSelector::kAttributes[kSlotCount] = {
    {kLabelsGroup, "Labels", kQXAttrGroup, 0, nullptr, 0},
    {kLabelVisibility, "Label Visibility", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(true)},
    {kLabelVerticalSpacing, "Label Vertical Spacing", kQXAttrFloat, 0, nullptr, 0, qxdef::number(100)},
    {kLabelName, "Label Name", kQXAttrEnum, 0, nullptr, 0},
    {kUnlockGroup, "Unlock", kQXAttrGroup, 0, nullptr, 0},
    {kUnlockButton, "Unlock Button", kQXAttrAnimation, 0, nullptr, 0},
    {kUnlockYes, "Unlock Yes", kQXAttrSound, 0, nullptr, 0},
    {kUnlockNo, "Unlock No", kQXAttrSound, 0, nullptr, 0},
    {kUnlockSuggestion, "Unlock Suggestion", kQXAttrAnimation, 0, nullptr, 0},
    {kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {kSpread, "Spread", kQXAttrFloat, 0, nullptr, 0, qxdef::number(100)},
};

QXModelObjectCharacterSelector::QXModelObjectCharacterSelector()
    : QXModelObject("QXModelObjectCharacterSelector", "Untitled")
{
    m_attrs.declare(this, kAttributes);
    offerFonts(m_attrs.enumAttr(kLabelName));
}

// Returns the number as stored, without looking up a model. Unlike font() of the label, it does
// not filter out zero or negative ids, so the caller has to.
int QXModelObjectCharacterSelector::labelFontId() const
{
    return qxEnumInt(m_attrs.enumAttr(kLabelName));
}

// The type given to as must agree with the kind declared for the slot in kAttributes, here
// kQXAttrAnimation. Changing the kind in the table means changing the accessor too; the same holds
// for the sound accessors below.
QXModelAnimation* QXModelObjectCharacterSelector::unlockButton() const
{
    return m_attrs.as<QXPAttributeAnimation>(kUnlockButton)->value();
}

QXModelAnimation* QXModelObjectCharacterSelector::unlockSuggestion() const
{
    return m_attrs.as<QXPAttributeAnimation>(kUnlockSuggestion)->value();
}

QXModelSound* QXModelObjectCharacterSelector::unlockYes() const
{
    return m_attrs.as<QXPAttributeSound>(kUnlockYes)->value();
}

QXModelSound* QXModelObjectCharacterSelector::unlockNo() const
{
    return m_attrs.as<QXPAttributeSound>(kUnlockNo)->value();
}

void QXModelObjectCharacterSelector::attributeChanged(QXPAttribute* attribute)
{
    QXModelObject::attributeChanged(attribute);
    if (attribute == m_attrs[kLabelVisibility])
        m_attrs[kLabelName]->setVisible(labelVisibility());
}

// --- event observer ------------------------------------------------------------------------------

const QXAttributeDecl QXModelObjectEventObserver::kAttributes[kSlotCount] = {
    {kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {kEventType, "Event Type", kQXAttrEnum, 0, nullptr, 0},
    {kLimitNumber, "Limit Number", kQXAttrFloat, 0, nullptr, 0, qxdef::number(1000), kQXAttrHidden},
    {kPlaysBeforeRedirect, "Plays Before Redirect", kQXAttrFloat, 0, nullptr, 0, qxdef::number(1), kQXAttrHidden},
    {kFunctionGroup, "Function", kQXAttrGroup, 0, nullptr, 0},
    {kFunction, "Function", kQXAttrEnum, 0, nullptr, 0},
    {kPauseCurrentWorld, "Pause Current World", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(true)},
};
// The keys are compared as plain text in attributeChanged and initWithEntry, so renaming one here
// needs the same change there.
const QXEnumItems QXModelObjectEventObserver::kEnumItems[2] = {
    {kEventType, {"kGameOver", "kScoreSessionDistance", "kScoreSessionPoints", "kScoreSessionCoins",
                  "kScoreTotalDistance", "kScoreTotalPoints", "kScoreTotalCoins", "kScoreBestDistance",
                  "kScoreBestPoints", "kScoreBestCoins", "kLastScene", "kSecondPlay"}},
    {kFunction, {"kNoAction", "kStartCheckpointEvent"}},
};

QXModelObjectEventObserver::QXModelObjectEventObserver()
    : QXModelObject("QXModelObjectEventObserver", "Event Observer")
{
    // This runs before declare because it concerns only attributes of the base class. An observer
    // has no use for rotation, scale or opacity, but its position stays editable.
    qxHideInherited({rotationAttribute(), scaleAttribute(), opacityAttribute()}, false);
    m_attrs.declare(this, kAttributes);
    qxDeclareEnumItems(m_attrs, kEnumItems);
}

void QXModelObjectEventObserver::initWithEntry(const CCPlistValue& entry)
{
    QXModelObject::initWithEntry(entry);
    // Plays Before Redirect is declared hidden, so a loaded "kSecondPlay" has to reveal it here.
    m_attrs[kPlaysBeforeRedirect]->setVisible(eventType() == "kSecondPlay");
}

void QXModelObjectEventObserver::attributeChanged(QXPAttribute* attribute)
{
    QXModelObject::attributeChanged(attribute);
    if (attribute != m_attrs[kEventType])
        return;
    const std::string& type = eventType();
    // The limit is shown for every type except the three listed, so a newly added event type gets
    // it by default. "kScoreTotalCoins" shows Limit Number alone, "kSecondPlay" shows Plays Before
    // Redirect alone, and "kGameOver" shows neither.
    m_attrs[kLimitNumber]->setVisible(type != "kGameOver" && type != "kLastScene" && type != "kSecondPlay");
    m_attrs[kPlaysBeforeRedirect]->setVisible(type == "kSecondPlay");
}

// --- group ---------------------------------------------------------------------------------------

const QXAttributeDecl QXModelObjectGroup::kAttributes[kSlotCount] = {
    {kAutoDepthSorting, "Auto Depth Sorting", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(false)},
    {kSortDirection, "Sort Direction", kQXAttrEnum, 0, nullptr, 0},
    {kSortOrder, "Sort Order", kQXAttrEnum, 0, nullptr, 0},
    {kIsGroupExpanded, "Is Group Expanded", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(true), kQXAttrHidden},
};
const QXEnumItems QXModelObjectGroup::kEnumItems[2] = {
    {kSortDirection, {"gAxisX", "gAxisY"}},
    {kSortOrder, {"gSortAsc", "gSortDesc"}},
};

// The array comes from new, so the group owns one reference to it and must not autorelease it; the
// destructor gives that reference back. The inherited attributes are hidden but remain saveable,
// unlike those of the event observer.
QXModelObjectGroup::QXModelObjectGroup() : QXModelObject("QXModelObjectGroup", "Untitled"), m_children(new CCArray())
{
    qxHideInherited({positionAttribute(), rotationAttribute(), scaleAttribute(), opacityAttribute()}, true);
    m_attrs.declare(this, kAttributes);
    qxDeclareEnumItems(m_attrs, kEnumItems);
}

QXModelObjectGroup::~QXModelObjectGroup()
{
    m_children->release();
}

// The array retains each member and keeps the order of the calls. Duplicates are not checked for,
// so adding the same model twice lists it twice.
void QXModelObjectGroup::addGroupMember(QXModelObject* member)
{
    // A group holding itself would keep itself alive.
    if (!member || member == this)
        return;
    m_children->addObject(member);
    if (member->classNameRef() == "QXModelObjectAssetCharacter")
        m_containsCharacter = true;
}

// Two groups that contain each other would keep each other alive through their retained members,
// and neither destructor would run. Emptying the array breaks such a ring; the array itself stays
// usable until the destructor.
void QXModelObjectGroup::dropModelLinks()
{
    QXModelObject::dropModelLinks();
    m_children->removeAllObjects();
}

CCDictionary* QXModelObjectGroup::getConnectionsDictionary()
{
    // The object base's entry without "components": a group has none.
    CCDictionary* entry = QXModel::getConnectionsDictionary();
    entry->setObject(qxModelIdList(m_children), "objects");
    return entry;
}

// The base version is not called, in line with getConnectionsDictionary, which writes no
// components for a group. Without an "objects" list the members stay as they are.
void QXModelObjectGroup::initConnectionsWithDictionary(CCDictionary* entry)
{
    CCArray* ids = qxArrayForKey(entry, "objects");
    if (!ids)
        return;
    for (unsigned int i = 0; i < ids->count(); ++i) {
        const int id = qxStringAt(ids, i)->intValue();
        // The negative test comes first so that the cast is only made on a valid number. In group
        // 7 a list of 3, -1, 7, 9 leads to lookups of 3 and 9 only.
        if (id < 0 || static_cast<unsigned int>(id) == this->id())
            continue;
        // A lookup that finds no fitting object yields null, which addGroupMember ignores, so one
        // bad id does not stop the rest of the list.
        addGroupMember(QXModelController::sharedInstance()->modelById<QXModelObject>(static_cast<unsigned int>(id),
                                                                                      "QXModelObjectGroup"));
    }
}

// --- instance ------------------------------------------------------------------------------------

QXModelObjectInstance::QXModelObjectInstance() : QXModelObject("QXModelObjectInstance", "Untitled") {}

// Pointer and id change together here, with 0 as the id for no reference. The model is not
// retained, so it has to outlive this instance or be cleared from it.
void QXModelObjectInstance::setReference(QXModelObject* model)
{
    if (model == this)
        model = nullptr;
    m_reference = model;
    m_referenceId = model ? static_cast<int>(model->id()) : 0;
}

// Walks from instance to instance until it meets a real object. If instance 1 refers to instance 2
// and that to object 5, step 0 looks at 2 and moves on, and step 1 returns 5.
QXModelObject* QXModelObjectInstance::resolvedReference() const
{
    QXModelObject* model = m_reference;
    // The steps 0 to 15 look at up to 16 models, so an object behind 15 further instances is still
    // found and one behind 16 is not. Two instances that refer to each other use up the steps and
    // end with null.
    for (int step = 0; step < kMaxReferenceSteps && model; ++step) {
        QXModelObjectInstance* next = dynamic_cast<QXModelObjectInstance*>(model);
        if (!next)
            return model;
        model = next->m_reference;
    }
    return nullptr;
}

// The resolved model is never an instance itself, so the forwarded call cannot come back into this
// override. With nothing resolved, the answers here and in the two methods below are false, zero
// and null.
bool QXModelObjectInstance::isSpawner()
{
    QXModelObject* model = resolvedReference();
    return model ? model->isSpawner() : false;
}

float QXModelObjectInstance::spawnRate()
{
    QXModelObject* model = resolvedReference();
    return model ? model->spawnRate() : 0.0f;
}

QXModelSpriteContainer* QXModelObjectInstance::displaySprite()
{
    QXModelObject* model = resolvedReference();
    return model ? model->displaySprite() : nullptr;
}

CCDictionary* QXModelObjectInstance::getConnectionsDictionary()
{
    CCDictionary* entry = QXModelObject::getConnectionsDictionary();
    // The id is taken from the model itself and not from m_referenceId, so an id that was read but
    // never resolved is not written.
    if (m_reference)
        entry->setObject(CCString::createWithFormat("%d", static_cast<int>(m_reference->id())), "reference");
    return entry;
}

void QXModelObjectInstance::initConnectionsWithDictionary(CCDictionary* entry)
{
    QXModelObject::initConnectionsWithDictionary(entry);
    // A missing or empty value returns before anything is changed, which keeps an earlier
    // reference.
    const CCString* reference = qxNonEmptyValue(entry, "reference");
    if (!reference)
        return;
    const int id = reference->intValue();
    // The id is kept as read even if it is refused or not found below, whereas the pointer is
    // cleared first. A set m_referenceId is therefore no proof of a model; test the pointer for
    // that.
    m_referenceId = id;
    m_reference = nullptr;
    if (id < 0 || static_cast<unsigned int>(id) == this->id()) {
        debugLog("[QXModelObjectInstance] - reference %d refused", id);
        return;
    }
    m_reference = QXModelController::sharedInstance()->modelById<QXModelObject>(static_cast<unsigned int>(id),
                                                                                 "QXModelObjectInstance");
}

void QXModelObjectInstance::copyFrom(QXModel* other)
{
    QXModelObject::copyFrom(other);
    QXModelObjectInstance* source = dynamic_cast<QXModelObjectInstance*>(other);
    if (!source)
        return;
    // The model is looked up by the source's id instead of copying its pointer, so a source whose
    // own link was not resolved at load time can still pass it on.
    QXModelObject* model = source->m_referenceId > 0
                               ? QXModelController::sharedInstance()->modelById<QXModelObject>(
                                     static_cast<unsigned int>(source->m_referenceId), "QXModelObjectInstance")
                               : nullptr;
    // If the source refers to the very model being copied into, the copy would name itself, so it
    // ends up with no reference. The id is then -1, where setReference uses 0; treat any value of
    // zero or less as none.
    if (model == this)
        model = nullptr;
    m_reference = model;
    m_referenceId = model ? static_cast<int>(model->id()) : -1;
}

// --- manipulator and accelerometer ---------------------------------------------------------------

const QXAttributeDecl QXModelObjectManipulator::kAttributes[kSlotCount] = {
    {kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {kSensitivity, "Sensitivity", kQXAttrFloat, 0, nullptr, 0, qxdef::number(1)},
    {kControlStyle, "Control Style", kQXAttrEnum, 0, nullptr, 0},
};
const QXEnumItems QXModelObjectManipulator::kEnumItems[1] = {
    {kControlStyle, {"kControlStyleAbsolute", "kControlStyleRelative"}},
};

// Delegates to the protected constructor, which exists so that a derived class can register under
// its own class name and still get the manipulator's attributes.
QXModelObjectManipulator::QXModelObjectManipulator()
    : QXModelObjectManipulator("QXModelObjectManipulator", "Untitled")
{
}

QXModelObjectManipulator::QXModelObjectManipulator(const std::string& className, const std::string& name)
    : QXModelObject(className, name)
{
    m_attrs.declare(this, kAttributes);
    qxDeclareEnumItems(m_attrs, kEnumItems);
}

const QXAttributeDecl QXModelObjectAccelerometer::kAttributes[kSlotCount] = {
    {kControlType, "Control Type", kQXAttrEnum, 0, nullptr, 0},
    {kActiveAxes, "Active Axes", kQXAttrEnum, 0, nullptr, 0},
};
const QXEnumItems QXModelObjectAccelerometer::kEnumItems[2] = {
    {kControlType, {"kControlTypeMove", "kControlTypeRotate"}},
    {kActiveAxes, {"kActiveAxeX", "kActiveAxeY", "kActiveAxeBoth"}},
};

QXModelObjectAccelerometer::QXModelObjectAccelerometer()
    : QXModelObjectManipulator("QXModelObjectAccelerometer", "Untitled")
{
    qxHideInherited({rotationAttribute(), scaleAttribute()}, false);
    // Opacity is hidden apart from the other two because it stays saveable.
    opacityAttribute()->hide();
    // These slots are separate from those the manipulator constructor has already filled. Both
    // enums start at 0, so a slot is only meaningful together with the table of its own class.
    m_attrs.declare(this, kAttributes);
    qxDeclareEnumItems(m_attrs, kEnumItems);
}

void QXModelObjectAccelerometer::refreshControls()
{
    // Any type other than rotate, even an empty one, counts as moving and shows both attributes.
    const bool rotate = controlType() == "kControlTypeRotate";
    // Control Style lives in the manipulator's private slots, so it is reached through
    // manipulatorAttribute; m_attrs here would be indexed with a slot of the wrong enum.
    manipulatorAttribute(kControlStyle)->setVisible(!rotate);
    m_attrs[kActiveAxes]->setVisible(!rotate);
}

void QXModelObjectAccelerometer::initWithEntry(const CCPlistValue& entry)
{
    QXModelObjectManipulator::initWithEntry(entry);
    // Runs after the base has loaded the values, since it reads the control type; earlier it would
    // act on the default.
    refreshControls();
}

void QXModelObjectAccelerometer::attributeChanged(QXPAttribute* attribute)
{
    QXModelObjectManipulator::attributeChanged(attribute);
    if (attribute == m_attrs[kControlType])
        refreshControls();
}

// --- background ----------------------------------------------------------------------------------

const QXAttributeDecl QXModelObjectBackground::kAttributes[kSlotCount] = {
    {kImage, "Image", kQXAttrSprite, 0, nullptr, 0},
    {kSpeed, "Speed", kQXAttrFloat, 0, nullptr, 0, qxdef::number(1)},
    {kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {kTilingOffset, "Tiling Offset", kQXAttrFloat, 0, nullptr, 0, qxdef::number(0)},
    {kFixedRotation, "Fixed Rotation", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(false)},
};

QXModelObjectBackground::QXModelObjectBackground() : QXModelObject("QXModelObjectBackground", "Untitled")
{
    m_attrs.declare(this, kAttributes);
}

// An instance that refers to a background forwards its displaySprite here, so it shows the same
// Image.
QXModelSpriteContainer* QXModelObjectBackground::displaySprite()
{
    return m_attrs.as<QXPAttributeSprite>(kImage)->value();
}
