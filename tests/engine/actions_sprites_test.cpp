/*
 * Checks actions, sprites, sprite frames, render textures, the matrix stack and the draw
 * primitives on the headless engine that EngineTest rebuilds for each test. Actions tests put a
 * sprite in a running scene and step the action manager by hand with chosen deltas. Drawing tests
 * visit a node or issue draw calls, then read back what the null renderer recorded. An action's
 * first step only shows its start state, whatever its delta, so a test spends one step on that
 * before it counts time.
 */
#include "EngineFixture.h"

#include <cmath>
#include <limits>

USING_NS_CC;

namespace {

// Time moves only by the deltas passed to tick, which reaches the action manager without running a
// director frame, so the expected positions and opacities can be worked out by hand.
class Actions : public EngineTest {
protected:
    // A running sprite that actions can act on.
    CCSprite* runningSprite()
    {
        CCScene* scene = CCScene::create();
        director()->runWithScene(scene);
        // The zero-length frame makes the scene current, so the child added below enters at once
        // and its actions are not held back. A second call in the same test swaps in a new scene
        // with a new sprite.
        director()->stepFrame(0);
        CCSprite* s = CCSprite::create();
        scene->addChild(s);
        return s;
    }
    void tick(float dt) { director()->getActionManager()->update(dt); }
};

TEST_F(Actions, FadeOutOverZeroNegativeNaNInfiniteAndNormalDurations)
{
    // Expected opacity after steps of 0.25, 0.25 and 10 seconds. At 1 s the first step counts as 0
    // and the second as 0.25, giving 255 * 0.75 = 191.25, stored as 191. Zero, negative and NaN
    // durations finish on the second step, while an infinite one stays at progress 0.
    struct Case { float duration; int afterFirst; int afterSecond; int afterLong; };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0.0f, 255, 0, 0}, {-1.0f, 255, 0, 0}, {nan, 255, 0, 0}, {inf, 255, 255, 255}, {1.0f, 255, 191, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        CCSprite* s = runningSprite();
        s->runAction(CCFadeOut::create(c.duration));
        tick(0.25f); // the first step shows the start state
        EXPECT_EQ(s->getOpacity(), c.afterFirst);
        tick(0.25f);
        EXPECT_EQ(s->getOpacity(), c.afterSecond);
        tick(10.0f);
        EXPECT_EQ(s->getOpacity(), c.afterLong);
        // A finished action is taken off its target; the infinite fade stays because its progress
        // can't reach 1.
        EXPECT_EQ(s->numberOfRunningActions(), std::isinf(c.duration) ? 1u : 0u);
    }
}

TEST_F(Actions, FadeToStartsFromTheCurrentOpacityAndNonRGBATargetsIgnoreFades)
{
    CCSprite* s = runningSprite();
    s->setOpacity(100);
    // The start value is read when the action starts, not when it is created: halfway from 100 to
    // 200 is 150.
    s->runAction(CCRepeat::create(CCFadeTo::create(1.0f, 200), 1));
    // Uses up the first step, so the two half seconds below add up to exactly the one-second fade.
    tick(0);
    tick(0.5f);
    EXPECT_EQ(s->getOpacity(), 150);
    tick(0.5f);
    EXPECT_EQ(s->getOpacity(), 200);
    EXPECT_EQ(s->numberOfRunningActions(), 0u); // CCRepeat 1 runs once

    CCNode* plain = CCNode::create();
    s->getParent()->addChild(plain);
    // A plain CCNode has no opacity to change. The fade must still run out its 0.1 s and leave the
    // node, not crash or stay behind.
    plain->runAction(CCFadeOut::create(0.1f));
    tick(0);
    tick(1);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatForeverCarriesTheExcessOncePerStep)
{
    CCSprite* s = runningSprite();
    s->runAction(CCRepeatForever::create(CCMoveBy::create(1.0f, ccp(100, 0))));
    tick(0);
    // The excess moves into the next pass, so x is 100 + 0.25 * 100 = 125.
    tick(1.25f); // one pass done, 0.25 into the next
    EXPECT_NEAR(s->getPositionX(), 125, 1e-3);
    // The second pass ends at 200 and its single restart runs through a whole third pass to 300.
    // The rest of the ten seconds is dropped, which bounds the work one long step can cause.
    tick(10.0f); // at most one restart per step
    EXPECT_NEAR(s->getPositionX(), 300, 1e-3);
    // A zero-length inner action cannot hang the loop.
    CCSprite* t = runningSprite();
    // The inner action is done as soon as it is stepped, so a loop that restarted until the time
    // was used up would not return. Five steps must come back with the repeat still running.
    t->runAction(CCRepeatForever::create(CCFadeOut::create(0)));
    for (int i = 0; i < 5; ++i) {
        tick(1.0f / 60);
    }
    EXPECT_EQ(t->numberOfRunningActions(), 1u);
}

