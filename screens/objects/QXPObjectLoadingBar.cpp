/*
 * Places a node from its model's curves and paints a progress bar around it. Each visit lets the
 * base class run draw, which re-evaluates the curves at the current time, and only then reads the
 * position for the two rectangles.
 */
#include "screens/objects/QXPObjectLoadingBar.h"

#include "model/QXModelController.h"
#include "model/catalog/QXModelObjectUi.h"
#include "render/CCDrawingPrimitives.h"
#include "screens/objects/QXPObjectPlacement.h"

USING_NS_CC;

QXPObjectLoadingBar::QXPObjectLoadingBar(QXModelObjectLoadingBar* model) : m_model(model)
{
    init();
    if (!model)
        return;
    qxpPlaceFromModel(this, model, 0.0f, 0, false);
    setUserData(model);
    setContentSize(model->defaultSize());
}

QXPObjectLoadingBar* QXPObjectLoadingBar::create(QXModelObjectLoadingBar* model)
{
    QXPObjectLoadingBar* bar = new QXPObjectLoadingBar(model);
    bar->autorelease();
    return bar;
}

void QXPObjectLoadingBar::update(float dt)
{
    if (!m_model)
        return;
    // A zero step, as draw passes, leaves the time alone but still applies the curves again.
    m_time += dt;
    qxpPlaceFromModel(this, m_model, m_time, m_track, false);
    const GLubyte opacity = qxpOpacityByte(m_model->opacity(m_time, m_track));
    CCArray* children = getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i)))
            rgba->setOpacity(opacity);
    }
}

void QXPObjectLoadingBar::draw()
{
    update(0.0f);
}

float QXPObjectLoadingBar::fillWidth()
{
    // Progress is a percentage, so 25 gives 400 * 25 / 100 = 100 units.
    return 2.0f * kHalfWidth * QXModelController::sharedInstance()->loadingProgress() / 100.0f;
}

void QXPObjectLoadingBar::visit()
{
    // The base visit has restored the parent's transform when it returns, so the rectangles take
    // the node's position but not its scale or rotation.
    CCNode::visit();
    const CCPoint at = getPosition();
    ccDrawColor4F(0.75f, 0.75f, 0.75f, 0.75f);
    ccDrawRect(ccp(at.x - kHalfWidth, at.y - kHalfHeight), ccp(at.x + kHalfWidth, at.y + kHalfHeight));
    ccDrawSolidRect(ccp(at.x - kHalfWidth, at.y - kHalfHeight), ccp(at.x - kHalfWidth + fillWidth(), at.y + kHalfHeight),
                    ccc4f(0.75f, 0.75f, 0.75f, 0.75f));
}
