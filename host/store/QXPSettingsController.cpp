/*
 * Keeps the player's progress in one shared object and moves it between memory and CCUserDefault.
 * Creation connects the model layer, schedules a one-second tick and fills in defaults from the
 * catalog; load then lays the stored values over them, and save refuses to write until a load has
 * finished. Scores, lock states and checkpoints live in their own tables and only pass through
 * here as texts. The tick hands out due powerup refills and starts the next timer.
 */
#include "host/store/QXPSettingsController.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <vector>

#include "base/CCClock.h"
#include "director/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/CCString.h"
#include "base/DebugLog.h"
#include "host/store/QXPCheckpointRecord.h"
#include "host/store/QXPLockStates.h"
#include "host/store/QXPProgressCatalog.h"
#include "host/store/QXPScoreRecord.h"
#include "model/QXModelGeneralSettings.h"
#include "model/QXModelServices.h"
#include "model/resources/QXModelSound.h"
#include "platform/CCUserDefault.h"

USING_NS_CC;

namespace {

// Returns the pointer by reference so that creation and purge can set it. Reading it does not
// create the store.
QXPSettingsController*& sharedStore()
{
    static QXPSettingsController* store = nullptr;
    return store;
}

QXPProgressCatalog*& catalogOverride()
{
    static QXPProgressCatalog* catalog = nullptr;
    return catalog;
}

QXPProgressCatalog* catalog()
{
    // Looked up on each call, so a changed override takes effect at once.
    return catalogOverride() ? catalogOverride() : modelProgressCatalog();
}

// The general settings read the selected character (for the game-over delay) from the store.
int selectedCharacterOfStore()
{
    // Reads the pointer directly: it is still null while the constructor runs, and sharedInstance
    // would then start building a second store.
    QXPSettingsController* store = sharedStore();
    return store ? store->selectedCharacter() : 0;
}

// The model layer reaches the store through these (unlockers, purchase buttons, sounds).
void connectModelToStore()
{
    QXModelGeneralSettings::setSelectedCharacterSource(&selectedCharacterOfStore);
    QXModelServices& services = QXModelServices::shared();
    // These functions look the store up when called instead of keeping a pointer, so they still
    // work after a purge, creating a new store if needed.
    services.adsRemoved = [] { return QXPSettingsController::sharedInstance()->isRemoveAds(); };
    services.unlockCharacter = [](int index) { QXPSettingsController::sharedInstance()->unlockCharacter(index); };
    services.saveProgress = [] { QXPSettingsController::sharedInstance()->save(); };
    QXModelSound::setMuteQueries([] { return QXPSettingsController::sharedInstance()->effectsMuted; },
                                 [] { return QXPSettingsController::sharedInstance()->musicMuted; });
}

int64_t now()
{
    // Timer starts are saved and compared after a restart, so they need wall-clock time, cut to
    // whole seconds.
    return static_cast<int64_t>(ccWallSeconds());
}

std::string indexedKey(const char* format, int index)
{
    char key[64];
    snprintf(key, sizeof key, format, index);
    return key;
}

// The ":"-separated decimal fields of a stored entry; missing fields read as 0 and each field
// reads up to its first non-digit.
std::vector<long long> fields(const std::string& text, size_t count)
{
    // With a count of 4, "12:5:600" gives 12, 5, 600 and 0, so callers can index every field they
    // asked for.
    std::vector<long long> out(count, 0);
    size_t start = 0;
    for (size_t i = 0; i < count && start <= text.size(); ++i) {
        size_t colon = text.find(':', start);
        // Without another colon the length becomes huge, and substr cuts it at the end of the
        // text.
        out[i] = textconv::parseInteger(text.substr(start, colon - start).c_str());
        if (colon == std::string::npos) {
            break;
        }
        start = colon + 1;
    }
    return out;
}

int toInt(long long v)
{
    // Clamps instead of wrapping, so an oversized stored number cannot turn negative.
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// As CCString::uintValue: negative values wrap like the C conversion, large ones saturate.
unsigned toUnsigned(long long v)
{
    // 5000000000 becomes 4294967295, and so does -1, by wrapping in the cast below.
    if (v > static_cast<long long>(UINT_MAX)) {
        return UINT_MAX;
    }
    return static_cast<unsigned>(v < INT_MIN ? INT_MIN : v);
}

// Visits the entries "<keyFormat % i>" for i below the count stored under countKey. Counts bound
// what is read; a count beyond the stored keys (a damaged store) stops at the first missing key
// instead of reading phantom entries for up to two billion indices.
template <typename Visit>
void forEachStoredEntry(CCUserDefault* store, const char* countKey, const char* keyFormat,
                        const char* countLog, Visit visit)
{
    int n = store->getIntegerForKey(countKey);
    if (countLog) {
        debugLog(countLog, n);
    }
    // A count of 0 or less visits nothing.
    for (int i = 0; i < n; ++i) {
        std::string key = indexedKey(keyFormat, i);
        if (!store->hasKey(key.c_str())) {
            break;
        }
        visit(i, key, store->getStringForKey(key.c_str()));
    }
}

// Decimal text of any integer, appended (a save formats a few hundred of them).
template <typename T>
void appendDecimal(std::string& out, T value)
{
    // The longest 64-bit decimal takes 20 characters, so 24 always suffice.
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// Writes one "<keyPrefix><i>" entry per text, then their count; older keys past it stay.
void writeStoredEntries(CCUserDefault* store, const char* countKey, const char* keyPrefix,
                        const std::vector<std::string>& texts)
{
    std::string key = keyPrefix;
    const size_t prefix = key.size();
    for (size_t i = 0; i < texts.size(); ++i) {
        // Cuts the previous index off the reused key; otherwise 1 after 0 would end in "01".
        key.resize(prefix);
        appendDecimal(key, static_cast<int>(i));
        store->setStringForKey(key.c_str(), texts[i]);
    }
    // The count is what makes leftover keys harmless: after five entries shrink to three, the last
    // two keys remain but forEachStoredEntry stops before them.
    store->setIntegerForKey(countKey, static_cast<int>(texts.size()));
}

// "a:b:..." of the fields, for the refill, inventory and character entries.
template <typename... T>
std::string fieldText(T... values)
{
    std::string text;
    ((appendDecimal(text, values), text += ':'), ...);
    // Drops the colon after the last field, so 7 and 3 give "7:3". At least one value must be
    // passed, as an empty text has nothing to drop.
    text.pop_back();
    return text;
}

std::string screenPlayedKey(const std::string& screenName)
{
    std::string key = "ScreenPlayed-" + screenName;
    // 13 is the length of "ScreenPlayed-", so only the screen's name is changed: "Level 1" gives
    // "ScreenPlayed-Level_1".
    for (size_t i = 13; i < key.size(); ++i) {
        if (key[i] == ' ') {
            key[i] = '_';
        }
    }
    return key;
}

}  // namespace

QXPSettingsController* QXPSettingsController::sharedInstance()
{
    QXPSettingsController*& store = sharedStore();
    if (!store) {
        // The new store holds only defaults; load has to follow before save will write anything.
        store = new QXPSettingsController();
    }
    return store;
}

// Does not save, so progress since the last save is lost unless the caller saves first. The
// catalog override stays set.
void QXPSettingsController::purgeSharedInstance()
{
    QXPSettingsController*& store = sharedStore();
    if (store) {
        // The scheduler holds a reference while the tick is scheduled.
        CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(store);
        store->release();
        store = nullptr;
    }
}

// The catalog is not owned and must live as long as it is set. Null returns to the model catalog.
void QXPSettingsController::setCatalog(QXPProgressCatalog* c)
{
    catalogOverride() = c;
}

QXPSettingsController::QXPSettingsController()
{
    connectModelToStore();
    // One tick per second, started unpaused. Timers count whole seconds, so a due refill is
    // noticed about a second late at most while the scheduler runs.
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(QXPSettingsController::update), this, 1.0f, false);
    reset();
}

// The scheduler retains its targets, so by the time this runs the tick is already gone
// (purgeSharedInstance unschedules it).
QXPSettingsController::~QXPSettingsController() = default;

// Returns characters, selection, timers and stock to their defaults in memory only. Scores, lock
// states, checkpoints, sound settings and the ads flag are not touched, and nothing is written
// until the next save.
void QXPSettingsController::reset()
{
    QXPProgressCatalog* models = catalog();
    m_characters[0] = true;
    int count = models->characterCount();
    for (int i = 0; i < count; ++i) {
        m_characters[i] = models->isCharacterFree(i);
    }
    // The first character is the one selected below, so it must be playable.
    m_characters[0] = true;
    m_selectedCharacter = 0;
    m_refillTimers.clear();
    // Cleared first because loadInventoryMap assigns only the refillable powerups and would leave
    // other counts standing.
    m_inventory.clear();
    loadInventoryMap();
}

// Sets each refillable powerup to its full stock, overwriting any count it had.
void QXPSettingsController::loadInventoryMap()
{
    debugLog("[QXPSettingsController] - loadInventoryMap");
    for (const QXPProgressCatalog::Refill& refill : catalog()->refillablePowerups()) {
        m_inventory[refill.powerupId] = refill.maxRefill;
        debugLog("[QXPSettingsController] - refill - %d", refill.maxRefill);
    }
}

void QXPSettingsController::load()
{
    // Must run before the stored inventory is read, so that stored counts win and a powerup absent
    // from the store starts full.
    loadInventoryMap();
    debugLog("[QXPSettingsController] - load");
    QXPProgressCatalog* models = catalog();
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    // The name selects the store file, so it has to be set before the first read.
    store->setStoreName(models->applicationName());

    std::string scores = store->getStringForKey("QXP_Scores");
    std::string version = store->getStringForKey("EW_Version");
    // Passing false drops score records missing from the text, while running values of the
    // remaining keys carry over.
    loadScoresForVersion(version, models->editorVersionText(), scores, false);
    loadLockStates(store->getStringForKey("QXP_LockStates"));
    loadCheckpoints(store->getStringForKey("QQX_Checkpoints"));

    forEachStoredEntry(store, "QXP_RefillPowerup_count", "QXP_RefillPowerup_%d", nullptr,
                       [this](int i, const std::string&, const std::string& text) {
        debugLog("REFILL value: %s", text.c_str());
        std::vector<long long> f = fields(text, 4);
        RefillTimer timer;
        timer.itemId = toUnsigned(f[0]);
        timer.maxCount = toInt(f[1]);
        timer.interval = toInt(f[2]);
        // A negative start becomes 0, which lies so far back that the timer is normally due at the
        // next tick.
        timer.start = f[3] < 0 ? 0 : f[3];
        // Of two entries for the same item, the later one wins.
        m_refillTimers[timer.itemId] = timer;
        debugLog("REFILL %d: %u:%d:%d:%llu", i, timer.itemId, timer.maxCount, timer.interval,
                 static_cast<unsigned long long>(timer.start));
    });
    forEachStoredEntry(store, "QXP_Inventory_count", "QXP_Inventory_%d", "invenotory count: %d",
                       [this](int, const std::string& key, const std::string& text) {
        debugLog("load invenotory: %s = %s", key.c_str(), text.c_str());
        std::vector<long long> f = fields(text, 2);
        m_inventory[toUnsigned(f[0])] = toInt(f[1]);
    });
    forEachStoredEntry(store, "QXP_Characters_count", "QXP_Character_%d", "characters count: %d",
                       [this](int, const std::string& key, const std::string& text) {
        debugLog("load character: %s = %s", key.c_str(), text.c_str());
        std::vector<long long> f = fields(text, 2);
        // Only the value 1 unlocks; a missing or unreadable field leaves the character locked.
        m_characters[static_cast<int>(toUnsigned(f[0]))] = f[1] == 1;
    });

    m_selectedCharacter = store->getIntegerForKey("QXP_selectedCharacter");
    m_removeAds = store->getBoolForKey("QXP_removeAds");
    m_fullscreen = store->getBoolForKey("QXP_fullscreen");
    effectsMuted = store->getBoolForKey("QXP_muteEffectsSound");
    musicMuted = store->getBoolForKey("QXP_muteBackgroundSound");
    // Set last, so save stays blocked until every value above has been read.
    m_loaded = true;
    debugLog("[QXPSettingsController] - load complete");
}

bool QXPSettingsController::save()
{
    // Without this check, a save before the first load would replace stored progress with the
    // defaults.
    if (!m_loaded) {
        debugLog("[QXPSettingsController] - save while not loaded  = reset - issue prevented");
        return false;
    }
    debugLog("[QXPSettingsController] - save");
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    // Stored together with the scores, because the next load chooses their layout by it.
    store->setStringForKey("EW_Version", catalog()->editorVersionText());
    store->setStringForKey("QXP_Scores", saveScores());
    store->setStringForKey("QXP_LockStates", lockStatesString());
    store->setStringForKey("QQX_Checkpoints", saveCheckpoints());

    std::vector<std::string> texts;
    for (const auto& entry : m_refillTimers) {
        const RefillTimer& t = entry.second;
        texts.push_back(fieldText(t.itemId, t.maxCount, t.interval, static_cast<unsigned long long>(t.start)));
    }
    writeStoredEntries(store, "QXP_RefillPowerup_count", "QXP_RefillPowerup_", texts);
    // The list is shared by the three groups; without clearing it, timer texts would be written
    // and counted as inventory.
    texts.clear();
    for (const auto& entry : m_inventory) {
        texts.push_back(fieldText(entry.first, entry.second));
    }
    writeStoredEntries(store, "QXP_Inventory_count", "QXP_Inventory_", texts);
    texts.clear();
    for (const auto& entry : m_characters) {
        // The index is written unsigned and cast back to int by load, so both sides must change
        // together.
        texts.push_back(fieldText(static_cast<unsigned>(entry.first), entry.second ? 1 : 0));
    }
    writeStoredEntries(store, "QXP_Characters_count", "QXP_Character_", texts);

    store->setIntegerForKey("QXP_selectedCharacter", m_selectedCharacter);
    store->setBoolForKey("QXP_removeAds", m_removeAds);
    store->setBoolForKey("QXP_fullscreen", m_fullscreen);
    store->setBoolForKey("QXP_muteEffectsSound", effectsMuted);
    store->setBoolForKey("QXP_muteBackgroundSound", musicMuted);
    if (!store->flush()) {
        // The store has logged why; the progress stays in memory for the next save.
        debugLog("[QXPSettingsController] - save failed");
        return false;
    }
    debugLog("[QXPSettingsController] - save complete");
    return true;
}

// A known entry wins over the catalog, so an unlock outlasts what the model says. An index outside
// the catalog gives false and leaves no entry behind.
bool QXPSettingsController::isCharacterUnlocked(int index)
{
    auto it = m_characters.find(index);
    if (it != m_characters.end()) {
        return it->second;
    }
    QXPProgressCatalog* models = catalog();
    if (index < 0 || index >= models->characterCount()) {
        return false;
    }
    bool unlocked = models->isCharacterFree(index);
    // Remembers the answer, which also puts it into the next save.
    m_characters[index] = unlocked;
    return unlocked;
}

void QXPSettingsController::unlockCharacter(int index)
{
    // Changes memory only; the caller has to save for the unlock to last.
    m_characters[index] = true;
}

void QXPSettingsController::startRefill(unsigned itemId, int minutes, int maxCount)
{
    // One timer per item: a running one is neither restarted nor given new values.
    if (m_refillTimers.count(itemId)) {
        return;
    }
    auto stock = m_inventory.find(itemId);
    // Uses find so that a mere check adds no inventory entry; a missing one counts as 0. A stock
    // of 3 with a maximum of 3 starts nothing.
    if ((stock == m_inventory.end() ? 0 : stock->second) >= maxCount) {
        return;
    }
    // Multiplied in 64 bits and then clamped: 40000000 minutes are 2400000000 seconds, which toInt
    // limits to 2147483647.
    long long seconds = static_cast<long long>(minutes) * 60;
    RefillTimer timer;
    timer.start = now();
    timer.interval = toInt(seconds);
    timer.itemId = itemId;
    timer.maxCount = maxCount;
    m_refillTimers[itemId] = timer;
}

// A timer started at 1000 with an interval of 300 shows 200 at time 1100. The result is 0 both for
// a due timer and for an item without one.
int QXPSettingsController::refillSecondsLeft(unsigned itemId)
{
    auto it = m_refillTimers.find(itemId);
    if (it == m_refillTimers.end()) {
        return 0;
    }
    // The countdown label shows this; a timer waiting for its tick shows 0, not -1.
    long long left = it->second.start + it->second.interval - now();
    return left < 0 ? 0 : toInt(left);
}

void QXPSettingsController::update(float)
{
    int64_t t = now();
    // Due timers are copied and handled after the loop, since erasing or inserting timers while
    // walking the map could invalidate its iterator.
    std::vector<RefillTimer> due;
    for (const auto& entry : m_refillTimers) {
        const RefillTimer& timer = entry.second;
        // One expired timer gives one unit however late the tick comes: a 10-minute timer seen
        // after 35 minutes adds 1, and the next one counts from now.
        if (t - timer.start >= timer.interval) {
            // Creates the entry at 0 if the item has no stock yet.
            int& stock = m_inventory[timer.itemId];
            // A purchase may have filled the stock meanwhile; refilling never passes the maximum.
            if (stock < timer.maxCount) {
                ++stock;
            }
            due.push_back(timer);
        }
    }
    for (const RefillTimer& timer : due) {
        // The old timer must go first, because startRefill returns early while the item still has
        // one.
        m_refillTimers.erase(timer.itemId);
        if (m_inventory[timer.itemId] < timer.maxCount) {
            // Converts seconds back to the minutes startRefill expects: 600 becomes 10.
            startRefill(timer.itemId, timer.interval / 60, timer.maxCount);
        }
    }
}

int QXPSettingsController::screenPlayedCount(const std::string& screenName)
{
    // Play counts live directly in the user defaults, so reset leaves them alone and they do not
    // wait for load or save.
    return CCUserDefault::sharedUserDefault()->getIntegerForKey(screenPlayedKey(screenName).c_str());
}

void QXPSettingsController::incrementScreenPlayed(const std::string& screenName)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    std::string key = screenPlayedKey(screenName);
    int count = store->getIntegerForKey(key.c_str());
    // Stops at the largest int, as adding 1 there would overflow.
    store->setIntegerForKey(key.c_str(), count < INT_MAX ? count + 1 : count);
    // Written out at once, so the count does not depend on a later save.
    store->flush();
}
