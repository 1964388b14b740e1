/*
 * Treats an ordered list of sprites as the frames of an animation running at 30 frames per second.
 * setTime scales the time by the animation speed, and currentFrameIndex turns the stored time into
 * a wrapped list index that the size queries use. Loading takes two steps: initWithEntry reads
 * duration and speed, then initConnectionsWithDictionary finds the sprites and derives a duration
 * if none was given, so that order matters. The array retains its sprites and is released by the
 * destructor.
 */
#include "model/resources/QXModelSpriteContainer.h"
#include "model/QXModelIdList.h"
#include "model/QXModelRemoval.h"
#include "model/resources/QXModelSprite.h"
#include "model/QXNumeric.h"
#include "model/attributes/QXPAttributeFloat.h"

USING_NS_CC;

namespace {

constexpr int kFramesPerSecond = 30;

}  // namespace

QXModelSpriteContainer::QXModelSpriteContainer()
    : QXModel("QXModelSpriteContainer", "Sprite Container"), m_sprites(new CCArray())
{
    auto declare = [this](const char* name) {
        // The cast relies on kQXAttrFloat producing a QXPAttributeFloat.
        return static_cast<QXPAttributeFloat*>(addAttribute(name, kQXAttrFloat, 0, nullptr, 0));
    };
    m_brightness = declare("Brightness");
    m_contrast = declare("Contrast");
    m_hue = declare("Hue");
    m_saturation = declare("Saturation");
}

QXModelSpriteContainer::~QXModelSpriteContainer()
{
    m_sprites->release();
}

int QXModelSpriteContainer::spriteCount() const
{
    return static_cast<int>(m_sprites->count());
}

QXModelSprite* QXModelSpriteContainer::spriteAt(int index) const
{
    if (index < 0 || index >= spriteCount())
        return nullptr;
    // The unchecked cast holds because sprites enter the array only through addSprite.
    return static_cast<QXModelSprite*>(m_sprites->objectAtIndex(static_cast<unsigned int>(index)));
}

bool QXModelSpriteContainer::containsSprite(const QXModelSprite* sprite) const
{
    return sprite && m_sprites->containsObject(sprite);
}

void QXModelSpriteContainer::addSprite(QXModelSprite* sprite)
{
    if (!sprite)
        return;
    // A new sprite takes on the container's flag, so it does not matter whether the flag or the
    // sprite was set first. Adding the same sprite twice gives two frames.
    sprite->setTextureFlag(m_textureFlag);
    m_sprites->addObject(sprite);
}

void QXModelSpriteContainer::setTextureFlag(bool flag)
{
    m_textureFlag = flag;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_sprites, object) {
        static_cast<QXModelSprite*>(object)->setTextureFlag(flag);
    }
}

void QXModelSpriteContainer::setTime(float t)
{
    // With speed 2, a time of 1.5 s shows the frame for 3 s.
    setCurrentTime(m_animationSpeed * t);
}

int QXModelSpriteContainer::currentFrameIndex() const
{
    const int n = spriteCount();
    if (n == 0)
        return -1;
    const float frame = currentTime() * static_cast<float>(kFramesPerSecond);
    const int i = qxTruncToInt(frame);
    // At 0.5 s the frame number is 15, so four sprites give 15 % 4 = 3. Adding n handles negative
    // times, as C++ keeps the sign: -1 % 4 is -1, which becomes 3.
    return ((i % n) + n) % n;
}

CCSize QXModelSpriteContainer::currentFrameSize() const
{
    // An empty container yields index -1, for which spriteAt returns null and the size is zero.
    QXModelSprite* sprite = spriteAt(currentFrameIndex());
    return sprite ? sprite->sourceSize() : CCSizeZero;
}

CCSize QXModelSpriteContainer::currentFrameSpriteSize() const
{
    QXModelSprite* sprite = spriteAt(currentFrameIndex());
    return sprite ? sprite->size() : CCSizeZero;
}

// Indexes past the end wrap, so 5 of 4 sprites is frame 1, while negative ones are held at the
// first frame.
CCSpriteFrame* QXModelSpriteContainer::spriteFrameAt(int index) const
{
    const int n = spriteCount();
    if (n == 0)
        return nullptr;
    if (index < 0)
        index = 0;
    return spriteAt(index % n)->spriteFrame();
}

void QXModelSpriteContainer::initWithEntry(const CCPlistValue& entry)
{
    QXModel::initWithEntry(entry);
    if (!entry)
        return;
    m_duration = entry.valueForKey("duration").floatValue();
    m_animationSpeed = entry.valueForKey("animationSpeed").floatValue();
    // A speed of 0 would hold the animation at its first frame, so it is read as normal speed.
    if (m_animationSpeed == 0.0f)
        m_animationSpeed = 1.0f;
}

CCDictionary* QXModelSpriteContainer::getDictionary()
{
    CCDictionary* dict = QXModel::getDictionary();
    dict->setObject(CCString::createWithFormat("%f", m_duration), "duration");
    dict->setObject(CCString::createWithFormat("%f", m_animationSpeed), "animationSpeed");
    return dict;
}

void QXModelSpriteContainer::initConnectionsWithDictionary(CCDictionary* entry)
{
    CCArray* found = CCArray::create();
    qxAppendModelsById<QXModelSprite>(entry, "sprites", found, "QXModelSpriteContainer");
    CCObject* object = nullptr;
    CCARRAY_FOREACH(found, object) {
        addSprite(static_cast<QXModelSprite*>(object));
    }
    // Needs the sprites added above: 45 of them give 1.5 s. A duration that was loaded is kept.
    if (m_duration == 0.0f)
        m_duration = static_cast<float>(spriteCount()) / kFramesPerSecond;
}

CCDictionary* QXModelSpriteContainer::getConnectionsDictionary()
{
    CCDictionary* dict = QXModel::getConnectionsDictionary();
    dict->setObject(qxModelIdList(m_sprites), "sprites");
    return dict;
}

void QXModelSpriteContainer::remove()
{
    // The loop runs over a copy, so removing a sprite may change m_sprites without disturbing it.
    CCArray* sprites = CCArray::createWithArray(m_sprites);
    CCObject* object = nullptr;
    CCARRAY_FOREACH(sprites, object) {
        qxRemoveOwnedModel(static_cast<QXModel*>(object));
    }
    QXModel::remove();
}

QXModel* QXModelSpriteContainer::clone()
{
    QXModelSpriteContainer* copy = new QXModelSpriteContainer();
    QXModelController::sharedInstance()->addModel(copy, -1);
    copy->copyFrom(this);
    // Must precede addSprite, which hands this flag to each copied sprite; the sprite's own clone
    // does not carry it.
    copy->m_textureFlag = m_textureFlag;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_sprites, object) {
        // Each sprite is cloned too, so the copy shares no sprite with the original.
        auto* spriteCopy = static_cast<QXModelSprite*>(static_cast<QXModelSprite*>(object)->clone());
        copy->addSprite(spriteCopy);
    }
    // Derived from the frame count instead of copied, so a custom duration is not carried over.
    copy->m_duration = static_cast<float>(copy->spriteCount()) / kFramesPerSecond;
    return copy;
}
