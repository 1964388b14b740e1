#pragma once
#include <map>
#include <string>
#include "model/attributes/QXAttributeTable.h"
#include "model/flow/QXModelObject.h"
#include "model/catalog/QXCatalogTables.h"

class QXModelSound;
class QXModelSpriteContainer;
class QXNode;
class QXNodeScene;
class QXNodeUI;
class QXPAttributeEnum;
class QXPAttributeSprite;

// A placed picture; the base of every button.
class QXModelObjectImage : public QXModelObject {
public:
    enum Slot { kImage, kAutohide, kStickToEdge, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];

    QXModelObjectImage();

    // The "Image" sprite container, or none.
    QXModelSpriteContainer* displaySprite() override;
    float autohide() const { return m_attrs.floatValue(kAutohide); }
    bool stickToEdge() const { return m_attrs.boolValue(kStickToEdge); }
    void setStickToEdge(bool stick);
    QXPAttributeSprite* imageAttribute() const;

    // Sets the "Image" container's time to the model's current time.
    void update(float dt) override;
    // The model's "Name" changing tells the "Image" container that its own "Name" changed.
    void attributeChanged(QXPAttribute* attribute) override;
    // A registered model of this very class (the registry's creator), then copyFrom.
    QXModel* clone() override { return QXModel::clone(); }

protected:
    QXModelObjectImage(const std::string& className, const std::string& name);

private:
    QXAttributeSlots<kSlotCount> m_attrs;
};

// The plain navigation button, and the base of every button kind: an image with a pressed
// look, a function key ("Action"), sounds, a keyboard binding and a "Back To" destination
// resolved through a map that the screen-flow graph rebuilds when loading ends.
class QXModelObjectButton : public QXModelObjectImage {
public:
    enum Slot { kImageSelected, kActionGroup, kAction, kBackTo, kBackToWorld, kSoundGroup, kClickSound,
                kReleaseSound, kPropertiesGroup, kBlockTouch, kKeyboardKey, kTouchEmulation, kSlotCount };
    static const QXAttributeDecl kAttributes[kSlotCount];
    static const QXEnumItems kEnumItems[1];

    // Screen key -> world (a scene node, or none); equal keys keep insertion order.
    using Destinations = std::multimap<std::string, QXNodeScene*>;

    QXModelObjectButton();

    // The key of the enum declared as "Action", whatever name a kind gives it.
    const std::string& function() const;
    // The "Back To" key when the destination map holds it, else empty text.
    std::string backToScreen() const;
    // The world or screen key a "kBackToButton" press leads to.
    std::string backToDestination() const;
    QXModelSound* clickSound() const;
    QXModelSound* releaseSound() const;
    QXModelSpriteContainer* imageSelected() const;
    bool blockTouch() const { return m_attrs.boolValue(kBlockTouch); }
    int keyboardKey() const { return m_attrs.keyValue(kKeyboardKey); }
    // "Touch Emulation" plus its curve for the state at the time reaches 0.5.
    bool isTouchEmulatedAt(float time, int state) const;
    // Whether the screen-flow graph gives the button a link of its own.
    virtual bool isFlowButton() const;

    // Rebuilds the destination map from the UI node that shows the button's screen.
    void rebuildBackToChoices(QXNodeUI* node);
    // Shows "Back To World" (with one choice per world) when the "Back To" screen is reached
    // from several worlds; hides it otherwise.
    void updateBackToWorldChoices();
    const Destinations& backToDestinations() const { return m_destinations; }

    QXPAttributeEnum* actionAttribute() const;
    QXPAttributeEnum* backToAttribute() const;
    QXPAttributeEnum* backToWorldAttribute() const;
    QXPAttribute* attribute(Slot slot) const { return m_attrs[slot]; }

    void copyFrom(QXModel* other) override;
    void attributeChanged(QXPAttribute* attribute) override;

protected:
    QXModelObjectButton(const std::string& className, const std::string& name);
    // Moves the attributes of `slots` from `first` to `last`, in order, to just after `anchor`.
    template <size_t N>
    void placeAfter(QXPAttribute* anchor, const QXAttributeSlots<N>& slots, int first, int last)
    {
        int index = static_cast<int>(indexOfAttribute(anchor));
        for (int slot = first; slot <= last; ++slot)
            moveAttribute(slots[slot], ++index);
    }

private:
    struct Walk;

    QXAttributeSlots<kSlotCount> m_attrs;
    Destinations m_destinations;
};
