#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../engine/ui/UiTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/Material.h"
#include "engine/ui/Physics.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/Shader.h"
#include "engine/ui/SpriteRenderer.h"
#include "widgets/GuaCaiPiao.h"
#include "widgets/MaskController.h"
#include "widgets/WidgetComponents.h"

namespace widgets {
namespace {

using engine::Color32;
using engine::RenderTexture;
using engine::Vector3;

constexpr int kPaintLayer = 8;
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// A card of 4 x 4 world units at z 10 under the main camera (10 units high on the 1080 x 1920
// screen). The paint camera sees the same 4 x 4 units onto 40 x 40 textures: a texel is 0.1
// units. Its culling mask holds only the brush's layer.
class GuaCaiPiaoTest : public engine::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterWidgetComponents();
        hook_ = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) {
                errors.push_back(text);
            }
        });
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();

        cover = engine::GameObject::Create("Cover");
        cover->transform()->SetPosition({0, 0, 10});
        cover->AddComponent<engine::BoxCollider>()->size = {4, 4, 0.2f};

        engine::GameObject* paint = engine::GameObject::Create("PaintCamera");
        paintCamera = paint->AddComponent<engine::Camera>();
        paintCamera->SetOrthographicSize(2);
        paintCamera->SetCullingMask(engine::Layers::Mask(kPaintLayer));
        paintCamera->SetBackgroundColor(engine::Color::black());
        mask = std::make_shared<RenderTexture>(40, 40);
        paintCamera->SetTargetTexture(mask);

        engine::GameObject* brushGo = engine::GameObject::Create("Brush");
        brushGo->SetLayer(kPaintLayer);
        brush = brushGo->AddComponent<engine::LineRenderer>();

        card = engine::GameObject::Create("Card")->AddComponent<GuaCaiPiao>();
        card->rtCamera = engine::Ref<engine::Camera>(paintCamera);
        card->lineBrush = engine::Ref<engine::LineRenderer>(brush);
        card->currentRT = std::make_shared<RenderTexture>(40, 40);
        card->previrousRT = std::make_shared<RenderTexture>(40, 40);
        card->blitMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Scratch/Composite"));
        card->renderMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Scratch/Cover"));
        card->brushWidth = 0.4f;
    }
    void TearDown() override {
        engine::Log::RemoveHook(hook_);
        UiTest::TearDown();
    }

    // Runs the set-up (Start) with one frame.
    void Begin() { loop_->Step(1.0f / 60.0f); }

    // The screen point over a world point of the card.
    static Vector3 Screen(float x, float y) {
        return engine::Camera::main()->WorldToScreenPoint({x, y, 10});
    }
    // The texel of the paint textures that shows world point (x, y).
    static Color32 At(const RenderTexture& t, float x, float y) {
        return t.GetPixel(static_cast<int>((x + 2.0f) * 10.0f), static_cast<int>((2.0f - y) * 10.0f));
    }
    static bool Lit(const RenderTexture& t, float x, float y) { return At(t, x, y).r > 127; }
    static int LitCount(const RenderTexture& t) {
        int n = 0;
        for (int y = 0; y < t.height(); ++y) {
            for (int x = 0; x < t.width(); ++x) {
                n += t.GetPixel(x, y).r > 127 ? 1 : 0;
            }
        }
        return n;
    }
    static std::vector<Color32> Pixels(const RenderTexture& t) {
        std::vector<Color32> out;
        for (int y = 0; y < t.height(); ++y) {
            for (int x = 0; x < t.width(); ++x) {
                out.push_back(t.GetPixel(x, y));
            }
        }
        return out;
    }
    // A frame in which the R key goes down.
    void PressR() {
        engine::InputEvent key;
        key.type = engine::InputEvent::Type::KeyDown;
        key.key = engine::KeyCode::R;
        engine::Input::BeginFrame();
        engine::Input::Apply(key, 1920);
        loop_->Step(1.0f / 60.0f);
    }
    void Stroke(std::initializer_list<engine::Vector2> points) {
        card->MouseDown();
        for (engine::Vector2 p : points) {
            card->MouseDrag(Screen(p.x, p.y));
        }
        card->MouseUp();
    }

    engine::GameObject* cover = nullptr;
    engine::Camera* paintCamera = nullptr;
    std::shared_ptr<RenderTexture> mask;
    engine::LineRenderer* brush = nullptr;
    GuaCaiPiao* card = nullptr;
    std::vector<std::string> errors;

private:
    int hook_ = 0;
};

