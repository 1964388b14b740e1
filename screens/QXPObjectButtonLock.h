#pragma once
#include <string>
#include "screens/QXPObjectButton.h"

class QXModelObjectLockButton;

// A screen-flow button that stays closed until bought (coins or the store) or unlocked, and
// that picks the level section its scene starts at. Its state is the lock-map flag under the
// model's "Name": the button keeps only the name and looks the flag up whenever it reads or
// writes it, and it listens for map resets (store loads, progress reset) to show the new state
// at once.
class QXPObjectButtonLock : public QXPObjectButton {
public:
    static QXPObjectButtonLock* create(QXModelObjectLockButton* model);
    ~QXPObjectButtonLock() override;

    void setModel(QXModelObjectButton* model) override;
    // Re-reads the flag and rebuilds the images.
    void refreshLockState();
    void update(float dt) override;
    void activate() override;
    void purchaseDidComplete(const std::string& productId);

    bool isLocked() const { return m_locked; }
    QXModelObjectLockButton* lockModel() const { return m_lockModel; }

private:
    QXPObjectButtonLock() = default;
    void updateLockImages();
    // The model's flag (true locked); entered locked when absent. Null without a model.
    bool* lockEntry() const;

    QXModelObjectLockButton* m_lockModel = nullptr;
    bool m_locked = true;
};
