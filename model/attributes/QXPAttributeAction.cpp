/*
 * Keeps the two ends of a link between an input side and an output side in step. linkTo and
 * unlinkAll work from either end and call across to the other one, with the lists themselves
 * serving as the stop condition for that mutual recursion. Changes end in linksChanged, which asks
 * for a refresh of the UI nodes when the controller's mirror setting is on. Links are saved from
 * the input side alone, so loading them requires the link side to be set and the target model to
 * be registered beforehand.
 */
#include "model/attributes/QXPAttributeAction.h"
#include <algorithm>
#include "model/QXDataAccess.h"
#include "model/QXModel.h"
#include "model/QXModelController.h"

USING_NS_CC;

// The other ends hold plain pointers to this object, so they must forget it before its memory
// goes.
QXPAttributeAction::~QXPAttributeAction()
{
    unlinkAll();
}

void QXPAttributeAction::linksChanged()
{
    if (QXModelController::refreshMirror())
        qxRunModelRefresh(QXModelRefresh::UINodes);
}

QXPAttributeAction* QXPAttributeAction::linkedOutput() const
{
    return isInputSide() && !m_links.empty() ? m_links.front() : nullptr;
}

bool QXPAttributeAction::isLinkedTo(const QXPAttributeAction* other) const
{
    return std::find(m_links.begin(), m_links.end(), other) != m_links.end();
}

void QXPAttributeAction::linkTo(QXPAttributeAction* other)
{
    if (!other || other == this || !m_linkable || !other->m_linkable)
        return;
    // The input side records the output first and then calls it. The output adds this input and
    // calls back, and that call returns at once because linkedOutput already equals the output.
    // The refresh runs on the output's side, so it is not repeated here.
    if (isInputSide()) {
        if (linkedOutput() == other || !other->isOutputSide())
            return;
        // An input side holds one link at most, so the former output has to drop this input before
        // the new one is stored.
        unlinkAll();
        m_links.push_back(other);
        other->linkTo(this);
        return;
    }
    if (!isOutputSide() || !other->isInputSide() || isLinkedTo(other))
        return;
    // Recording the input before the call makes the input's return call stop at isLinkedTo;
    // otherwise the two would call each other without end.
    m_links.push_back(other);
    other->linkTo(this);
    linksChanged();
}

void QXPAttributeAction::clearLinkOf(QXPAttributeAction* input)
{
    input->m_links.clear();
}

void QXPAttributeAction::unlinkAll()
{
    if (isInputSide()) {
        QXPAttributeAction* output = linkedOutput();
        // The own list is emptied before the output is told, so removeLink finds no link back to
        // it and just erases its entry and refreshes.
        m_links.clear();
        if (output)
            output->removeLink(this);
        return;
    }
    if (m_links.empty())
        return;
    // Moving the list aside leaves this end empty before the inputs are cleared. They are cleared
    // directly instead of through removeLink, so dissolving five links causes one refresh, not
    // five.
    std::vector<QXPAttributeAction*> inputs;
    inputs.swap(m_links);
    for (QXPAttributeAction* input : inputs)
        clearLinkOf(input);
    linksChanged();
}

void QXPAttributeAction::removeLink(QXPAttributeAction* input)
{
    if (!isOutputSide())
        return;
    auto it = std::find(m_links.begin(), m_links.end(), input);
    if (it == m_links.end())
        return;
    m_links.erase(it);
    if (input->linkedOutput() == this)
        clearLinkOf(input);
    linksChanged();
}

void QXPAttributeAction::initConnectionsWithDictionary(CCDictionary* value)
{
    if (!isInputSide() || !value)
        return;
    const int modelId = value->valueForKey("connectedModelId")->intValue();
    if (modelId < 1)
        return;
    QXModel* model = QXModelController::sharedInstance()->modelById(static_cast<unsigned int>(modelId));
    if (!model)
        return;
    QXPAttributeAction* target = nullptr;
    // A stored name takes precedence, and the index is read only without one. A name that matches
    // no action attribute leaves this end unlinked, with no fallback to the index.
    const CCString* name = qxNonEmptyValue(value, "attributeName");
    if (name) {
        for (int i = 0; i < model->attributeCount() && !target; ++i) {
            auto* action = dynamic_cast<QXPAttributeAction*>(model->attributeAt(i));
            if (action && action->nameRef() == name->getCString())
                target = action;
        }
    } else {
        const int index = value->valueForKey("connectedAttrIndex")->intValue();
        if (index < 1)
            return;
        target = dynamic_cast<QXPAttributeAction*>(model->attributeAt(index));
    }
    if (target)
        linkTo(target);
}

// An output side has no linkedOutput and so returns the plain base dictionary; the link is written
// once, by its input end. The target is stored by name, which keeps it valid when the order of
// attributes changes.
CCDictionary* QXPAttributeAction::getConnectionsDictionary()
{
    CCDictionary* dict = QXPAttribute::getConnectionsDictionary();
    QXPAttributeAction* output = linkedOutput();
    if (!dict || !output || !output->owner())
        return dict;
    dict->setObject(CCString::createWithFormat("%d", static_cast<int>(output->owner()->id())), "connectedModelId");
    dict->setObject(CCString::create(output->name()), "attributeName");
    dict->setObject(CCString::create("true"), "isAction");
    return dict;
}

// A copied input side joins the same output as its source, since an output accepts many inputs. A
// copied output side gets no links, because its inputs can't have two outputs.
void QXPAttributeAction::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    auto* action = dynamic_cast<QXPAttributeAction*>(other);
    if (action && isInputSide() && action->isInputSide() && action->linkedOutput())
        linkTo(action->linkedOutput());
}