TEST_F(GuaCaiPiaoTest, SetUpBindsTheMaterialsAndPaintsTheStartLineIntoTheMask) {
    Begin();
    EXPECT_EQ(card->renderTexture(), mask);
    EXPECT_EQ(card->renderMaterial->GetTexture("BlitTex"), mask->texture());
    EXPECT_EQ(card->blitMaterial->GetTexture("_CurrentRT"), card->currentRT->texture());
    EXPECT_EQ(card->blitMaterial->GetTexture("_PrevirousRT"), card->previrousRT->texture());
    // The matrix takes the paint camera's view corners to the clip corners.
    const engine::Matrix4x4 vp = card->renderMaterial->GetMatrix("paintCameraVP");
    const Vector3 corner = vp.MultiplyPoint({2, 2, 10});
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
    // The brush's start line (0, 0)-(0, 4) with the editor's clear settings, then the composite.
    ASSERT_EQ(brush->positionCount(), 2);
    EXPECT_EQ(brush->GetPosition(1), (Vector3{0, 4, 0}));
    EXPECT_EQ(brush->startWidth(), 0.4f);
    EXPECT_TRUE(Lit(*mask, 0.05f, 1.0f));
    EXPECT_FALSE(Lit(*mask, 0.05f, -1.0f));
    EXPECT_FALSE(Lit(*mask, 1.0f, 1.0f));
    EXPECT_EQ(card->prePos(), GuaCaiPiao::kNoPoint);
    EXPECT_TRUE(errors.empty());
}

TEST_F(GuaCaiPiaoTest, PressClearsTheStrokeTexturesButNotTheMask) {
    Begin();
    const auto maskBefore = Pixels(*mask);
    card->MouseDown();
    // Opaque black with the brush where it lies: the start line before the first stroke.
    for (const auto& rt : {card->currentRT, card->previrousRT}) {
        EXPECT_EQ(At(*rt, 1.0f, -1.0f), kBlack);
        EXPECT_EQ(At(*rt, 0.05f, 1.0f), kWhite);
    }
    EXPECT_EQ(Pixels(*mask), maskBefore);
    EXPECT_EQ(paintCamera->targetTexture(), card->currentRT);
    EXPECT_EQ(paintCamera->clearFlags(), engine::Camera::ClearFlags::Nothing);
}

TEST_F(GuaCaiPiaoTest, PaintStepsFollowTheEventTable) {
    Begin();
    card->MouseDown();
    // A press without movement: the stroke starts at the hit, both brush points the same.
    card->MouseDrag(Screen(-1.0f, -1.0f));
    EXPECT_NEAR(card->prePos().x, -1.0f, 1e-3f);
    EXPECT_NEAR(card->prePos().z, 9.9f, 1e-3f);  // the card's front face
    EXPECT_EQ(brush->GetPosition(0), brush->GetPosition(1));
    // The second step joins the last point with one segment, added to the mask by the composite.
    card->MouseDrag(Screen(1.0f, -1.0f));
    EXPECT_TRUE(Lit(*mask, 0.0f, -1.0f));
    EXPECT_TRUE(Lit(*mask, 0.95f, -1.0f));
    EXPECT_FALSE(Lit(*mask, 0.0f, -1.5f));  // the brush is 0.4 wide
    EXPECT_EQ(Pixels(*card->previrousRT), Pixels(*card->currentRT));
    // A step off the card changes nothing.
    const auto before = Pixels(*mask);
    const Vector3 last = card->prePos();
    card->MouseDrag(Screen(2.5f, 3.0f));
    EXPECT_EQ(Pixels(*mask), before);
    EXPECT_EQ(card->prePos(), last);
    // Coming back joins the last hit to the new one with a straight segment.
    card->MouseDrag(Screen(1.0f, 1.0f));
    EXPECT_TRUE(Lit(*mask, 1.0f, 0.0f));
    // A release ends the stroke: the next one starts at its own point.
    card->MouseUp();
    EXPECT_EQ(card->prePos(), GuaCaiPiao::kNoPoint);
    card->MouseDown();
    card->MouseDrag(Screen(-1.0f, 1.5f));
    EXPECT_EQ(brush->GetPosition(0), brush->GetPosition(1));
    EXPECT_FALSE(Lit(*mask, 0.5f, 1.125f));  // not joined to (1, 1)
    // Rubbed stays rubbed: the press cleared the stroke textures, the mask kept the old strokes.
    EXPECT_TRUE(Lit(*mask, 0.0f, -1.0f));
    EXPECT_FALSE(Lit(*card->currentRT, 0.0f, -1.0f));
}

