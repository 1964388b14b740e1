#pragma once
// A placed light: a textured, coloured disc of "Radius" metres that, when it casts shadows,
// is cut by the fixtures of shadow-casting objects around it. Each update rebuilds the fan by
// ray casting; the draw is one triangle fan with the light map.
#include "world/fx/QXLightFan.h"
#include "world/QXPObjectAsset.h"

class QXModelObjectAssetLight;
namespace cocos2d {
class CCGLProgram;
class CCTexture2D;
}

class QXPObjectAssetLight : public QXPObjectAsset {
public:
    // Autoreleased; null without a model.
    static QXPObjectAssetLight* create(QXModelObjectAssetLight* model);

    // Remembers the world (not owned); the light has no body.
    void initPhysics(QXPhysicsWorld* world, bool bodyOptional) override;
    // State 5 forgets the model: the light neither updates nor draws any more.
    void setState(int state) override;
    // A square of 2 x "Radius" x 20 around the position in game-field space; zero without model.
    cocos2d::CCRect boundingRect() override;
    void update(float dt) override;
    void draw() override;

    const QXLightFan& fan() const { return m_fan; }
    QXModelObjectAssetLight* lightModel() const { return m_light; }
    // Whether the runtime object of a fixture casts shadows.
    static bool ownerCastsShadow(void* owner);

private:
    explicit QXPObjectAssetLight(QXModelObjectAssetLight* model);

    QXModelObjectAssetLight* m_light = nullptr;
    // Owned by the engine's shader cache and texture cache.
    cocos2d::CCGLProgram* m_program = nullptr;
    int m_colorLocation = -1;
    cocos2d::CCTexture2D* m_lightMap = nullptr;
    QXLightFan m_fan;
};
