#pragma once
// A parallax background of a gameplay scene: copies of the model's image side by side along
// the model's own direction, enough to cross the screen with room to spare, scrolled against
// the camera at the layer's speed and wrapped so that the strip never ends.
#include "runtime/QXPObject.h"

class CCParallaxScrollNode;
class QXModelObjectBackground;

class QXPObjectBackgroundLayer : public QXPObject {
public:
    // Never more tiles than this, however small the tile step.
    static constexpr int kMaxTiles = 1024;

    // Autoreleased; an empty layer (no tiles) for a model without a usable image; null
    // without a model.
    static QXPObjectBackgroundLayer* create(QXModelObjectBackground* model);
    ~QXPObjectBackgroundLayer() override;

    // Scrolls by the layer's own speed: every tile moves by -dt x "Speed" along the layer.
    void update(float dt) override;
    // Scrolls against the camera's frame delta d (x + y of the delta).
    void scrollBy(float d, float dt);
    // Back to the start position; the tiles stay where scrolling brought them.
    void reset() override;

    QXModelObject* model() override;
    CCParallaxScrollNode* parallaxNode() const { return m_parallax; }
    const cocos2d::CCPoint& startPosition() const { return m_startPosition; }
    // The distance from the model's position to the design screen's edge, backwards (dir < 0)
    // or forwards along the model's rotation; 0 when the line misses every edge.
    float extentAlongAngle(int dir) const;

private:
    explicit QXPObjectBackgroundLayer(QXModelObjectBackground* model);
    void build();

    QXModelObjectBackground* m_background = nullptr;
    // Retained.
    CCParallaxScrollNode* m_parallax = nullptr;
    cocos2d::CCPoint m_startPosition;
};