TEST_F(Actions, ActionsOfANodeThatIsNotRunningWaitForOnEnter)
{
    CCSprite* s = CCSprite::create();
    // runAction hands back the action, so the tag can be set in the same statement; it is the
    // handle used below to show that the paused action is still held.
    s->runAction(CCMoveBy::create(1.0f, ccp(10, 0)))->setTag(76);
    tick(0);
    tick(0.5f);
    EXPECT_EQ(s->getPositionX(), 0.0f);
    EXPECT_NE(s->getActionByTag(76), nullptr);
    CCScene* scene = CCScene::create();
    scene->addChild(s);
    director()->runWithScene(scene);
    director()->stepFrame(0); // enters at the switch point
    // The ticks before the scene entered did not count, not even as the first step. This one shows
    // the start state, and half a second of the move then gives x = 5.
    tick(0);
    tick(0.5f);
    EXPECT_NEAR(s->getPositionX(), 5, 1e-4);
    // Stopping everything from inside a step is safe.
    class Stopper : public CCActionInterval {
    public:
        // Removes the action from its target while the manager is still stepping it. The move from
        // above, 0.6 s into its one second by then, has to go as well, hence the count of 0 below.
        void update(float) override { getTarget()->stopAllActions(); }
    };
    Stopper* stopper = new Stopper();
    stopper->initWithDuration(1);
    s->runAction(stopper);
    // Gives up the reference from new. The running action is then kept alive by the action manager
    // alone, so the manager must not free it in the middle of its own update.
    stopper->release();
    tick(0.1f);
    EXPECT_EQ(s->numberOfRunningActions(), 0u);
}

// Has no scene of its own: most checks look at a sprite or a draw record directly, and a test that
// plays actions sets up a running scene itself.
class Sprites : public EngineTest {};

TEST_F(Sprites, FramesFromAnAtlasPlist)
{
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile("atlas.plist");
    ASSERT_EQ(cache->count(), 3u);
    CCSpriteFrame* walk = cache->spriteFrameByName("walk_0");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->getRect(), CCRectMake(0, 0, 16, 16));
    EXPECT_EQ(walk->getOffset(), ccp(2, -1));
    EXPECT_EQ(walk->getOriginalSize(), CCSizeMake(20, 18));
    EXPECT_TRUE(cache->spriteFrameByName("tall")->isRotated());
    EXPECT_EQ(walk->getTexture()->getPixelsWide(), 64u);
    // The frame shares the texture held by the texture cache under the image's name and does not
    // load a second copy.
    EXPECT_EQ(walk->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey("atlas.png"));

    // Loading again adds nothing; in another file the first definition of a name wins.
    cache->addSpriteFramesWithFile("atlas.plist");
    cache->addSpriteFramesWithFile("atlas_old.plist");
    // The three frames of the first atlas plus one new name, square. walk_1 keeps the rect it got
    // first.
    EXPECT_EQ(cache->count(), 4u);
    EXPECT_EQ(cache->spriteFrameByName("walk_1")->getRect(), CCRectMake(16, 0, 16, 16));
    EXPECT_EQ(cache->spriteFrameByName("square")->getOriginalSize(), CCSizeMake(10, 8));

    // Missing texture or plist: logged, nothing added, no crash.
    cache->addSpriteFramesWithFile("atlas_no_texture.plist");
    cache->addSpriteFramesWithFile("nothing.plist");
    EXPECT_EQ(cache->count(), 4u);
    EXPECT_TRUE(logged("missing.png"));
    EXPECT_EQ(cache->spriteFrameByName("QXModelSprite_ID7"), nullptr);
    // An unknown frame name yields no sprite at all, so callers have to check the result before
    // using it.
    EXPECT_EQ(CCSprite::createWithSpriteFrameName("QXModelSprite_ID7"), nullptr);
}

