/*
 * Draws the surroundings of the mirror into a texture and shows that texture turned over in the
 * mirror's place. The scene found through the game field brackets its extra drawing pass with the
 * begin and end calls, and the ordinary visit then displays the result. The link to that scene is
 * cut on cleanup and again on destruction, so cutting it has to be repeatable.
 */
#include "world/triggers/QXPObjectAssetMirror.h"

#include <algorithm>
#include <cmath>

#include "model/catalog/QXModelPlacedAssets.h"
#include "render/CCRenderer.h"
#include "render/kmGLMatrixStack.h"
#include "sprite/CCRenderTexture.h"

USING_NS_CC;

QXPObjectAssetMirror* QXPObjectAssetMirror::create(QXModelObjectAssetMirror* model)
{
    auto* mirror = new QXPObjectAssetMirror(model);
    mirror->autorelease();
    return mirror;
}

QXPObjectAssetMirror::QXPObjectAssetMirror(QXModelObjectAssetMirror* model) : QXPObjectAsset(model), m_mirror(model)
{
    setTypeFlags(kObjectKindMirror);
    setCollisionType(0);
    setMover(true);
}

QXPObjectAssetMirror::~QXPObjectAssetMirror()
{
    leaveScene();
    CC_SAFE_RELEASE_NULL(m_capture);
}

void QXPObjectAssetMirror::leaveScene()
{
    // The scene must drop its pointer before the mirror goes, or its list would dangle. Clearing
    // the member makes a second call do nothing.
    if (m_scene) {
        m_scene->forgetObject(this);
        m_scene = nullptr;
    }
}

void QXPObjectAssetMirror::setGameFieldNode(CCNode* node)
{
    QXPObjectAsset::setGameFieldNode(node);
    // The game field's scene is the one that lists this mirror.
    m_scene = node ? dynamic_cast<QXPScreenScene*>(node->getParent()) : nullptr;
}

void QXPObjectAssetMirror::cleanup()
{
    // Leaving the game field (the scene's removal or teardown) ends the scene's hold on us.
    leaveScene();
    QXPObjectAsset::cleanup();
}

// The empty override keeps the base class's update from running for mirrors.
void QXPObjectAssetMirror::update(float dt)
{
    (void)dt;
}

CCSize QXPObjectAssetMirror::captureSize(const CCPoint& scale, int maxSide)
{
    const int limit = std::max(1, maxSide);
    // With a limit of 2048, a scale of -1.5 gives 150 pixels, 0.005 gives 1 and 30 gives 2048.
    auto side = [limit](float s) {
        const float pixels = std::fabs(s) * 100.0f;
        // NaN and huge scales both end at the bounds.
        if (!(pixels >= 1.0f)) {
            return 1;
        }
        if (pixels >= static_cast<float>(limit)) {
            return limit;
        }
        return static_cast<int>(pixels);
    };
    return CCSize(static_cast<float>(side(scale.x)), static_cast<float>(side(scale.y)));
}

bool QXPObjectAssetMirror::beginCapture()
{
    if (!m_mirror) {
        return false;
    }
    const CCPoint s = m_mirror->scale(0.0f, 0);
    // Creation is tried once: a failure is not repeated on every frame, and a later change of
    // scale does not resize the texture.
    if (!m_captureCreated) {
        m_captureCreated = true;
        const CCSize size = captureSize(s, ccRenderer()->maxTextureSize());
        m_capture = CCRenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
        CC_SAFE_RETAIN(m_capture);
    }
    if (!m_capture) {
        return false;
    }
    m_capturing = true;
    // Hidden during the capture, so the mirror does not draw itself, or the texture being filled,
    // into its own picture.
    setVisible(false);
    m_capture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    const CCNode* field = gameFieldNode();
    const CCPoint p = field ? field->getPosition() : CCPointZero;
    const float r = getRotation();
    // These three calls turn the picture about its centre, at 50 pixels per unit of scale, instead
    // of about its corner.
    kmGLTranslatef(s.x * 50.0f, s.y * 50.0f, 0.0f);
    kmGLRotatef(r, 0.0f, 0.0f, 1.0f);
    kmGLTranslatef(s.x * -50.0f, s.y * -50.0f, 0.0f);
    // The view is centred one mirror height away along the mirror's up direction. With no
    // rotation, scale (1, 2), position (300, 200) and the field at the origin, the shift is (-250,
    // -300), so field point (300, 400) lands on the picture's centre (50, 100).
    const CCPoint d = ccpForAngle(CC_DEGREES_TO_RADIANS(90.0f - r));
    kmGLTranslatef((s.x * 50.0f - s.y * 100.0f * d.x - getPositionX()) - p.x,
                   (s.y * 50.0f - s.y * 100.0f * d.y - getPositionY()) - p.y, 0.0f);
    return true;
}

void QXPObjectAssetMirror::endCapture()
{
    // Makes the call harmless after a `beginCapture` that returned false, when there is no render
    // pass to end.
    if (!m_capturing) {
        return;
    }
    m_capturing = false;
    m_capture->end();
    setVisible(true);
}

void QXPObjectAssetMirror::visit()
{
    QXPObjectAsset::visit();
    if (!isVisible() || !m_capture) {
        return;
    }
    // The texture is not a child of the mirror, so it has to be given the mirror's place and
    // rotation before each drawing.
    m_capture->setPosition(getPosition());
    m_capture->setRotation(getRotation());
    m_capture->setScaleY(-1.0f);
    m_capture->visit();
}
