/*
 * Exercises the small components behind the board's effects: contact relays, the stroke recorder
 * and the particle trigger. Contacts come from stepping the 2D physics by hand, strokes from
 * pointer events injected ahead of a frame, and particles from direct calls or clip events. The
 * physics world is shared, so the fixture clears it on both sides of a test, and CheckRelay
 * destroys its own pair before returning.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Camera.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/Animation.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Physics2D.h"
#include "game/board/AniEvent.h"
#include "game/board/CapsuleCollision2D.h"
#include "game/board/DrawColliderLine.h"
#include "game/board/PhysicalCollision.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

using ::testing::ElementsAre;

class EffectRelaysTest : public boardtest::BoardScreenTest {
protected:
    void SetUp() override {
        BoardScreenTest::SetUp();
        engine::Physics2D::Clear();
    }
    void TearDown() override {
        engine::Physics2D::Clear();
        BoardScreenTest::TearDown();
    }
    // A second object overlapping the relay's, with a dynamic body.
    static engine::GameObject* MakeOther(bool trigger) {
        engine::GameObject* other = engine::GameObject::Create("Other");
        other->AddComponent<engine::BoxCollider2D>()->isTrigger = trigger;
        other->AddComponent<engine::Rigidbody2D>();
        return other;
    }
};

// Both relays call `callback` first and `trscallback` second with the other side's transform,
// for collisions and triggers alike; with neither set a contact does nothing.
template <class Relay, class Collider>
void CheckRelay(bool trigger) {
    engine::GameObject* self = engine::GameObject::Create("Self");
    // Collider and body go on before the relay, whose references to them are checked straight
    // after it is added, with no frame run in between.
    self->AddComponent<Collider>();
    self->AddComponent<engine::Rigidbody2D>();
    Relay* relay = self->AddComponent<Relay>();
    EXPECT_NE(relay->collider2D.get(), nullptr);
    EXPECT_NE(relay->rigidbody2D.get(), nullptr);
    std::vector<std::string> heard;
    relay->SetData([&](engine::Transform* t) { heard.push_back("callback " + t->name()); });
    relay->SetTransform([&](engine::Transform* t) { heard.push_back("trscallback " + t->name()); });
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->AddComponent<engine::BoxCollider2D>()->isTrigger = trigger;
    other->AddComponent<engine::Rigidbody2D>();
    // Both objects were made without being moved apart, so a single step brings them into contact.
    engine::Physics2D::Step();
    // An exact match: one step gives one call to each callback, the one from SetData first.
    EXPECT_THAT(heard, ElementsAre("callback Other", "trscallback Other"))
        << (trigger ? "trigger" : "collision");
    // CheckRelay runs four times within one test, and a pair left behind could touch the next one
    // and add calls.
    engine::Object::DestroyImmediate(self);
    engine::Object::DestroyImmediate(other);
}

TEST_F(EffectRelaysTest, ContactRelaysCallBothCallbacksInOrder) {
    CheckRelay<CapsuleCollision2D, engine::CapsuleCollider2D>(false);
    CheckRelay<CapsuleCollision2D, engine::CapsuleCollider2D>(true);
    CheckRelay<PhysicalCollision, engine::BoxCollider2D>(false);
    CheckRelay<PhysicalCollision, engine::BoxCollider2D>(true);
}

TEST_F(EffectRelaysTest, ARelayWithoutCallbacksIgnoresContacts) {
    engine::GameObject* self = engine::GameObject::Create("Self");
    self->AddComponent<engine::BoxCollider2D>();
    self->AddComponent<PhysicalCollision>();
    MakeOther(false);
    engine::Physics2D::Step();
    // Getting here is the result: the contact came with no callback set and nothing broke.
    SUCCEED();
}

TEST_F(EffectRelaysTest, StrokesRecordOnePointPerFrameThePointerMoved) {
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->AddComponent<engine::Camera>();
    engine::GameObject* board = engine::GameObject::Create("DrawBoard");
    engine::GameObject* line = engine::GameObject::Create("line", board->transform());
    line->AddComponent<engine::LineRenderer>();
    DrawColliderLine* draw = board->AddComponent<DrawColliderLine>();
    // The pattern line is itself a child of the board, which matters for the child count at the
    // end.
    draw->line = line;
    host->RunFrame();

    host->InjectPointerDown({0, 0});
    host->RunFrame();
    ASSERT_TRUE(draw->lr);
    EXPECT_EQ(draw->lr->positionCount(), 1);
    EXPECT_FLOAT_EQ(draw->lr->startWidth(), DrawColliderLine::LineWidth);
    host->RunFrame();  // held still
    host->RunFrame();
    EXPECT_EQ(draw->index, 1);
    // Two frames with movement add one point each to the one from the press, 1 + 2 = 3; the still
    // frames above added none.
    host->InjectPointerMove({50, 0});
    host->RunFrame();
    host->InjectPointerMove({100, 20});
    host->RunFrame();
    EXPECT_EQ(draw->index, 3);
    EXPECT_EQ(draw->colliderPos.size(), 3u);
    EXPECT_EQ(draw->lr->positionCount(), 3);
    host->InjectPointerUp({100, 20});
    host->RunFrame();
    host->InjectPointerMove({300, 300});
    host->RunFrame();
    EXPECT_EQ(draw->index, 3) << "no points while the pointer is up";

    // A new press starts a new stroke; the old one stays.
    engine::LineRenderer* first = draw->lr.get();
    host->InjectPointerDown({-100, -100});
    host->RunFrame();
    EXPECT_NE(draw->lr.get(), first);
    EXPECT_EQ(draw->colliderPos.size(), 1u);
    // The pattern line plus one line for each of the two strokes.
    EXPECT_EQ(board->transform()->childCount(), 3);
    // The finished stroke keeps its three points, although colliderPos has started again at one.
    EXPECT_EQ(first->positionCount(), 3);
}

TEST_F(EffectRelaysTest, AniEventPlaysOnlyOnThePlayWord) {
    engine::GameObject* root = engine::GameObject::Create("Effect");
    engine::GameObject* child = engine::GameObject::Create("Sparks", root->transform());
    engine::ParticleSystem* ps = child->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    // playOnAwake was turned off only after the component had been added, so Stop also ends and
    // clears whatever may have started by then.
    ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    AniEvent* ani = root->AddComponent<AniEvent>();

    ani->Play("play");
    // The system sits on a child and was not handed over: AniEvent found it by itself.
    EXPECT_EQ(ani->ps.get(), ps);
    EXPECT_TRUE(ps->isPlaying());
    ps->Emit(5);
    // The match is exact, so "Play" with a capital stops the particles just as "stop" or an empty
    // word does. Each round starts them again first, which gives the stop something to end, and
    // the count of 0 shows that live particles are removed too.
    for (const char* word : {"stop", "Play", ""}) {
        ani->Play("play");
        ps->Emit(3);
        ani->Play(word);
        EXPECT_FALSE(ps->isEmitting()) << '"' << word << '"';
        EXPECT_EQ(ps->particleCount(), 0) << '"' << word << '"';
    }

    // No particle system below: nothing happens.
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    bare->AddComponent<AniEvent>()->Play("play");
    SUCCEED();
}

// The events of a clip on the effect's object start and stop the particles, the way the
// effect's clips use it.
TEST_F(EffectRelaysTest, AniEventRunsFromTheEventsOfItsObjectsClip) {
    engine::GameObject* root = engine::GameObject::Create("Effect");
    engine::ParticleSystem* ps =
        engine::GameObject::Create("Sparks", root->transform())->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    root->AddComponent<AniEvent>();
    auto* clip = root->AddComponent<engine::Animation>();
    // Each event gives a time, a method and its argument, so the clip calls Play("play") at 0 s
    // and Play("stop") at 0.25 s.
    clip->AddClip({.name = "Burst", .length = 0.5f, .events = {{0.0f, "Play", "play"}, {0.25f, "Play", "stop"}}});
    clip->Play("Burst");
    host->RunFrame();
    EXPECT_TRUE(ps->isEmitting());
    // Enough frames to get past the stop event at 0.25 s.
    for (int i = 0; i < 30; ++i) {
        host->RunFrame();
    }
    EXPECT_FALSE(ps->isEmitting());
}

}  // namespace