TEST_F(Sprites, FramesInFormatsOneAndThree)
{
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile("atlas.plist");
    // Load order matters: atlas.plist goes first so that it owns walk_0, which the later plists
    // must not take over.
    cache->addSpriteFramesWithFile("atlas_v1.plist");
    cache->addSpriteFramesWithFile("atlas_v3.plist");

    CCSpriteFrame* v1 = cache->spriteFrameByName("v1_frame");
    ASSERT_NE(v1, nullptr);
    EXPECT_EQ(v1->getRect(), CCRectMake(48, 16, 8, 8));
    EXPECT_EQ(v1->getOffset(), ccp(0, 1));
    EXPECT_EQ(v1->getOriginalSize(), CCSizeMake(10, 10));
    EXPECT_FALSE(v1->isRotated()) << "format 1 has no rotation";

    CCSpriteFrame* v3 = cache->spriteFrameByName("v3_frame");
    ASSERT_NE(v3, nullptr);
    EXPECT_EQ(v3->getRect(), CCRectMake(40, 0, 12, 10));
    EXPECT_EQ(v3->getOffset(), ccp(1, 2));
    EXPECT_EQ(v3->getOriginalSize(), CCSizeMake(14, 16));
    EXPECT_TRUE(v3->isRotated());
    // An alias leads to the same frame object, not to an equal copy.
    EXPECT_EQ(cache->spriteFrameByName("v3_alias"), v3);
    EXPECT_EQ(cache->spriteFrameByName("walk_0")->getRect(), CCRectMake(0, 0, 16, 16)) << "the first owner keeps a name";
    EXPECT_EQ(v3->getTexture(), v1->getTexture());
}

TEST_F(Sprites, DisplayFramePlacesTheTrimmedQuadInTheUntrimmedBox)
{
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("atlas.plist");
    CCSprite* s = CCSprite::createWithSpriteFrameName("walk_0");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getAnchorPoint(), ccp(0.5f, 0.5f));
    EXPECT_EQ(s->getContentSize(), CCSizeMake(20, 18));
    // (untrimmed - rect)/2 + offset = (2 + 2, 1 - 1).
    EXPECT_EQ(s->getOffsetPosition(), ccp(4, 0));
    const ccV3F_C4B_T2F_Quad& q = s->getQuad();
    // The quad starts at the offset and spans the 16x16 rect, so x runs from 4 to 4 + 16 = 20 and
    // y from 0 to 16.
    EXPECT_EQ(q.bl.vertices.x, 4);
    EXPECT_EQ(q.tr.vertices.x, 20);
    EXPECT_EQ(q.tr.vertices.y, 16);
    // The quad samples the centres of the rect's border texels (half a texel in on each side),
    // so a scaled sprite never blends in what lies beyond its rect.
    EXPECT_FLOAT_EQ(q.bl.texCoords.u, 0.5f / 64);
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, 15.5f / 64);
    // v grows down the image while y grows up the screen, so the top corner gets the small v and
    // the bottom corner the large one.
    EXPECT_FLOAT_EQ(q.tr.texCoords.v, 0.5f / 32);
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, 15.5f / 32);

    // A rotated frame samples the region turned 90 degrees.
    s->setDisplayFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("tall"));
    // The size is the upright one, although the 8x24 frame lies on its side in the atlas.
    EXPECT_EQ(s->getContentSize(), CCSizeMake(8, 24));
    // On its side the frame covers 24 texels in u from 32 and 8 in v from 0. The sprite's top left
    // samples the right end, 55.5 / 64, and its bottom right the lower edge, 7.5 / 32.
    EXPECT_FLOAT_EQ(s->getQuad().tl.texCoords.u, (32.0f + 24 - 0.5f) / 64);
    EXPECT_FLOAT_EQ(s->getQuad().br.texCoords.v, (8.0f - 0.5f) / 32);
}

