#pragma once
#include <string>
#include <vector>

// What the player store reads from the game's models. The store asks through this interface so
// that it can be driven without a loaded game; the default reads the model controller.
class QXPProgressCatalog {
public:
    struct Refill {
        unsigned powerupId;  // a model that exists
        int maxRefill;       // above 0
    };

    virtual ~QXPProgressCatalog() = default;
    // The general settings' "Application Name", which names the game's store file.
    virtual std::string applicationName() = 0;
    // The general settings' editor version text, "" without general settings.
    virtual std::string editorVersionText() = 0;
    // Number of "QXModelAssetCharacter" models; indices follow the controller's order.
    virtual int characterCount() = 0;
    // Whether the character at that index has the "Purchase Method" "kFree".
    virtual bool isCharacterFree(int index) = 0;
    // Every "QXModelObjectButtonPowerup" that lies on a screen, whose "Max Refill" is above 0
    // and whose function key is the id of an existing model, in class order.
    virtual std::vector<Refill> refillablePowerups() = 0;
};

// The catalog over the model controller and the general settings.
QXPProgressCatalog* modelProgressCatalog();