TEST_F(GuaCaiPiaoTest, BrushWidthChangesApplyFromTheNextStep) {
    Begin();
    card->MouseDown();
    card->MouseDrag(Screen(-1.5f, 0.0f));
    card->MouseDrag(Screen(-0.5f, 0.0f));
    card->brushWidth = 1.6f;
    EXPECT_FALSE(Lit(*mask, -1.0f, 0.5f));
    card->MouseDrag(Screen(1.5f, 0.0f));
    EXPECT_EQ(brush->endWidth(), 1.6f);
    EXPECT_TRUE(Lit(*mask, 1.0f, 0.5f));
    EXPECT_FALSE(Lit(*mask, -1.0f, 0.5f));
}

TEST_F(GuaCaiPiaoTest, ResetClearsAllThreeTexturesEvenMidStroke) {
    Begin();
    card->MouseDown();
    card->MouseDrag(Screen(-1.0f, 0.0f));
    card->MouseDrag(Screen(1.0f, 0.0f));
    ASSERT_GT(LitCount(*mask), 0);
    const Vector3 open = card->prePos();

    PressR();
    engine::Input::BeginFrame();

    for (const auto& rt : {mask, card->currentRT, card->previrousRT}) {
        EXPECT_EQ(LitCount(*rt), 0);
        EXPECT_EQ(At(*rt, 0.0f, 0.0f), kBlack);
    }
    EXPECT_EQ(card->prePos(), open);
    EXPECT_EQ(brush->GetPosition(0), GuaCaiPiao::kNoPoint);
    EXPECT_EQ(paintCamera->targetTexture(), card->currentRT);
    EXPECT_EQ(paintCamera->clearFlags(), engine::Camera::ClearFlags::Nothing);
    // The stroke goes on from prePos on the cleared textures.
    card->MouseDrag(Screen(1.0f, 1.0f));
    EXPECT_TRUE(Lit(*mask, 1.0f, 0.5f));
    EXPECT_FALSE(Lit(*mask, -1.0f, 0.0f));
}

TEST_F(GuaCaiPiaoTest, PressShowsTheLastSegmentButAfterAResetPlainBlack) {
    Begin();
    Stroke({{-1.0f, 0.0f}, {1.0f, 0.0f}});
    card->MouseDown();  // the brush still lies on the last segment
    EXPECT_TRUE(Lit(*card->currentRT, 0.0f, 0.0f));

    PressR();
    card->MouseDown();
    EXPECT_EQ(LitCount(*card->currentRT), 0);
    EXPECT_EQ(LitCount(*card->previrousRT), 0);
    EXPECT_EQ(At(*card->currentRT, 0.0f, 0.0f), kBlack);
}

TEST_F(GuaCaiPiaoTest, RaysIgnoreTheIgnoreRaycastLayerAndNeedAMainCamera) {
    Begin();
    card->MouseDown();
    cover->SetLayer(engine::Layers::kIgnoreRaycast);
    card->MouseDrag(Screen(0.0f, 0.0f));
    EXPECT_EQ(card->prePos(), GuaCaiPiao::kNoPoint);
    cover->SetLayer(engine::Layers::kDefault);
    engine::Camera::main()->gameObject()->SetActive(false);
    card->MouseDrag({540, 960, 0});
    card->MouseDrag({540, 960, 0});
    EXPECT_EQ(card->prePos(), GuaCaiPiao::kNoPoint);
    EXPECT_EQ(errors.size(), 1u);  // logged once
}

TEST_F(GuaCaiPiaoTest, CoverTurnsClearWhereTheMaskIsBright) {
    auto* cover_sprite = cover->AddComponent<engine::SpriteRenderer>();
    cover_sprite->SetSprite(engine::Image::WhiteSprite());
    cover_sprite->SetMaterial(card->renderMaterial);
    cover->transform()->SetLocalScale({100, 100, 1});  // the 4-pixel sprite at 100 per unit: 4 x 4 units
    cover->GetComponent<engine::BoxCollider>()->size = {0.04f, 0.04f, 0.002f};
    Begin();
    Stroke({{-1.0f, -1.0f}, {1.0f, -1.0f}});

    // Draw the cover as the main camera sees it and read the shaded picture back.
    std::vector<engine::WorldQuad> quads;
    cover_sprite->CollectQuads(engine::WorldRenderers::CameraView(*engine::Camera::main(), 1080, 1920), quads);
    ASSERT_EQ(quads.size(), 1u);
    const engine::Texture& shaded = *quads[0].texture;
    auto alphaAt = [&](float x, float y) {
        return shaded.GetPixel(static_cast<int>((x + 2.0f) / 4.0f * shaded.width()),
                               static_cast<int>((2.0f - y) / 4.0f * shaded.height()))
            .a;
    };
    EXPECT_EQ(alphaAt(0.0f, -1.0f), 0);    // rubbed
    EXPECT_EQ(alphaAt(0.0f, 1.0f), 0);     // the start line of the set-up
    EXPECT_EQ(alphaAt(1.0f, 1.0f), 255);   // untouched
    EXPECT_EQ(alphaAt(-1.0f, 0.0f), 255);
}

