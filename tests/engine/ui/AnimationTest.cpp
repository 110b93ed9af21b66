/*
 * Plays animation clips on a real UI object by stepping the loop a fixed number of times, then
 * checks the transform, the alpha, the events heard and the errors logged. The fixture supplies an
 * image with a probe component beside it; clips are added to an Animation on that same object, or
 * parsed from template JSON. Because every step has the same length, a step count stands for an
 * exact clip time, and the expected values follow from it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Template.h"
#include "engine/ui/Animation.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine {
namespace {

// Receives clip events and notes what it was called with.
class EventProbe : public Component {
public:
    void Ping() { heard.push_back("Ping"); }
    void Say(const std::string& text) { heard.push_back("Say " + text); }
    // Stops the animation from inside one of its own events, so Stop runs while the step that
    // raised the event is still in progress. The Animation must sit on the same object as the
    // probe.
    void StopIt() {
        heard.push_back("StopIt");
        GetComponent<Animation>()->Stop();
    }
    std::vector<std::string> heard;
};

// Steps of 1/64 s: clip times add up exactly.
class AnimationTest : public test::UiTest {
protected:
    // A power of two is exact in binary floating point: 32 steps make precisely 0.5 s and 8 make
    // 0.125 s, so an event at such a time falls on a step boundary. A step of 1/60 would bring
    // rounding into those checks.
    static constexpr double kStep = 1.0 / 64;

    void SetUp() override {
        UiTest::SetUp();
        // Clip events name their function as a string, so each probe method has to be registered
        // under its name before a clip can reach it.
        Messages::Register<EventProbe>("Ping", &EventProbe::Ping);
        Messages::Register<EventProbe>("Say", &EventProbe::Say);
        Messages::Register<EventProbe>("StopIt", &EventProbe::StopIt);
        errorsHook_ = Log::AddHook([this](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Error) {
                errors.push_back(text);
            }
        });
        Canvas* canvas = MakeCanvas();
        image = MakeImage("Thing", canvas->transform(), {100, 100}, {0, 0}, Color::white());
        probe = image->gameObject()->AddComponent<EventProbe>();
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to go before the fixture does.
        Log::RemoveHook(errorsHook_);
        UiTest::TearDown();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            loop_->Step(kStep);
        }
        // Flushes queued log messages into the errors list, so a test can read it right after
        // stepping.
        Log::DeliverPending();
    }
    // An animation made from a template's fields, on the image's object.
    Animation* Load(const std::string& fields) {
        const std::string json = R"({"name": "Clip", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Animation", "fields": )" + fields + "}]}";
        LoadResult<Template> tpl = Template::Parse(json, "test");
        // The fatal ASSERT macros cannot be used in a function that returns a value, so a failed
        // parse is recorded here and ends in a null result, which the caller has to check.
        EXPECT_TRUE(tpl) << tpl.error();
        GameObject* go = tpl ? Object::Instantiate(*tpl, image->transform()->parent()) : nullptr;
        Log::DeliverPending();
        if (go == nullptr) {
            return nullptr;
        }
        // The probe is added only after instantiation, so it hears the events raised by later
        // steps.
        go->AddComponent<EventProbe>();
        return go->GetComponent<Animation>();
    }

    Image* image = nullptr;
    EventProbe* probe = nullptr;
    std::vector<std::string> errors;

private:
    int errorsHook_ = 0;
};

TEST_F(AnimationTest, CurvesDrivePositionScaleTurnAndAlphaAndAOnceClipKeepsItsEnd) {
    auto* ani = image->gameObject()->AddComponent<Animation>();
    AnimationClip clip;
    clip.name = "Show";
    clip.curves = {
        {AnimatedProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 1, 100)},
        {AnimatedProperty::LocalPositionY, AnimationCurve::Linear(0, 10, 1, 10)},
        {AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0, 0, 1, 2)},
        {AnimatedProperty::LocalRotationZ, AnimationCurve::Linear(0, 0, 1, 360)},
        {AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0, 1, 1)},
    };
    ani->AddClip(clip);
    ASSERT_TRUE(ani->Play("Show"));
    // Half of the one-second curves: 0 to 100 gives 50, 0 to 2 gives 1, 0 to 360 gives 180. The Y
    // curve is flat at 10.
    Steps(32);
    EXPECT_FLOAT_EQ(image->transform()->localPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(image->transform()->localPosition().y, 10.0f);
    EXPECT_FLOAT_EQ(image->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(image->transform()->localScale().y, 1.0f) << "a property without a curve stays";
    EXPECT_FLOAT_EQ(image->transform()->localEulerAngles().z, 180.0f);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    // This brings the total to 72 steps, or 1.125 s, past the end: the last values must hold
    // rather than run on or reset, and the turn reads 360, not 0.
    Steps(40);
    EXPECT_FALSE(ani->isPlaying());
    EXPECT_FLOAT_EQ(image->transform()->localPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(image->transform()->localEulerAngles().z, 360.0f);
    EXPECT_FLOAT_EQ(image->color().a, 1.0f);
}

TEST_F(AnimationTest, AlphaGoesToTheCanvasGroupWhenThereIsOne) {
    auto* group = image->gameObject()->AddComponent<CanvasGroup>();
    auto* ani = image->gameObject()->AddComponent<Animation>();
    ani->AddClip({.name = "Fade", .curves = {{AnimatedProperty::Alpha, AnimationCurve::Linear(0, 1, 0.5f, 0)}}});
    ani->Play("Fade");
    Steps(32);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    // The image keeps its own alpha of 1; writing to both would fade it twice.
    EXPECT_FLOAT_EQ(image->color().a, 1.0f);
}

TEST_F(AnimationTest, EventsFireOnceEachAtTheirTimeIncludingTheStartAndTheEnd) {
    auto* ani = image->gameObject()->AddComponent<Animation>();
    ani->AddClip({.name = "Talk",
                  .length = 1.0f,
                  .events = {{0.0f, "Ping", ""}, {0.5f, "Say", "half"}, {1.0f, "Say", "end"}}});
    ani->Play("Talk");
    // The first step covers 0 to 1/64 s and must include its starting point, or an event at time 0
    // would never be raised.
    Steps(1);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"Ping"}));
    Steps(31);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"Ping", "Say half"})) << "at exactly 0.5 s";
    // After 63 steps the clip is at 0.984375 s, so the end event is not yet due. The next step
    // both raises it and finishes the clip.
    Steps(31);
    EXPECT_EQ(probe->heard.size(), 2u);
    Steps(1);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"Ping", "Say half", "Say end"}));
    Steps(64);
    EXPECT_EQ(probe->heard.size(), 3u) << "a Once clip raises nothing after its end";
}

TEST_F(AnimationTest, ALoopingClipRaisesItsEventsOnEveryPass) {
    auto* ani = image->gameObject()->AddComponent<Animation>();
    ani->AddClip({.name = "Spin",
                  .length = 0.25f,
                  .wrapMode = ClipWrapMode::Loop,
                  .curves = {{AnimatedProperty::LocalRotationZ, AnimationCurve::Linear(0, 0, 0.25f, 90)}},
                  .events = {{0.125f, "Ping", ""}}});
    ani->Play("Spin");
    // One pass lasts 16 steps, so 64 steps make four passes with one event each. The time then
    // sits exactly on the seam, where the angle must read as the start's 0 and not the end's 90.
    Steps(64);
    EXPECT_EQ(probe->heard.size(), 4u);
    EXPECT_TRUE(ani->isPlaying());
    EXPECT_NEAR(image->transform()->localEulerAngles().z, 0.0f, 1e-3f);
    Steps(8);
    EXPECT_NEAR(image->transform()->localEulerAngles().z, 45.0f, 1e-3f);
}

TEST_F(AnimationTest, AnEventThatStopsTheClipEndsItsStepAndUnknownNamesAreLogged) {
    auto* ani = image->gameObject()->AddComponent<Animation>();
    // Both events are due in the same step, and the one listed first stops the clip, so the Ping
    // after it must not be raised.
    ani->AddClip({.name = "Halt", .length = 1.0f, .events = {{0.25f, "StopIt", ""}, {0.25f, "Ping", ""}}});
    ani->AddClip({.name = "Deaf", .length = 0.1f, .events = {{0.0f, "Nobody", ""}}});
    ani->Play("Halt");
    Steps(16);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"StopIt"}));
    EXPECT_FALSE(ani->isPlaying());

    EXPECT_FALSE(ani->Play("Missing"));
    ani->Play("Deaf");
    Steps(1);
    // Errors arrive in the order they were caused: first the failed Play, then the event whose
    // function nobody registered. The count also shows that stopping a clip midway logs nothing.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Missing"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Nobody"), std::string::npos) << errors[1];
}

TEST_F(AnimationTest, ATemplateClipPlaysOnActivationAndBrokenPartsAreLoggedAndLeftOut) {
    Animation* ani = Load(R"({"clip": "Intro", "clips": [
        {"name": "Intro", "wrapMode": "Once",
         "curves": {"localPosition.y": [[0, -100], [0.5, 0]], "localScale.z": [[0, 1]], "colour": [[0, 1]],
                    "alpha": "loud"},
         "events": [{"time": 0.5, "function": "Ping"}, {"function": "Ping"}]},
        {"length": 1},
        {"name": "Other", "length": -3, "wrapMode": "Sometimes"}]})");
    ASSERT_NE(ani, nullptr);
    EXPECT_EQ(errors.size(), 6u) << "the property, the keys, the event, the nameless clip, the length, the wrap";
    // The nameless clip is dropped whole, while Other survives its bad length and wrap mode,
    // falling back to Once. In Intro only the faulty curves and event go, leaving the position and
    // scale curves.
    ASSERT_EQ(ani->clips.size(), 2u);
    EXPECT_EQ(ani->clips[0].curves.size(), 2u);
    // No length is given, so it comes from the latest key, at 0.5 s.
    EXPECT_FLOAT_EQ(ani->clips[0].Length(), 0.5f);
    EXPECT_EQ(ani->clips[1].wrapMode, ClipWrapMode::Once);
    EXPECT_TRUE(ani->IsPlaying("Intro")) << "playAutomatically by default";
    Steps(32);
    EXPECT_FLOAT_EQ(ani->transform()->localPosition().y, 0.0f);
    EXPECT_EQ(ani->GetComponent<EventProbe>()->heard, (std::vector<std::string>{"Ping"}));
    // The clip had ended with y at 0. Restarted, one step along a straight line from -100 to 0
    // over 0.5 s gives -96.875, so a value below -90 shows that it began again from its first key.
    ani->gameObject()->SetActive(false);
    ani->gameObject()->SetActive(true);
    Steps(1);
    EXPECT_LT(ani->transform()->localPosition().y, -90.0f) << "every activation plays it again";
}

}  // namespace
}  // namespace engine
