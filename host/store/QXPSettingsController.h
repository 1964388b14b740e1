#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "base/CCObject.h"

class QXModel;
class QXPProgressCatalog;

// The player-progress store: scores, checkpoints, lock states, powerup stock and refill timers,
// unlocked characters, the selected character and the option flags, kept as keys of the
// engine's user defaults. Owners change it in memory and call `save` after each change that
// matters; a one-second tick of its own advances the refill timers, and those changes wait for
// the next save. A store that has not loaded since it was created writes nothing, so a fresh
// store's defaults never overwrite stored progress while the data is still loading.
class QXPSettingsController : public cocos2d::CCObject {
public:
    struct RefillTimer {
        int64_t start = 0;  // seconds since the epoch
        int interval = 0;   // seconds
        unsigned itemId = 0;
        int maxCount = 0;
    };

    // Created on first use; the constructor schedules the tick and runs `reset`.
    static QXPSettingsController* sharedInstance();
    // Unschedules and deletes the store; the next use creates a fresh one.
    static void purgeSharedInstance();
    // Where the models are read from (the model controller unless set). Not owned; null
    // restores the default. Meant for tests.
    static void setCatalog(QXPProgressCatalog* catalog);

    // True when the store file now holds the progress. A store that has not loaded writes
    // nothing and answers false; a failed write is logged and answers false, the values stay
    // in memory for the next save.
    virtual bool save();
    virtual void load();
    // Characters by their "kFree" method, selection 0, stock from the powerup buttons; the
    // record texts and the flags are left alone.
    void reset();

    bool isCharacterUnlocked(int index);
    void unlockCharacter(int index);
    int selectedCharacter() const { return m_selectedCharacter; }
    void setSelectedCharacter(int index) { m_selectedCharacter = index; }

    // 0 for a null model; a model without an entry gets one of 0.
    int inventoryCount(QXModel* powerupModel);
    void setInventoryCount(QXModel* powerupModel, int count);
    int inventoryCountForId(unsigned id) { return m_inventory[id]; }
    void setInventoryCountForId(unsigned id, int count) { m_inventory[id] = count; }
    // Every refillable powerup starts full.
    void loadInventoryMap();

    // Starts a timer unless one runs for the item or the stock already reaches maxCount.
    void startRefill(unsigned itemId, int minutes, int maxCount);
    // Seconds until the item's timer is due, 0 without a timer or when it is due.
    int refillSecondsLeft(unsigned itemId);
    const std::map<unsigned, RefillTimer>& refillTimers() const { return m_refillTimers; }

    bool isRemoveAds() const { return m_removeAds; }
    void setRemoveAds(bool value) { m_removeAds = value; }
    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool value) { m_fullscreen = value; }
    bool isSlowDevice() const { return m_slowDevice; }
    void setSlowDevice(bool value) { m_slowDevice = value; }
    bool isLoaded() const { return m_loaded; }

    // How often a screen was shown; counted and flushed at once, outside `save`.
    int screenPlayedCount(const std::string& screenName);
    void incrementScreenPlayed(const std::string& screenName);

    // The one-second tick: each due timer adds one unit (up to its maximum) and restarts while
    // the stock is below it.
    void update(float dt) override;

    // Read and written directly by the sound controller and the application delegate.
    bool effectsMuted = false;
    bool musicMuted = false;

protected:
    QXPSettingsController();
    ~QXPSettingsController() override;

private:
    std::map<unsigned, RefillTimer> m_refillTimers;
    std::map<unsigned, int> m_inventory;
    std::map<int, bool> m_characters;
    bool m_removeAds = false;
    bool m_slowDevice = false;
    bool m_fullscreen = false;
    int m_selectedCharacter = 0;
    bool m_loaded = false;
};
