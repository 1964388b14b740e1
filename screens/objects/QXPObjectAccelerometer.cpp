/*
 * Receives tilt samples from the engine and routes them by the current model: either as a move
 * direction to the input controller or as a lean to the controllable characters. The instance
 * makes itself the accelerometer's delegate when constructed. Without a model, samples are
 * dropped.
 */
#include "screens/objects/QXPObjectAccelerometer.h"

#include <algorithm>
#include <cmath>

#include "director/CCDirector.h"
#include "model/QXModelGeneralSettings.h"
#include "model/catalog/QXModelObjectUi.h"
#include "runtime/QXPControllableCharacter.h"
#include "runtime/QXPInputController.h"

USING_NS_CC;

namespace {
// Returns the pointer by reference so that sharedInstance can fill it and the destructor can reset
// it.
QXPObjectAccelerometer*& instance()
{
    static QXPObjectAccelerometer* shared = nullptr;
    return shared;
}
}  // namespace

QXPObjectAccelerometer::QXPObjectAccelerometer()
{
    init();
    if (CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer())
        accelerometer->setDelegate(this);
}

QXPObjectAccelerometer::~QXPObjectAccelerometer()
{
    CCDirector* director = CCDirector::existingDirector();
    CCAccelerometer* accelerometer = director ? director->getAccelerometer() : nullptr;
    // Withdraws only if it is still the delegate, so a delegate set later by someone else stays
    // connected.
    if (accelerometer && accelerometer->getDelegate() == this)
        accelerometer->setDelegate(nullptr);
    if (instance() == this)
        instance() = nullptr;
}

QXPObjectAccelerometer* QXPObjectAccelerometer::sharedInstance()
{
    if (!instance())
        instance() = new QXPObjectAccelerometer();
    return instance();
}

QXPObjectAccelerometer* QXPObjectAccelerometer::existingInstance()
{
    return instance();
}

void QXPObjectAccelerometer::destroyShared()
{
    // Drops the creating reference. The destructor clears the shared pointer, so a later
    // sharedInstance call builds a new control.
    if (QXPObjectAccelerometer* shared = instance())
        shared->release();
}

void QXPObjectAccelerometer::setModel(QXModelObjectManipulator* model)
{
    // The base class gets the cast result, not the argument, so both hold the same model or both
    // hold null.
    m_accelerometer = dynamic_cast<QXModelObjectAccelerometer*>(model);
    QXPObjectManipulator::setModel(m_accelerometer);
}

float QXPObjectAccelerometer::sensitivity()
{
    return m_accelerometer ? m_accelerometer->sensitivity() : 0.0f;
}

void QXPObjectAccelerometer::didAccelerate(CCAcceleration* acceleration)
{
    if (!m_accelerometer || !acceleration)
        return;
    float x = static_cast<float>(acceleration->x);
    float y = static_cast<float>(acceleration->y);
    QXPInputController* input = QXPInputController::sharedInputController();
    if (m_accelerometer->controlType() == "kControlTypeMove") {
        // Any other value keeps both axes. With "kActiveAxeX" and a sensitivity of 2, the sample
        // (0.3, 0.5) becomes the direction (0.6, 0).
        const std::string& axes = m_accelerometer->activeAxes();
        if (axes == "kActiveAxeX")
            y = 0.0f;
        else if (axes == "kActiveAxeY")
            x = 0.0f;
        const float s = sensitivity();
        input->applyMoveDirection(CCPoint(s * x, s * y));
        return;
    }
    // Leaning works only with orientation 0; when there are no settings the check is passed as
    // well.
    QXModelGeneralSettings* settings = QXModelGeneralSettings::sharedInstance();
    if (settings && settings->orientation() != 0)
        return;
    // A copy: a character's call may change the controller's list.
    const std::vector<QXPControllableCharacter*> characters = input->getCharacters();
    // Strength grows with the tilt to either side and is full from 0.5 on: an x of -0.3 gives 0.6,
    // and 0.8 is capped at 1.
    const float factor = std::clamp(std::fabs(x) * 2.0f, 0.0f, 1.0f);
    for (QXPControllableCharacter* character : characters) {
        character->setRotationInputFactor(factor);
        // The sign picks the side. An x of exactly 0 takes the left branch, but with a factor of
        // 0.
        if (x > 0.0f) {
            character->startRotateRight();
            character->stopRotateLeft();
        } else {
            character->startRotateLeft();
            character->stopRotateRight();
        }
    }
}