TEST_F(GuaCaiPiaoTest, MissingReferencesAreLoggedOnceAndTheirStepsSkipped) {
    card->rtCamera = {};
    card->lineBrush = {};
    Begin();
    const size_t atStart = errors.size();
    EXPECT_GE(atStart, 2u);
    for (int i = 0; i < 3; ++i) {
        card->MouseDown();
        card->MouseDrag(Screen(0.0f, 0.0f));
        card->MouseUp();
    }
    EXPECT_EQ(errors.size(), atStart);  // nothing new: each missing reference is told once
    EXPECT_EQ(card->renderTexture(), nullptr);
    EXPECT_EQ(LitCount(*mask), 0);
    bool named = false;
    for (const std::string& e : errors) {
        named = named || e.find("rtCamera") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

TEST_F(GuaCaiPiaoTest, MaskControllerFeedsPressDragAndRelease) {
    auto* controller = engine::GameObject::Create("Input")->AddComponent<MaskController>();
    controller->guaCaiPiao = engine::Ref<GuaCaiPiao>(card);
    Begin();
    const Vector3 p = Screen(-1.0f, -1.0f);
    auto send = [](engine::InputEvent::Type type, Vector3 screen) {
        engine::InputEvent e;
        e.type = type;
        e.position = {screen.x, 1920.0f - screen.y};
        e.button = 0;
        engine::Input::Apply(e, 1920);
    };
    engine::Input::BeginFrame();
    send(engine::InputEvent::Type::MouseMove, p);
    send(engine::InputEvent::Type::MouseDown, p);
    loop_->Step(1.0f / 60.0f);
    // The press frame both clears the strokes and takes the first step.
    EXPECT_NEAR(card->prePos().x, -1.0f, 1e-2f);
    EXPECT_EQ(paintCamera->clearFlags(), engine::Camera::ClearFlags::Nothing);
    engine::Input::BeginFrame();
    send(engine::InputEvent::Type::MouseMove, Screen(1.0f, -1.0f));
    loop_->Step(1.0f / 60.0f);
    EXPECT_TRUE(Lit(*mask, 0.0f, -1.0f));
    engine::Input::BeginFrame();
    send(engine::InputEvent::Type::MouseUp, Screen(1.0f, -1.0f));
    loop_->Step(1.0f / 60.0f);
    EXPECT_EQ(card->prePos(), GuaCaiPiao::kNoPoint);
}

TEST_F(GuaCaiPiaoTest, TemplateFieldsNameTheSceneAssetsAndHoldTheBrushWidth) {
    std::vector<std::string> warnings;
    const int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Warning) {
            warnings.push_back(text);
        }
    });
    const char* json = R"({
      "name": "Scratch",
      "children": [
        {"name": "Paint", "components": [{"type": "Camera", "fields": {"targetTexture": "RenderTextures/ScratchMask"}}]},
        {"name": "Brush", "layer": 8, "components": [{"type": "LineRenderer"}]},
        {"name": "Card", "components": [{"type": "GuaCaiPiao", "fields": {
          "rtCamera": {"ref": "Paint"}, "lineBrush": {"ref": "Brush"},
          "currentRT": "RenderTextures/ScratchStroke", "previrousRT": "RenderTextures/ScratchPreviousStroke",
          "blitMaterial": "Materials/ScratchComposite", "renderMaterial": "Materials/ScratchCover",
          "brushWidth": 9}}]}
      ]
    })";
    engine::LoadResult<engine::Template> tpl = engine::Template::Parse(json, "test");
    ASSERT_TRUE(tpl) << tpl.error();
    engine::GameObject* root = engine::Object::Instantiate(*tpl, nullptr);
    ASSERT_NE(root, nullptr);
    engine::Log::DeliverPending();
    engine::Log::RemoveHook(hook);
    const auto* made = root->GetComponentInChildren<GuaCaiPiao>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->brushWidth, GuaCaiPiao::kMaxBrushWidth);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("brushWidth"), std::string::npos);
    ASSERT_NE(made->rtCamera.get(), nullptr);
    EXPECT_EQ(made->rtCamera->targetTexture(), engine::RenderTexture::Load("RenderTextures/ScratchMask"));
    EXPECT_EQ(made->lineBrush->gameObject()->layer(), 8);
    ASSERT_NE(made->currentRT, nullptr);
    EXPECT_NE(made->currentRT, made->previrousRT);
    EXPECT_EQ(made->blitMaterial->shader()->name(), "Scratch/Composite");
    EXPECT_EQ(made->renderMaterial->shader()->name(), "Scratch/Cover");
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace widgets
