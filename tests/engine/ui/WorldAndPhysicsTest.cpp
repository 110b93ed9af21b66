/*
 * Exercises cameras, line drawing, render textures, particles and 2D contacts against small scenes
 * whose expected values can be worked out by hand. A test builds its objects through the engine,
 * moves the system on with an explicit call such as Render, Simulate or Step, then reads back
 * pixels, particle counts or a log of events. Time passes only by the amounts handed to those
 * calls, so results don't depend on the machine's speed. Physics, the main camera and the random
 * generator are reached through static calls, so the fixture clears the physics for each test and
 * the seed test sets the generator itself.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/base/Random.h"
#include "engine/ui/Camera.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Physics2D.h"
#include "engine/ui/RenderTexture.h"

namespace engine::test {
namespace {

class WorldTest : public UiTest {
protected:
    // The base fixture goes first. The physics world is reached statically, so without the clear a
    // test could meet contacts left by the one before it.
    void SetUp() override {
        UiTest::SetUp();
        Physics2D::Clear();
    }
};

TEST_F(WorldTest, CameraConvertsBetweenViewportScreenAndWorld) {
    Application::SetScreenSize(1000, 500);
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({10, 20, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(5);  // 10 units high, 20 wide at 2:1
    // Viewport (1, 1) is the top right corner and z is the distance in front of the camera: x = 10
    // + 20 / 2, y = 20 + 5, z = -10 + 10.
    Vector3 w = cam->ViewportToWorldPoint({1, 1, 10});
    EXPECT_NEAR(w.x, 20, 1e-4f);
    EXPECT_NEAR(w.y, 25, 1e-4f);
    EXPECT_NEAR(w.z, 0, 1e-4f);
    // The camera's own x and y land in the middle of the 1000 x 500 screen.
    Vector3 s = cam->WorldToScreenPoint({10, 20, 0});
    EXPECT_NEAR(s.x, 500, 1e-3f);
    EXPECT_NEAR(s.y, 250, 1e-3f);
    // Screen (0, 0) is the bottom left corner, since y comes out as 20 - 5 = 15 and not 25.
    Vector3 back = cam->ScreenToWorldPoint({0, 0, 1});
    EXPECT_NEAR(back.x, 0, 1e-4f);
    EXPECT_NEAR(back.y, 15, 1e-4f);
    EXPECT_EQ(Camera::main(), cam);
}

TEST_F(WorldTest, TheMainCameraFollowsEveryChangeThatCanChooseAnother) {
    auto* first = GameObject::Create("First")->AddComponent<Camera>();
    auto* second = GameObject::Create("Second")->AddComponent<Camera>();
    first->SetDepth(0);
    second->SetDepth(1);
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::main(), first);  // asked again with nothing changed

    // The lowest depth wins: -1 now comes before the first camera's 0. From here on the second
    // camera is the preferred one, so each later answer of "first" shows that the second was ruled
    // out.
    second->SetDepth(-1);
    EXPECT_EQ(Camera::main(), second) << "depth";
    second->SetTargetTexture(std::make_shared<RenderTexture>(4, 4));
    EXPECT_EQ(Camera::main(), first) << "a camera with a target is never the main one";
    second->SetTargetTexture(nullptr);
    EXPECT_EQ(Camera::main(), second) << "target removed";
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first) << "disabled";
    // Enabled again before its object is switched off, so that the inactive object is the only
    // reason left to pass it over.
    second->SetEnabled(true);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first) << "inactive object";
    second->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), second) << "active again";
    // Destroyed at once, as the very next line asks for the main camera with no frame in between.
    Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(Camera::main(), first) << "destroyed";
    Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr) << "none left";
}

TEST_F(WorldTest, CameraRendersLinesIntoItsTargetTexture) {
    GameObject* camGo = GameObject::Create("PaintCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(50);  // 100 x 100 units onto 100 x 100 pixels
    auto target = std::make_shared<RenderTexture>(100, 100);
    cam->SetTargetTexture(target);
    cam->SetBackgroundColor(Color::black());

    auto* line = GameObject::Create("Brush")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {-40, 0, 0});
    line->SetPosition(1, {40, 0, 0});
    line->SetStartWidth(10);
    line->SetEndWidth(10);
    line->SetStartColor(Color::white());
    line->SetEndColor(Color::white());

    cam->Render();
    // One unit is one pixel and the world origin is at pixel (50, 50), so the line covers columns
    // 10 to 90 and rows 45 to 55.
    EXPECT_EQ(target->GetPixel(50, 50).r, 255);  // on the line
    EXPECT_EQ(target->GetPixel(50, 20).r, 0);    // above it
    EXPECT_EQ(target->GetPixel(95, 50).r, 0);    // past its end

    // Without clearing, a second stroke adds to the first.
    cam->SetClearFlags(Camera::ClearFlags::Nothing);
    line->SetPosition(0, {0, -40, 0});
    line->SetPosition(1, {0, 40, 0});
    cam->Render();
    // The line itself is now vertical, over columns 45 to 55, so white at column 20 can only be
    // left from the first render.
    EXPECT_EQ(target->GetPixel(20, 50).r, 255);
    EXPECT_EQ(target->GetPixel(50, 85).r, 255);
    // An out-of-range point is refused and changes nothing.
    line->SetPosition(5, {1, 1, 1});
    EXPECT_EQ(line->positionCount(), 2);
}

TEST_F(WorldTest, APerspectiveCameraDrawsLineWidthsAtTheirDepth) {
    // 90 degrees onto 100 x 100 pixels: at depth d the view is 2 d units high, so a line of width
    // 2 covers 100 / d pixels across.
    GameObject* camGo = GameObject::Create("PaintCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographic(false);
    cam->SetFieldOfView(90);
    // If this size were used, a unit would be 10 pixels at any depth and the line would reach 10
    // pixels either side, turning the outside samples white.
    cam->SetOrthographicSize(5);  // not this camera's scale
    auto target = std::make_shared<RenderTexture>(100, 100);
    cam->SetTargetTexture(target);
    cam->SetBackgroundColor(Color::black());
    auto* line = GameObject::Create("Brush")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetStartWidth(2);
    line->SetEndWidth(2);
    line->SetStartColor(Color::white());
    line->SetEndColor(Color::white());
    struct Case {
        float z;           // world z of the line; the camera stands at -10
        int halfWidthPx;   // half its width on the target, whole pixels
    };
    // At z 0 the depth is 10, a unit is 5 pixels and half the width is 5. At z 10 the depth is 20,
    // a unit is 2.5 pixels and half the width is 2.5, cut to 2. Samples sit one pixel inside and
    // two outside, which leaves room for rounding at the edge.
    for (const Case& c : {Case{0, 5}, Case{10, 2}}) {
        line->SetPosition(0, {-5, 0, c.z});
        line->SetPosition(1, {5, 0, c.z});
        // The second case relies on this render clearing the target first: its outside samples, 4
        // pixels from the middle, were white in the first case.
        cam->Render();
        EXPECT_EQ(target->GetPixel(50, 50 - (c.halfWidthPx - 1)).r, 255) << "inside, z " << c.z;
        EXPECT_EQ(target->GetPixel(50, 50 + (c.halfWidthPx - 1)).r, 255) << "inside, z " << c.z;
        EXPECT_EQ(target->GetPixel(50, 50 - (c.halfWidthPx + 2)).r, 0) << "outside, z " << c.z;
        EXPECT_EQ(target->GetPixel(50, 50 + (c.halfWidthPx + 2)).r, 0) << "outside, z " << c.z;
    }
}

TEST_F(WorldTest, RenderTextureCopiesAndComposites) {
    RenderTexture a(4, 4);
    RenderTexture b(4, 4);
    a.Clear({1, 0, 0, 1});
    b.Clear({0, 0, 0, 0});
    // Fills the left two columns over the full height; the right two keep alpha 0.
    b.FillQuad({Vector2{0, 0}, Vector2{2, 0}, Vector2{2, 4}, Vector2{0, 4}}, {0, 0, 1, 1});
    a.DrawOver(b);
    EXPECT_EQ(a.GetPixel(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(a.GetPixel(3, 0), (Color32{255, 0, 0, 255}));  // transparent parts leave it
    RenderTexture c(4, 4);
    c.CopyFrom(a);
    EXPECT_EQ(c.GetPixel(3, 3), (Color32{255, 0, 0, 255}));
}

TEST_F(WorldTest, ParticlesEmitAtTheirRateAndDieAfterTheirLifetime) {
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 10;
    ps->startLifetime = 1;
    ps->Play();
    for (int i = 0; i < 5; ++i) {
        ps->Simulate(0.1f);
    }
    // Five steps of 0.1 s at 10 particles a second give 5, and none has yet reached its lifetime
    // of 1 s.
    EXPECT_EQ(ps->particleCount(), 5);
    // This stop ends emission but lets living particles age. The 1.1 s that follow outlast even
    // the newest one, with a step to spare for rounding.
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmitting);
    for (int i = 0; i < 11; ++i) {
        ps->Simulate(0.1f);
    }
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    ps->Emit(3);
    // No Simulate follows, so the three particles must go in the stop itself.
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

// The directions of the particles of one playback of a second.
std::vector<float> Playback(ParticleSystem& ps) {
    // Clearing first keeps particles of an earlier playback out of the result, and stopping makes
    // Play a fresh start that takes up the seed again.
    ps.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    ps.Play();
    for (int i = 0; i < 10; ++i) {
        ps.Simulate(0.1f);
    }
    std::vector<float> out;
    for (const ParticleSystem::Particle& p : ps.particles()) {
        out.push_back(p.velocity.x);
    }
    return out;
}

TEST_F(WorldTest, AFixedSeedRepeatsItsParticlesAndAnAutomaticSeedDrawsANewSequence) {
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    // A wide angle spreads the directions, so that the x velocities differ with the random draws.
    ps->shapeAngle = 60;
    ps->useAutoRandomSeed = false;
    ps->randomSeed = 42;
    const std::vector<float> first = Playback(*ps);
    // Stops here on a wrong count, since two empty playbacks would compare equal and prove
    // nothing.
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(Playback(*ps), first);
    ps->randomSeed = 43;
    EXPECT_NE(Playback(*ps), first);

    ps->useAutoRandomSeed = true;
    Random::InitState(7);
    const std::vector<float> drawn = Playback(*ps);
    // The second playback takes its seed from further along the engine's generator, so it differs.
    // Putting the generator back to 7 below must bring the first one back, which holds only if
    // nothing else draws from it in between.
    EXPECT_NE(Playback(*ps), drawn);
    Random::InitState(7);
    EXPECT_EQ(Playback(*ps), drawn) << "drawn from the engine's generator";
}

// Logs contact events as "object:kind:other".
class ContactLog : public Component, public ITriggerHandler2D, public ICollisionHandler2D {
public:
    void OnTriggerEnter2D(Collider2D& other) override { log->push_back(name() + ":trigger:" + other.name()); }
    void OnTriggerExit2D(Collider2D& other) override { log->push_back(name() + ":exit:" + other.name()); }
    void OnCollisionEnter2D(Collision2D& c) override {
        log->push_back(name() + ":collision:" + c.gameObject->name());
    }
    // Shared by the objects of a test so that their events keep one common order. It must be set
    // before the first physics step, because the handlers use it without a null check.
    std::shared_ptr<std::vector<std::string>> log;
};

struct ContactCase {
    const char* name;
    bool capsuleA;
    bool triggerA;
    // The cases use 0 for dynamic, 1 for kinematic and 2 for static, cast straight to the engine's
    // enum; renumbering that enum would change what they test.
    int bodyA;  // -1 none, else a body type
    int bodyB;
    float distance;  // centre distance on x; both shapes are 1 wide
    std::vector<std::string> expected;
};

TEST_F(WorldTest, ContactsNeedAMovingBodyAndReportTriggersAndCollisions) {
    const std::vector<ContactCase> cases = {
        {"boxes overlapping, one dynamic", false, false, 0, -1, 0.5f, {"A:collision:B", "B:collision:A"}},
        {"trigger overlapping", false, true, -1, 1, 0.5f, {"A:trigger:B", "B:trigger:A"}},
        {"apart", false, false, 0, -1, 2.0f, {}},
        {"no body at all", false, false, -1, -1, 0.5f, {}},
        {"static against static", false, false, 2, 2, 0.5f, {}},
        {"kinematic without a trigger", false, false, 1, -1, 0.5f, {}},
        {"capsule touching a box", true, true, 1, -1, 0.9f, {"A:trigger:B", "B:trigger:A"}},
        {"capsule beside a box", true, true, 1, -1, 1.2f, {}},
    };
    for (const ContactCase& c : cases) {
        // Each case needs an empty scene and physics world. The framework has already run SetUp
        // once and will run TearDown after the last case, so calling them in this order keeps the
        // pairs matched.
        TearDown();
        SetUp();
        auto log = std::make_shared<std::vector<std::string>>();
        GameObject* a = GameObject::Create("A");
        GameObject* b = GameObject::Create("B");
        b->transform()->SetPosition({c.distance, 0, 0});
        Collider2D* ca = nullptr;
        if (c.capsuleA) {
            auto* cap = a->AddComponent<CapsuleCollider2D>();
            // Half the width is 0.5, so the capsule's side is at x 0.5. The box starts at 0.4 when
            // 0.9 away, which overlaps, and at 0.7 when 1.2 away, which doesn't.
            cap->size = {1, 2};
            ca = cap;
        } else {
            ca = a->AddComponent<BoxCollider2D>();
        }
        // Only A is ever a trigger; one trigger in the pair is enough for both objects to get
        // trigger events in place of collisions.
        ca->isTrigger = c.triggerA;
        b->AddComponent<BoxCollider2D>();
        if (c.bodyA >= 0) {
            a->AddComponent<Rigidbody2D>()->bodyType = static_cast<Rigidbody2D::BodyType>(c.bodyA);
        }
        if (c.bodyB >= 0) {
            b->AddComponent<Rigidbody2D>()->bodyType = static_cast<Rigidbody2D::BodyType>(c.bodyB);
        }
        a->AddComponent<ContactLog>()->log = log;
        b->AddComponent<ContactLog>()->log = log;
        Physics2D::Step();
        Physics2D::Step();  // a lasting contact is reported once
        // The order counts too: A's event is expected before B's.
        EXPECT_EQ(*log, c.expected) << c.name;
    }
}

TEST_F(WorldTest, TriggerExitWhenTheObjectsPart) {
    auto log = std::make_shared<std::vector<std::string>>();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->AddComponent<BoxCollider2D>()->isTrigger = true;
    a->AddComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;
    b->AddComponent<BoxCollider2D>();
    // Only A logs, so B's side of the contact doesn't appear in the expected list.
    a->AddComponent<ContactLog>()->log = log;
    // Both objects still stand at the same place, and this step has to record the contact before a
    // later one can report its end.
    Physics2D::Step();
    // Five units apart is well clear for shapes 1 wide. The object is moved through its transform,
    // and the next step must notice that.
    b->transform()->SetPosition({5, 0, 0});
    Physics2D::Step();
    EXPECT_EQ(*log, (std::vector<std::string>{"A:trigger:B", "A:exit:B"}));
}

}  // namespace
}  // namespace engine::test
