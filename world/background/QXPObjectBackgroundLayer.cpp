/*
 * Builds a strip of image tiles long enough to cross the design screen along the model's rotation,
 * and scrolls it. The constructor makes the parallax node and calls `build`, which measures the
 * distance to the screen edges, creates tiles until that length is covered and hands them over.
 * Afterwards `update` and `scrollBy` move just the tiles inside the parallax node, while the layer
 * itself stays at its start position. When no usable tile can be made, the parallax node is never
 * attached and both calls do nothing.
 */
#include "world/background/QXPObjectBackgroundLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/QXModelGeneralSettings.h"
#include "model/QXNumeric.h"
#include "model/catalog/QXModelObjectUi.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "world/background/CCParallaxScrollNode.h"

using namespace cocos2d;

namespace {
const float kDegreesToRadians = 0.017453292f;

GLubyte tileOpacity(float opacity)
{
    // Out-of-range opacities clamp rather than wrap around.
    return static_cast<GLubyte>(std::min(255, std::max(0, qxTruncToInt(static_cast<double>(opacity) * 255.0))));
}

CCSize designSize()
{
    if (QXModelGeneralSettings* settings = QXModelGeneralSettings::sharedInstance()) {
        return settings->designSize();
    }
    return CCDirector::sharedDirector()->getWinSize();
}
} // namespace

QXPObjectBackgroundLayer* QXPObjectBackgroundLayer::create(QXModelObjectBackground* model)
{
    if (!model) {
        return nullptr;
    }
    QXPObjectBackgroundLayer* layer = new QXPObjectBackgroundLayer(model);
    layer->autorelease();
    return layer;
}

QXPObjectBackgroundLayer::QXPObjectBackgroundLayer(QXModelObjectBackground* model) : m_background(model)
{
    setTypeFlags(kObjectKindBackground);
    m_parallax = CCParallaxScrollNode::createParallaxScrollNode();
    // `build` may leave the node without a parent, so this reference is what keeps `m_parallax`
    // valid.
    CC_SAFE_RETAIN(m_parallax);
    if (m_parallax) {
        m_parallax->setAnchorPoint(CCPoint(0.5f, 0.5f));
    }
    build();
}

QXPObjectBackgroundLayer::~QXPObjectBackgroundLayer()
{
    CC_SAFE_RELEASE(m_parallax);
}

QXModelObject* QXPObjectBackgroundLayer::model()
{
    return m_background;
}

// Sends a segment from the model's position to a far x on the asked side, turns it by the model's
// rotation and measures to the screen edge it crosses. At (100, 200) without rotation on a screen
// 800 wide, this gives 100 backwards and 700 forwards. The edges are tried in the order left, top,
// right, bottom, and the first one crossed is taken.
float QXPObjectBackgroundLayer::extentAlongAngle(int dir) const
{
    const CCPoint a = m_background->position(0.0f, 0);
    const float r = m_background->rotation(0.0f, 0);
    CCPoint b(dir < 0 ? -1000.0f : 2136.0f, a.y);
    // Node rotation is in degrees clockwise and `rotateByAngle` takes radians anticlockwise, hence
    // the minus sign.
    b = b.rotateByAngle(a, r * -kDegreesToRadians);
    const CCSize size = designSize();
    const CCPoint corners[5] = {CCPoint(0, 0), CCPoint(0, size.height), CCPoint(size.width, size.height),
                                CCPoint(size.width, 0), CCPoint(0, 0)};
    for (int i = 0; i < 4; ++i) {
        if (ccpSegmentIntersect(a, b, corners[i], corners[i + 1])) {
            return ccpDistance(a, ccpIntersectPoint(a, b, corners[i], corners[i + 1]));
        }
    }
    return 0.0f;
}

