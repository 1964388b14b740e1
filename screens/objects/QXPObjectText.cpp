/*
 * Shows a model's text through a bitmap-font child and keeps it current. Every update advances the
 * time, starts the one-off fade when due, places the label from the curves and, for score and
 * loading labels, rebuilds the string. The curves are applied to the child label, not to this
 * node.
 */
#include "screens/objects/QXPObjectText.h"

#include <algorithm>
#include <sstream>

#include "actions/CCAction.h"
#include "host/store/QXPScoreRecord.h"
#include "label/CCLabelBMFont.h"
#include "model/QXModelController.h"
#include "model/catalog/QXModelObjectUi.h"
#include "screens/objects/QXPObjectPlacement.h"

USING_NS_CC;

QXPObjectText::QXPObjectText(QXModelObjectLabel* model) : m_model(model)
{
    setTypeFlags(kObjectKindText);
    // Without a built label the object stays childless, and update stops once label() returns
    // null.
    if (CCLabelBMFont* label = model->buildText()) {
        addChild(label, model->zDepth(), kLabelTag);
        // buildText hands over an owning reference; the node tree keeps the label.
        label->release();
    }
}

QXPObjectText* QXPObjectText::create(QXModelObjectLabel* model)
{
    if (!model)
        return nullptr;
    QXPObjectText* text = new QXPObjectText(model);
    text->init();
    text->autorelease();
    return text;
}

QXModelObject* QXPObjectText::model()
{
    return m_model;
}

CCLabelBMFont* QXPObjectText::label() const
{
    return dynamic_cast<CCLabelBMFont*>(getChildByTag(kLabelTag));
}

// Unrecognised choices fall through: another world name is used as the record key, another score
// type means coins and another amount means the current value.
std::string QXPObjectText::scoreText(const std::string& world, const std::string& scoreType,
                                     const std::string& amount)
{
    QXPScoreRecord* record = nullptr;
    if (world == "kCurrentWorld")
        record = currentSceneScoreRecord();
    else if (world == "kGlobal")
        record = scoreRecordForKey("");
    else
        record = scoreRecordForKey(world);
    std::ostringstream out;
    // Generic because the three scores need not share a number type; each is returned in its own
    // type and formatted by the stream.
    auto pick = [&amount](const auto& value) {
        if (amount == "kScoreBest")
            return value.best;
        if (amount == "kScoreTotal")
            return value.total;
        return value.current;
    };
    if (scoreType == "kScoreDistance")
        out << std::fixed << pick(record->distance);
    else if (scoreType == "kScorePoints")
        out << pick(record->points);
    else
        out << pick(record->coins);
    return out.str();
}

void QXPObjectText::update(float dt)
{
    if (!m_model)
        return;
    m_time += dt;
    const float autohide = m_model->autohide();
    // An autohide of zero or less never fades. With 3, the first visible update at 3 s or later
    // starts a two-second fade; time spent hidden counts too.
    if (autohide > 0.0f && isVisible() && !m_faded && m_time >= autohide) {
        CCArray* children = getChildren();
        for (unsigned int i = 0; i < children->count(); ++i)
            static_cast<CCNode*>(children->objectAtIndex(i))
                ->runAction(CCRepeat::create(CCFadeTo::create(kFadeSeconds, 0), 1));
        // Set when the fade starts, not when it ends, so later updates don't stack further fade
        // actions.
        m_faded = true;
    }
    CCLabelBMFont* text = label();
    if (!text)
        return;
    qxpPlaceFromModel(text, m_model, m_time, m_track, m_model->stickToEdge());
    // Once the fade runs, writing the curve's opacity each frame would undo the action's progress.
    if (!m_faded)
        text->setOpacity(qxpOpacityByte(m_model->opacity(m_time, m_track)));

    std::string shown;
    const std::string& action = m_model->action();
    if (action == "kScoreVector")
        shown = scoreText(m_model->world(), m_model->scoreType(), m_model->amount());
    else if (action == "kLoadingCounter")
        shown = std::to_string(QXModelController::sharedInstance()->loadingProgress());
    else
        return;
    // Relaying out a bitmap-font text is not free: only a changed value is set.
    if (shown != text->getString())
        text->setString(shown.c_str());
}