TEST_F(Sprites, CreationFailuresAndColourSprites)
{
    EXPECT_EQ(CCSprite::create("Default.png"), nullptr);
    CCSprite* empty = CCSprite::create();
    ASSERT_NE(empty, nullptr);
    renderer()->clearDrawLog();
    // A sprite without a texture can be visited; it just adds no draw record.
    empty->visit();
    EXPECT_TRUE(renderer()->drawLog().empty());

    // A 1x1 RGBA texture stretched over a larger rect: straight alpha, colour by vertex alpha.
    const unsigned char black[4] = {0, 0, 0, 255};
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithData(black, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSizeMake(1, 1)));
    // The 40x30 rect set below reaches far beyond the single texel. Clamping makes each sample
    // return that texel, so the sprite is one solid colour.
    EXPECT_EQ(texture->getTexParams().wrapS, static_cast<GLuint>(GL_CLAMP_TO_EDGE));
    EXPECT_EQ(texture->getName(), 0u);
    CCSprite* colour = CCSprite::createWithTexture(texture);
    // Must come after the sprite has been created, as the sprite's own reference is what keeps the
    // texture alive from here on.
    texture->release();
    colour->setTextureRect(CCRectMake(0, 0, 40, 30));
    EXPECT_EQ(colour->getContentSize(), CCSizeMake(40, 30));
    colour->setOpacity(0);
    renderer()->clearDrawLog();
    colour->visit();
    // Opacity 0 does not skip the draw: the record is there, with its alpha at 0.
    ASSERT_EQ(renderer()->drawLog().size(), 1u);
    const CCDrawRecord& r = renderer()->drawLog()[0];
    EXPECT_EQ(r.blend, kCCBlendFuncStraight);
    EXPECT_EQ(r.colors[3], 0);
    EXPECT_EQ(r.colors[0], 255); // colour untouched by opacity: it fades in when shown
    // The visit puts the default blend back, so a straight-alpha sprite doesn't change how the
    // next node is blended.
    EXPECT_EQ(renderer()->currentBlend(), kCCBlendFuncPremultiplied);

    // PNGs load premultiplied and blend with ONE.
    CCSprite* png = CCSprite::create("atlas.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->getBlendFunc(), kCCBlendFuncPremultiplied);
    EXPECT_EQ(png->getContentSize(), CCSizeMake(64, 32));
}

TEST_F(Sprites, AnimateShowsFramesByProgressAndIgnoresNullFrames)
{
    CCScene* scene = CCScene::create();
    director()->runWithScene(scene);
    director()->stepFrame(0);
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile("atlas.plist");
    CCAnimation* animation = CCAnimation::create();
    animation->addSpriteFrame(cache->spriteFrameByName("walk_0"));
    animation->addSpriteFrame(cache->spriteFrameByName("missing"));
    animation->addSpriteFrame(cache->spriteFrameByName("walk_1"));
    animation->addSpriteFrame(cache->spriteFrameByName("tall"));
    // The unknown name gives a null frame, which is logged and left out, so the timing below rests
    // on three frames of 0.1 s each.
    EXPECT_EQ(animation->getFrames()->count(), 3u);
    EXPECT_TRUE(logged("null sprite frame"));
    animation->setDelayPerUnit(0.1f);

    CCSprite* s = CCSprite::create();
    scene->addChild(s);
    CCAction* play = CCRepeat::create(CCAnimate::create(animation), 1);
    play->setTag(76);
    s->runAction(play);
    CCActionManager* am = director()->getActionManager();
    // This first step shows frame 0. The next one is 0.12 s into 0.3 s, progress 0.4, which falls
    // in the second of three equal parts and shows walk_1.
    am->update(0.05f);
    EXPECT_EQ(s->getTextureRect(), CCRectMake(0, 0, 16, 16));
    am->update(0.12f);
    EXPECT_EQ(s->getTextureRect(), CCRectMake(16, 0, 16, 16));
    am->update(1.0f);
    EXPECT_EQ(s->getTextureRect(), CCRectMake(32, 0, 8, 24)); // the last frame stays
    EXPECT_EQ(s->getActionByTag(76), nullptr);

    // Negative and infinite delays do not crash; a non-sprite target is left alone.
    for (float delay : {-1.0f, std::numeric_limits<float>::infinity()}) {
        animation->setDelayPerUnit(delay);
        s->runAction(CCAnimate::create(animation));
        CCNode* plain = CCNode::create();
        scene->addChild(plain);
        plain->runAction(CCAnimate::create(animation));
        // Two updates, since the first only starts the actions and the second applies the odd
        // duration. Nothing is asserted; getting through without a crash is the check.
        am->update(0.1f);
        am->update(0.1f);
    }
}

