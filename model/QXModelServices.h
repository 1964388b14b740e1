#pragma once
#include <functional>

// What the model layer asks of the host: the player store and the screen-flow navigator live
// above it, so the host fills these in at start-up. Until then each one answers as a fresh
// install without a checkpoint would (ads shown, no section, nothing unlocked or saved).
struct QXModelServices {
    // The player store's remove-ads flag.
    std::function<bool()> adsRemoved;
    // The navigator's checkpoint section id (0 without a checkpoint).
    std::function<int()> checkpointSectionId;
    // The id of the level section after that one in the same scene (0 without one).
    std::function<int(int sectionId)> nextSectionInScene;
    // The player store marks the character at this index (controller class order) unlocked.
    std::function<void(int characterIndex)> unlockCharacter;
    // The player store saves itself.
    std::function<void()> saveProgress;

    static QXModelServices& shared();

    bool callAdsRemoved() const { return adsRemoved ? adsRemoved() : false; }
    int callCheckpointSectionId() const { return checkpointSectionId ? checkpointSectionId() : 0; }
    int callNextSectionInScene(int id) const { return nextSectionInScene ? nextSectionInScene(id) : 0; }
    void callUnlockCharacter(int index) const { if (unlockCharacter) unlockCharacter(index); }
    void callSaveProgress() const { if (saveProgress) saveProgress(); }
};
