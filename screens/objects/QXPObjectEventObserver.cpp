/*
 * Checks one condition per update, chosen by the model's event type, and calls fire when it holds.
 * The state it reads lives elsewhere: the screen flow gives the current screen and checkpoint, the
 * score record the values, the settings store the play counts. m_armed limits the play-count and
 * last-section checks to one evaluation per observer; game over and score limits are tested on
 * each update. Navigation may destroy the observer, so nothing touches its members after fire
 * returns.
 */
#include "screens/objects/QXPObjectEventObserver.h"

#include <cstring>
#include <string>

#include "base/DebugLog.h"
#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "model/QXModelController.h"
#include "model/catalog/QXModelObjectUi.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelScreen.h"
#include "screens/QXPGameplayScene.h"
#include "screens/QXPScreenFlow.h"
#include "screens/QXPScreenUi.h"

USING_NS_CC;

namespace {

enum class Measure { kDistance, kPoints, kCoins };
enum class Amount { kCurrent, kTotal, kBest };

// The score events: which value reaches the limit, whether the link keeps the score, and the
// line logged on firing.
struct ScoreEvent {
    const char* key;
    Measure measure;
    Amount amount;
    bool keepScore;
    const char* logLine;
};

// update looks a row up by its key and stops at the first match, so keys must be unique. A further
// event needs a new row and no code, as long as its measure and amount are among those above.
const ScoreEvent kScoreEvents[] = {
    {"kScoreSessionDistance", Measure::kDistance, Amount::kCurrent, true,
     "[QXPObjectEventObserver] an event observer got session distance limit"},
    {"kScoreSessionPoints", Measure::kPoints, Amount::kCurrent, true,
     "[QXPObjectEventObserver] an event observer got session points limit"},
    {"kScoreSessionCoins", Measure::kCoins, Amount::kCurrent, true,
     "[QXPObjectEventObserver] an event observer got session coins limit"},
    {"kScoreTotalDistance", Measure::kDistance, Amount::kTotal, true,
     "[QXPObjectEventObserver] an event observer got total distance limit"},
    {"kScoreTotalPoints", Measure::kPoints, Amount::kTotal, false,
     "[QXPObjectEventObserver] an event observer got total points limit"},
    {"kScoreTotalCoins", Measure::kCoins, Amount::kTotal, true,
     "[QXPObjectEventObserver] an event observer got total coins limit"},
    {"kScoreBestDistance", Measure::kDistance, Amount::kBest, true,
     "[QXPObjectEventObserver] an event observer got best distance limit"},
    {"kScoreBestPoints", Measure::kPoints, Amount::kBest, true,
     "[QXPObjectEventObserver] an event observer got best points limit"},
    {"kScoreBestCoins", Measure::kCoins, Amount::kBest, true,
     "[QXPObjectEventObserver] an event observer got best coins limit"},
};

// A template because the values need not share one number type; as floats they can all be compared
// with the model's limit. An Amount without its own case reads the current value, just as a
// Measure without one reads coins in scoreValue.
template <class T>
float pick(const QXPScoreValue<T>& value, Amount amount)
{
    switch (amount) {
    case Amount::kTotal:
        return static_cast<float>(value.total);
    case Amount::kBest:
        return static_cast<float>(value.best);
    default:
        return static_cast<float>(value.current);
    }
}

float scoreValue(const QXPScoreRecord& record, const ScoreEvent& event)
{
    switch (event.measure) {
    case Measure::kDistance:
        return pick(record.distance, event.amount);
    case Measure::kPoints:
        return pick(record.points, event.amount);
    default:
        return pick(record.coins, event.amount);
    }
}

}  // namespace

// A null model is accepted; update then does nothing until setModel supplies one.
QXPObjectEventObserver* QXPObjectEventObserver::create(QXModelObjectEventObserver* model)
{
    QXPObjectEventObserver* observer = new QXPObjectEventObserver();
    observer->init();
    observer->setModel(model);
    observer->autorelease();
    return observer;
}

// m_model must be set, which update has checked. If the current screen is not a QXPScreenUi, the
// line is logged but no link is followed.
void QXPObjectEventObserver::fire(bool keepScore, const char* logLine)
{
    if (logLine)
        debugLog("%s", logLine);
    auto* ui = dynamic_cast<QXPScreenUi*>(QXPScreenFlow::sharedScreenFlow()->currentUiScreen());
    if (!ui)
        return;
    // Any function other than the checkpoint one restarts. The pause mode is inverted: 0 when the
    // model asks to pause the current world, 1 when it does not.
    const bool restart = m_model->function() != "kStartCheckpointEvent";
    const int pauseMode = m_model->pauseCurrentWorld() ? 0 : 1;
    // Copied: the navigation may destroy this observer and its screen.
    const std::string link = m_model->name();
    ui->navigateTo(link, 0, restart, pauseMode, keepScore);
}

// Looks for the checkpoint's section, then for a later one with the same parent screen. With
// sections 10 and 11 under screen 1 and 20 under screen 2, checkpoint 10 gives false because 11
// follows, and 11 gives true. The answer depends on the controller's order of sections; an unknown
// checkpoint gives false.
bool QXPObjectEventObserver::checkpointIsLastSection() const
{
    const int checkpoint = QXPScreenFlow::sharedScreenFlow()->checkpointSectionId();
    if (checkpoint <= 0)
        return false;
    const std::vector<QXModel*>& sections =
        QXModelController::sharedInstance()->modelsOfClassRef("QXModelLevelSection");
    bool found = false;
    int parent = 0;
    for (QXModel* model : sections) {
        auto* section = dynamic_cast<QXModelLevelSection*>(model);
        if (!section)
            continue;
        if (!found) {
            if (static_cast<int>(section->id()) == checkpoint) {
                found = true;
                parent = section->parentScreenId();
            }
        } else if (section->parentScreenId() == parent) {
            return false;
        }
    }
    return found;
}

void QXPObjectEventObserver::update(float)
{
    if (!m_model)
        return;
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    QXPScreen* current = flow->currentUiScreen();
    if (!current)
        return;
    const std::string& event = m_model->eventType();
    if (event == "kGameOver") {
        QXPGameplayScene* scene = flow->currentScreenScene();
        if (scene && scene->isGameOver())
            fire(false, "[QXPObjectEventObserver] Got Game OVER in observer");
        return;
    }
    if (event == "kSecondPlay") {
        if (!m_armed)
            return;
        // Disarmed before anything else, so one showing of the screen is counted once and not on
        // each frame.
        m_armed = false;
        QXModelScreen* screen = current->model();
        const std::string key = screen ? screen->key() : std::string();
        QXPSettingsController* store = QXPSettingsController::sharedInstance();
        // With a limit of 2, the first two showings raise the count to 1 and 2, and the third
        // redirects. Redirecting leaves the count alone, so later showings redirect as well.
        if (store->screenPlayedCount(key) >= static_cast<int>(m_model->playsBeforeRedirect()))
            fire(true, nullptr);
        else
            store->incrementScreenPlayed(key);
        return;
    }
    if (event == "kLastScene") {
        if (!m_armed)
            return;
        m_armed = false;
        if (checkpointIsLastSection())
            fire(true, "[QXPObjectEventObserver] Got \"Last Scene\" event in observer");
        return;
    }
    for (const ScoreEvent& row : kScoreEvents) {
        if (event != row.key)
            continue;
        // Reaching the limit exactly is enough: a limit of 500 fires at 500. An event type found
        // in no row does nothing.
        if (scoreValue(*currentSceneScoreRecord(), row) >= m_model->limitNumber())
            fire(row.keepScore, row.logLine);
        return;
    }
}
