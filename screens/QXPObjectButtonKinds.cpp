/*
 * These buttons do their own work instead of calling a menu target. The two link buttons cast the
 * model to their own kind in setModel and act in activate, where a model of another kind (a null
 * cast) or an empty field only logs. The switch acts in selected, and QXPSwitchStates overrides
 * its m_on whenever it holds an entry.
 */
#include "screens/QXPObjectButtonKinds.h"

#include "base/DebugLog.h"
#include "host/platform/QXPlatformServices.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "runtime/QXPInputController.h"
#include "screens/QXPSwitchStates.h"

USING_NS_CC;

void QXPObjectButtonUrl::setModel(QXModelObjectButton* model)
{
    QXPObjectButton::setModel(model);
    m_urlModel = dynamic_cast<QXModelObjectButtonUrl*>(model);
}

void QXPObjectButtonUrl::activate()
{
    if (m_urlModel && !m_urlModel->url().empty())
        QXPlatformServices::sharedInstance()->openUrl(m_urlModel->url());
    else
        debugLog("Button URL is empty");
}

void QXPObjectButtonFacebook::setModel(QXModelObjectButton* model)
{
    QXPObjectButton::setModel(model);
    m_facebookModel = dynamic_cast<QXModelObjectButtonFacebook*>(model);
}

void QXPObjectButtonFacebook::activate()
{
    if (m_facebookModel && !m_facebookModel->facebookId().empty() && !m_facebookModel->url().empty())
        QXPlatformServices::sharedInstance()->openSocialPage(m_facebookModel->facebookId(), m_facebookModel->url());
    else
        debugLog("Facebook button URL and ID is empty");
}

void QXPObjectButtonSwitch::setModel(QXModelObjectButton* model)
{
    QXPObjectButton::setModel(model);
    // With nothing stored for this model m_on keeps its value, which is on for a new button.
    if (QXPSwitchStates::has(model))
        m_on = QXPSwitchStates::isOn(model);
}

void QXPObjectButtonSwitch::storeSwitchState(QXModel* model, bool on)
{
    QXPSwitchStates::set(model, on);
}

void QXPObjectButtonSwitch::selected()
{
    CCMenuItemSprite::selected();
    if (!m_model)
        return;
    // Read again before the flip, since storeSwitchState can change the entry from outside: with
    // m_on true but off stored, this press turns the switch on.
    if (QXPSwitchStates::has(m_model))
        m_on = QXPSwitchStates::isOn(m_model);
    // Keys press buttons without the menu's enabled test: a disabled switch stays as it is.
    if (!isEnabled())
        return;
    playSound(m_model->clickSound());
    m_on = !m_on;
    // A subscriber may drop the screen during the notification; the reference keeps m_model and
    // m_on readable for the store that follows.
    retain();
    QXPInputController::sharedInputController()->notifyAction(this, m_on ? kActionButtonPressed : kActionButtonReleased, 0);
    storeSwitchState(m_model, m_on);
    release();
}

void QXPObjectButtonSwitch::unselected()
{
    CCMenuItemSprite::unselected();
    if (m_model && isEnabled())
        playSound(m_model->releaseSound());
}
