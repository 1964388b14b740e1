// Fuzzes collision shapes from data all the way into a Box2D world: Box2D is built with its
// assertions on, so any outline that slipped through the shape checks would abort here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include "cocos2d.h"
#include "model/QXDataAccess.h"
#include "model/QXModelController.h"
#include "model/resources/QXModelPolygon.h"
#include "model/attributes/QXPAttributeShape.h"

USING_NS_CC;

namespace {

// Builds the shape at six scales and attaches each result to the body, where Box2D's own
// assertions judge it.
void buildFixtures(QXModelPolygon* shape, b2Body* body)
{
    // Covers plain, mirrored, tiny, large and zero-width scales. The last overflows on purpose:
    // 1e20 times 1e20 is 1e40, beyond the float limit of about 3.4e38.
    const float scales[][2] = {{1, 1}, {-1, 2}, {0.01f, 0.01f}, {40, -40}, {0, 1}, {1e20f, 1e20f}};
    for (const auto& s : scales) {
        // The answer is ignored and fixtureDef is called regardless, so an unusable outline must
        // be refused there, by a null shape.
        shape->isValidAtScale(s[0], s[1]);
        shape->isConvex();
        b2FixtureDef def = shape->fixtureDef(s[0], s[1]);
        // The definition's shape belongs to the caller. CreateFixture clones it, so freeing this
        // one at the end of the pass leaves the fixture intact.
        std::unique_ptr<b2Shape> owned(const_cast<b2Shape*>(def.shape));
        if (owned) {
            def.density = 1.0f;
            // Destroyed at once, so fixtures do not pile up on the one body that all entries
            // share.
            body->DestroyFixture(body->CreateFixture(&def));
        }
    }
}

void exercise(CCDictionary* value, b2Body* body)
{
    // The cast relies on code 8 being the shape attribute.
    QXPAttributeShape* attribute = static_cast<QXPAttributeShape*>(QXPAttribute::createAttribute(nullptr, 8, 0));
    attribute->initWithDictionary(value);
    if (QXModelPolygon* shape = attribute->value())
        buildFixtures(shape, body);
    // The same points read as each shape kind.
    for (int type = 1; type <= 2; ++type) {
        QXModelPolygon* shape = QXPAttributeShape::createShapeModel(type);
        shape->initWithDictionary(value);
        buildFixtures(shape, body);
        shape->release();
    }
    attribute->release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setDebugLogSink([](const char*) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCDictionary* file = CCDictionary::createWithContentsOfData(reinterpret_cast<const char*>(data), size, "fuzz");
    if (file) {
        // The world owns the body and frees it at the end of this block, so the body needs no
        // cleanup of its own.
        b2World world(b2Vec2(0, -10));
        b2BodyDef bodyDef;
        bodyDef.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&bodyDef);
        exercise(file, body);
        if (CCArray* root = qxArrayForKey(file, "ROOT")) {
            for (unsigned int i = 0; i < root->count() && i < 8; ++i) {
                if (CCDictionary* entry = qxDictionaryAt(root, i))
                    exercise(entry, body);
            }
        }
        world.Step(1.0f / 60, 8, 3);
    }
    QXModelController::sharedInstance()->clean();
    return 0;
}
