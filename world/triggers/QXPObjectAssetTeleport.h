#pragma once
#include "world/triggers/QXPObjectAssetSensor.h"

class QXModelObjectAssetTeleport;

// Hands a touching character over to the other teleports of its "Group ID" within its "Search
// Radius": the scene's teleport queue rebuilds the character at each of them between frames.
// A receiving teleport is not controllable (it sends nothing) until an object it had attached
// is removed. A teleport that keeps the input object sends it once per attachment.
//
// Ownership: the attached object is a plain pointer, not retained. It carries one removal
// listener of this teleport (which forgets it when it goes); the teleport takes that listener
// back on a new attachment, on its own removal and in its destructor.
class QXPObjectAssetTeleport : public QXPObjectAssetSensor {
public:
    static QXPObjectAssetTeleport* create(QXModelObjectAssetTeleport* model);
    ~QXPObjectAssetTeleport() override;

    void update(float dt) override;
    void setState(int state) override;
    void beginContact(QXPObject* other, b2Contact* contact, bool physical) override;
    void onAttachedRemoved(QXPObjectAsset* object, QXPObject* other);

    // The model's "Group ID" (0 without a model).
    float groupId() const;
    // The object whose transfer is due, or null.
    QXPObject* attachedObject() const { return m_attached; }
    // The object that carries this teleport's removal listener (stays after a kept transfer).
    QXPObjectAsset* listenedObject() const { return m_listened; }

private:
    explicit QXPObjectAssetTeleport(QXModelObjectAssetTeleport* model);
    void transfer();
    void letGo();

    QXModelObjectAssetTeleport* m_teleport = nullptr;
    QXPObjectAsset* m_attached = nullptr;
    QXPObjectAsset* m_listened = nullptr;
};
