// The cached kind cast answers as dynamic_cast does, whatever the order in which types are met
// and however many share a slot of its cache.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "cocos2d.h"
#include "runtime_fixture.h"
#include "runtime/QXPKindCast.h"
#include "runtime/QXPObject.h"

USING_NS_CC;
using namespace qxrt;

namespace {

// Two families of many distinct types: more than the cache has slots, so that slots are taken
// over by types with the other answer.
template <int N>
class ObjectKind : public QXPObject {};
template <int N>
class ObjectKindChild : public ObjectKind<N> {};
template <int N>
class PlainKind : public CCNode {};

// A runtime object that is also something else first, so that its object part does not start
// at its address.
class Listener {
public:
    virtual ~Listener() = default;
    int heard = 0;
};
class ListeningObject : public Listener, public QXPObject {};

template <int... N>
void addKinds(std::vector<CCNode*>& nodes, std::integer_sequence<int, N...>)
{
    (nodes.push_back(new ObjectKind<N>()), ...);
    (nodes.push_back(new ObjectKindChild<N>()), ...);
    (nodes.push_back(new PlainKind<N>()), ...);
}

using KindCast = RuntimeTest;

TEST_F(KindCast, AnswersAsDynamicCastForEveryTypeInAnyOrder)
{
    std::vector<CCNode*> nodes;
    addKinds(nodes, std::make_integer_sequence<int, 70>());
    auto* listening = new ListeningObject();
    nodes.push_back(listening);
    nodes.push_back(new CCNode());
    // Forwards, backwards and forwards again: every answer comes once from a real cast and
    // later from the cache, after other types have taken its slot in between.
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t k = 0; k < nodes.size(); ++k) {
            CCNode* node = nodes[pass == 1 ? nodes.size() - 1 - k : k];
            SCOPED_TRACE(typeid(*node).name());
            ASSERT_EQ(qxKindCast<QXPObject>(node), dynamic_cast<QXPObject*>(node));
        }
    }
    EXPECT_EQ(qxKindCast<QXPObject>(static_cast<CCNode*>(listening)), static_cast<QXPObject*>(listening));
    EXPECT_EQ(qxKindCast<QXPObject>(static_cast<CCNode*>(nullptr)), nullptr);
    for (CCNode* node : nodes) {
        node->release();
    }
}

TEST_F(KindCast, ADerivedKindIsAskedOfItsOwnType)
{
    auto* child = new ObjectKindChild<1000>();
    auto* parent = new ObjectKind<1000>();
    auto* plain = new QXPObject();
    // The same question about a base pointer: the answer follows the object, not the pointer.
    QXPObject* objects[] = {plain, child, parent, child, plain};
    for (QXPObject* object : objects) {
        EXPECT_EQ((qxKindCast<ObjectKind<1000>>(object)), dynamic_cast<ObjectKind<1000>*>(object));
    }
    child->release();
    parent->release();
    plain->release();
}

} // namespace