void QXPObjectBackgroundLayer::build()
{
    QXModelSpriteContainer* container = m_background->displaySprite();
    if (!container || !m_parallax) {
        return;
    }
    const float back = extentAlongAngle(-1);
    const float forward = extentAlongAngle(1);
    const CCPoint p = m_background->position(0.0f, 0);
    const CCPoint s = m_background->scale(0.0f, 0);
    const CCSize f = container->currentFrameSize();
    const float r = m_background->rotation(0.0f, 0);
    const float tilingOffset = m_background->tilingOffset();

    // One scaled image width behind the screen edge, turned about the model's position so that the
    // shift runs along the strip. With x = 100, back = 100 and an image 200 wide, the strip starts
    // at -200.
    m_startPosition = CCPoint(p.x - (f.width * s.x + back), p.y).rotateByAngle(p, r * -kDegreesToRadians);
    setPosition(m_startPosition);
    setRotation(r);

    // Three image widths more than the visible length. With an image 200 wide and distances of 100
    // and 700 this is 1400; a step of 200 then gives 8 tiles, as the loop goes on while 1400 >=
    // covered.
    const float cover = f.width * s.x * 3.0f + (forward + back);
    CCArray* tiles = CCArray::create();
    // `createAnimation` hands over one reference per tile; the strip keeps its own.
    std::vector<CCSprite*> created;
    bool usable = true;
    if (cover >= 0.0f) {
        const GLubyte opacity = tileOpacity(m_background->opacity(0.0f, 0));
        float covered = 0.0f;
        do {
            CCSprite* tile = container->createAnimation(1.0f, true);
            if (!tile) {
                usable = false;
                break;
            }
            created.push_back(tile);
            // One tile that is missing or has no width gives up the whole strip, including the
            // tiles made before it.
            if (tile->getContentSize().width == 0.0f) {
                usable = false;
                break;
            }
            tile->setAnchorPoint(CCPoint(0.5f, 0.5f));
            tile->setScaleX(s.x);
            tile->setScaleY(s.y);
            // From here the tile measures the same as the frame size used for `cover`, and the
            // scroll node reads this size for its steps and wrapping.
            tile->setContentSize(f);
            tile->setOpacity(opacity);
            tiles->addObject(tile);
            const float step = tile->getContentSize().width * s.x + tilingOffset;
            covered += step;
            // A step of nothing (or backwards) would never cover the length: one tile.
            if (!(step > 0.0f)) {
                break;
            }
            if (static_cast<int>(tiles->count()) >= kMaxTiles && cover >= covered) {
                debugLog("QXPObjectBackgroundLayer - tile count capped at %d", kMaxTiles);
                break;
            }
        } while (cover >= covered);
    }
    if (usable && tiles->count() > 0) {
        // Turning the tiles by -r cancels the layer's own rotation, so the images stay upright on
        // a slanted strip. It must be set before the tiles are added, since `addChild` applies it
        // at that moment.
        if (m_background->fixedRotation()) {
            m_parallax->setChildRotation(-r);
        }
        // The ratio's zero y keeps the tiles on their line. Starting half a scaled height below
        // puts their centres at y = 0, and the -1 in the spacing makes neighbours overlap by one
        // unit when the tiling offset is 0.
        m_parallax->addInfiniteScrollChildren(tiles, 0, CCPoint(m_background->speed(), 0),
                                              CCPoint(0, -f.height * 0.5f * s.y), CCPoint(1, 0), CCPointZero,
                                              CCPoint(tilingOffset * s.x - 1.0f, 0));
        m_parallax->setRange(CCSize(cover, 0));
        addChild(m_parallax);
    }
    // Drops the creation reference of each tile, a refused one included; tiles in use are held by
    // the parallax node as its children.
    for (CCSprite* tile : created) {
        tile->release();
    }
}

void QXPObjectBackgroundLayer::update(float dt)
{
    if (m_parallax && m_parallax->getChildrenCount() > 0) {
        // 0.03125 is 1/32 and cancels the factor 32 in `updateWithVelocity`: with speed 60 and dt
        // 0.5 the tiles move by -30.
        m_parallax->updateWithVelocity(CCPoint(-1, -1), dt * 0.03125f);
    }
}

void QXPObjectBackgroundLayer::scrollBy(float d, float dt)
{
    if (m_parallax && m_parallax->getChildrenCount() > 0) {
        // Here the factor 32 stays in: d = 2, dt = 0.5 and speed 1 move the tiles by -32.
        m_parallax->updateWithVelocity(CCPoint(-d, -d), dt);
    }
}

void QXPObjectBackgroundLayer::reset()
{
    setPosition(m_startPosition);
}
