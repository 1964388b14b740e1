#pragma once
#include "model/attributes/QXPAttribute.h"

// The emitter models (class "QXModelObjectAssetParticlesEmitter") of a particles object. The
// emitters are registered and retained by the list; `unlink` removes them from the registry
// and drops them, and a copy of the attribute gets copies.
class QXPAttributeParticlesEmitters : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrParticlesEmitters;
    static constexpr const char* kEmitterClass = "QXModelObjectAssetParticlesEmitter";

    QXPAttributeParticlesEmitters(QXModel* owner, int parameter);
    ~QXPAttributeParticlesEmitters() override;

    cocos2d::CCArray* emitters() const { return m_emitters; }
    // Appends a model of the emitter class; others are refused.
    void addEmitter(QXModel* emitter);

    void initConnectionsWithDictionary(cocos2d::CCDictionary* value) override;
    cocos2d::CCDictionary* getConnectionsDictionary() override;
    void copyFrom(QXPAttribute* other) override;
    void unlink() override;

private:
    cocos2d::CCArray* m_emitters;
};
