#pragma once
// A ribbon left behind a moving object: a history of its positions in game-field space that
// drifts along the node's x axis and waves, drawn as one textured triangle strip.
#include "world/QXPObjectAsset.h"
#include "world/fx/QXRibbon.h"

class QXModelObjectAssetTrail;
namespace cocos2d {
class CCGLProgram;
class CCTexture2D;
}

class QXPObjectAssetTrail : public QXPObjectAsset {
public:
    // Autoreleased; null without a model.
    static QXPObjectAssetTrail* create(QXModelObjectAssetTrail* model);

    // No body: every history point starts at the trail's position in game-field space.
    void initPhysics(QXPhysicsWorld* world, bool bodyOptional) override;
    // 100 x 100 around the position in game-field space.
    cocos2d::CCRect boundingRect() override;
    void update(float dt) override;
    void draw() override;

    const QXTrailHistory& history() const { return m_history; }
    float phase() const { return m_phase; }
    void setPhase(float phase) { m_phase = phase; }

private:
    explicit QXPObjectAssetTrail(QXModelObjectAssetTrail* model);
    // The node's position in world space minus the game-field node's position.
    cocos2d::CCPoint headPosition();

    // Owned by the engine's caches.
    cocos2d::CCGLProgram* m_program = nullptr;
    int m_colorLocation = -1;
    QXModelObjectAssetTrail* m_trail = nullptr;
    QXTrailHistory m_history;
    float m_time = 0.0f;
    float m_phase = 0.0f;
    cocos2d::CCTexture2D* m_texture = nullptr;
    cocos2d::CCPoint m_vertices[QXTrailHistory::kMaxStripVertices];
    cocos2d::CCPoint m_texCoords[QXTrailHistory::kMaxStripVertices];
};
