#pragma once
// A ribbon fixed to its node that waves with gradient noise, drawn in the node's own space as
// one textured triangle strip.
#include "world/QXPObjectAsset.h"
#include "world/fx/QXRibbon.h"

class QXModelObjectAssetFlag;
namespace cocos2d {
class CCGLProgram;
class CCTexture2D;
}

class QXPObjectAssetFlag : public QXPObjectAsset {
public:
    // Autoreleased; null without a model.
    static QXPObjectAssetFlag* create(QXModelObjectAssetFlag* model);
    ~QXPObjectAssetFlag() override;

    // 100 x 100 around the position in game-field space.
    cocos2d::CCRect boundingRect() override;
    void update(float dt) override;
    void draw() override;

    float phase() const { return m_phase; }
    void setPhase(float phase) { m_phase = phase; }

private:
    explicit QXPObjectAssetFlag(QXModelObjectAssetFlag* model);

    // Retained.
    cocos2d::CCTexture2D* m_texture = nullptr;
    // Owned by the engine's shader cache.
    cocos2d::CCGLProgram* m_program = nullptr;
    int m_colorLocation = -1;
    QXModelObjectAssetFlag* m_flag = nullptr;
    float m_phase = 0.0f;
    cocos2d::CCPoint m_vertices[kQXFlagStripVertices];
    cocos2d::CCPoint m_texCoords[kQXFlagStripVertices];
};