TEST_F(Sprites, RenderTextureShell)
{
    // A zero side and a side too large for a texture both give null instead of a half-built
    // object.
    EXPECT_EQ(CCRenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(CCRenderTexture::create(10, 100000), nullptr);
    CCRenderTexture* rt = CCRenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    // GL stores rendered rows from the bottom up, so the sprite is flipped to show the picture
    // upright.
    EXPECT_EQ(rt->getSprite()->getScaleY(), -1.0f);
    kmMat4 before;
    kmGLGetMatrix(KM_GL_PROJECTION, &before);
    // begin may set a projection for the 64x32 target, and end has to bring back the caller's, or
    // whatever is drawn next would be misplaced.
    rt->beginWithClear(0, 0, 0, 0);
    rt->end();
    kmMat4 after;
    kmGLGetMatrix(KM_GL_PROJECTION, &after);
    EXPECT_TRUE(kmMat4AreEqual(&before, &after));
    renderer()->setSupportsFramebuffers(false);
    EXPECT_EQ(CCRenderTexture::create(64, 32), nullptr);
    renderer()->setSupportsFramebuffers(true);
}

TEST_F(Sprites, MatrixStackMultipliesOnTheRightAndNestsDeeply)
{
    kmGLMatrixMode(KM_GL_MODELVIEW);
    // Keeps the test's transforms off the matrix that was there before; the pop at the end of the
    // test pairs with it.
    kmGLPushMatrix();
    kmGLLoadIdentity();
    kmGLTranslatef(10, 0, 0);
    kmGLRotatef(90, 0, 0, 1); // counter-clockwise
    kmGLScalef(2, 2, 1);
    kmMat4 m;
    kmGLGetMatrix(KM_GL_MODELVIEW, &m);
    // (1, 0) is scaled to (2, 0), turned to (0, 2), then moved to (10, 2).
    EXPECT_NEAR(m.mat[0] * 1 + m.mat[12], 10, 1e-5);
    EXPECT_NEAR(m.mat[1] * 1 + m.mat[13], 2, 1e-5);

    // As deep as nested visits go, and past it: every pop undoes exactly its own push.
    for (int depth : {64, 200}) {
        for (int i = 0; i < depth; ++i) {
            kmGLPushMatrix();
            kmGLTranslatef(1, 0, 0);
        }
        for (int i = 0; i < depth; ++i) {
            kmGLPopMatrix();
        }
        kmMat4 back;
        kmGLGetMatrix(KM_GL_MODELVIEW, &back);
        EXPECT_TRUE(kmMat4AreEqual(&back, &m)) << depth;
    }
    kmGLPopMatrix();
}

TEST_F(Sprites, PrimitivesAndRawCallsReachTheDrawLog)
{
    ccDrawColor4F(1, 0, 0, 1);
    // The filled rect brings its own colour and must leave the current red alone, which the
    // outline drawn next shows.
    ccDrawSolidRect(ccp(0, 0), ccp(10, 5), ccc4f(0, 1, 0, 1));
    ccDrawRect(ccp(1, 1), ccp(2, 2));
    ASSERT_EQ(renderer()->drawLog().size(), 2u);
    EXPECT_EQ(renderer()->drawLog()[0].program, kCCShader_Position_uColor);
    EXPECT_EQ(renderer()->drawLog()[0].uniforms.at("u_color")[1], 1.0f);
    EXPECT_EQ(renderer()->drawLog()[1].mode, static_cast<GLenum>(GL_LINE_LOOP));
    EXPECT_EQ(renderer()->drawLog()[1].uniforms.at("u_color")[0], 1.0f); // solid rect left it red
    // Four corners of two floats each; the loop mode closes the outline without repeating the
    // first.
    EXPECT_EQ(renderer()->drawLog()[1].positions.size(), 8u);

    // A game-side fan through the renderer, as a light or debug circle would draw it.
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey("nope"), nullptr);
    program->use();
    program->setUniformsForBuiltins();
    const GLint color = ccRenderer()->getUniformLocation(program->getProgram(), "u_color");
    ccRenderer()->uniform4f(color, 0.5f, 0.5f, 0.5f, 1);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    // 16 points of two floats each. Point 0 is at angle 0, which is why the record below must
    // start with (20, 0).
    float vertices[32];
    float coords[32];
    for (int i = 0; i < 16; ++i) {
        vertices[2 * i] = 20 * std::cos(i * 2 * M_PI / 16);
        vertices[2 * i + 1] = 20 * std::sin(i * 2 * M_PI / 16);
        coords[2 * i] = coords[2 * i + 1] = 0;
    }
    // Stride 0 means tightly packed pairs. Only the pointer is handed over here, so both arrays
    // must stay alive until drawArrays has read them.
    ccRenderer()->vertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    ccRenderer()->vertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, coords);
    ccRenderer()->drawArrays(GL_TRIANGLE_FAN, 0, 16);
    // Refers into the log's vector, so it holds only until the next draw adds a record. The
    // polygon calls below come after its last use.
    const CCDrawRecord& fan = renderer()->drawLog().back();
    EXPECT_EQ(fan.program, kCCShader_PositionTexture_uColor);
    EXPECT_EQ(fan.count, 16);
    EXPECT_FLOAT_EQ(fan.positions[0], 20);
    EXPECT_FLOAT_EQ(fan.positions[1], 0);
    EXPECT_EQ(fan.texCoords.size(), 32u);
    EXPECT_EQ(fan.uniforms.at("u_color")[0], 0.5f);

    // Polygons: outlines in the current colour, open or closed; filled in their own.
    const CCPoint triangle[3] = {ccp(0, 0), ccp(4, 0), ccp(0, 3)};
    ccDrawPoly(triangle, 3, true);
    ccDrawPoly(triangle, 3, false);
    ccDrawSolidPoly(triangle, 3, ccc4f(0, 0, 1, 1));
    // Null points must add no record. If they did, the last three records would no longer be the
    // loop, the strip and the fan.
    ccDrawPoly(nullptr, 3, true);
    const std::vector<CCDrawRecord>& log = renderer()->drawLog();
    ASSERT_GE(log.size(), 3u);
    const CCDrawRecord* polys = &log[log.size() - 3];
    EXPECT_EQ(polys[0].mode, static_cast<GLenum>(GL_LINE_LOOP));
    EXPECT_EQ(polys[1].mode, static_cast<GLenum>(GL_LINE_STRIP));
    EXPECT_EQ(polys[2].mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
    // The outline is still red from the first call of the test; the grey given straight to the
    // other program did not change the current colour.
    EXPECT_EQ(polys[0].uniforms.at("u_color")[0], 1.0f);
    EXPECT_EQ(polys[2].uniforms.at("u_color")[2], 1.0f);
    EXPECT_EQ(polys[2].positions, (std::vector<float>{0, 0, 4, 0, 0, 3}));
}

}
