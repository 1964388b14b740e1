#pragma once
#include "world/QXPObjectAsset.h"
#include "world/QXPScreenScene.h"

namespace cocos2d {
class CCRenderTexture;
}
class QXModelObjectAssetMirror;

// Shows a flipped live picture of the scene in front of it: the scene draws itself a second
// time into the mirror's capture texture (between `beginCapture` and `endCapture`), and the
// mirror draws that texture flipped at its own place.
//
// Ownership: the capture texture is retained from the first capture for the mirror's life. The
// scene that lists the mirror is not retained; the mirror leaves its list when it is cleaned
// up or destroyed.
class QXPObjectAssetMirror : public QXPObjectAsset, public QXPSceneMirror {
public:
    static QXPObjectAssetMirror* create(QXModelObjectAssetMirror* model);
    ~QXPObjectAssetMirror() override;

    void update(float dt) override;
    void visit() override;
    void cleanup() override;
    void setGameFieldNode(cocos2d::CCNode* node) override;

    // QXPSceneMirror
    // False (nothing drawn) without a capture texture.
    bool beginCapture() override;
    void endCapture() override;

    // (trunc |s.x| x 100, trunc |s.y| x 100) of the scale s, each side in [1, maxSide].
    static cocos2d::CCSize captureSize(const cocos2d::CCPoint& scale, int maxSide);
    cocos2d::CCRenderTexture* captureTexture() const { return m_capture; }
    bool isCapturing() const { return m_capturing; }

private:
    explicit QXPObjectAssetMirror(QXModelObjectAssetMirror* model);
    void leaveScene();

    cocos2d::CCRenderTexture* m_capture = nullptr;
    bool m_captureCreated = false;
    bool m_capturing = false;
    QXModelObjectAssetMirror* m_mirror = nullptr;
    QXPScreenScene* m_scene = nullptr;
};
