#pragma once

// What an animation object asks of the nodes it builds for its child models. The image node
// and the runtime kinds that an animation may hold implement the calls that apply to them;
// the others keep the no-op defaults. The animation object calls the image calls only on
// image children and the emitter calls only on particle children.
class QXPAnimationChild {
public:
    virtual ~QXPAnimationChild() = default;

    // Image children: their sprite frame animations.
    virtual void pauseAnimations() {}
    virtual void resumeAnimations() {}
    // Time 0 and the frame animations restarted.
    virtual void resetTimer() {}
    virtual void stopAnimations() {}
    virtual void showFrame(int index) { (void)index; }

    // Particle children.
    virtual void resetEmitters() {}
    virtual void stopEmitters() {}

    // Every child: multiplies the child's own opacity.
    virtual void setOpacityFactor(float factor) { (void)factor; }
    // Runtime objects with a body: the body is placed from the node every step (a powerup
    // inside an animation moves with the animation).
    virtual void setFollowsNode(bool follows) { (void)follows; }
};
