/*
 * Checks materials from their stored properties up to the pixels they produce. Shaders registered
 * by the tests are factories: they get a material and a main texture and return a program that is
 * run for each fragment, either by Graphics::Blit over a whole target or by a sprite drawn through
 * a camera. The camera tests share a scene scale of 10 pixels per world unit, which turns world
 * positions into the probed pixels. Logged errors are collected by the fixture, so the loading
 * tests can count them.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Material.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/Shader.h"
#include "engine/ui/SpriteRenderer.h"

namespace engine::test {
namespace {

class MaterialTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The hook captures this, so it must not outlive the fixture. Messages of other types are
        // dropped, which lets tests compare the exact number of errors.
        hook_ = Log::AddHook([this](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Error) {
                errors.push_back(text);
            }
        });
    }
    void TearDown() override {
        Log::RemoveHook(hook_);
        UiTest::TearDown();
    }

    // A 100 x 100 target seeing 10 x 10 world units round the origin.
    Camera* MakeCamera(int cullingMask = Layers::kEverything) {
        GameObject* go = GameObject::Create("Camera");
        // Placed back along z so that sprites at z = 0 lie in front of the camera.
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        // The orthographic size is half the visible height: 5 gives 10 units over 100 pixels. A
        // world point (x, y) therefore lands at pixel (50 + 10x, 50 - 10y).
        cam->SetOrthographicSize(5);
        cam->SetBackgroundColor(Color::black());
        cam->SetTargetTexture(std::make_shared<RenderTexture>(100, 100));
        cam->SetCullingMask(cullingMask);
        return cam;
    }
    // A 2 x 2 sprite: red, green on top; blue, white below; 1 pixel per unit, 4 x 4 units.
    static std::shared_ptr<const Sprite> Quadrants() {
        // RGBA bytes, with the top row first. The sprite's last argument is 0.5 pixels per unit,
        // so 2 pixels span 2 / 0.5 = 4 units.
        const std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        auto texture = Texture::Create(2, 2, px, "quadrants").value();
        // Point filtering keeps hard edges between the four texels; blending would change the
        // exact colours the tests expect.
        texture->SetFilter(Texture::Filter::Point);
        return std::make_shared<Sprite>("quadrants", texture, RectI{0, 0, 2, 2}, SpriteBorder{}, Vector2{0.5f, 0.5f},
                                        0.5f);
    }
    static SpriteRenderer* MakeSprite(const char* name, Vector3 position, int layer = Layers::kDefault) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(Quadrants());
        return sr;
    }

    std::vector<std::string> errors;

private:
    int hook_ = 0;
};

TEST_F(MaterialTest, PropertiesAreKeptByNameAndKind) {
    Material m(Shader::Find("Sprites/Default"));
    auto texture = Texture::Filled(2, 2, Color32{1, 2, 3, 4});
    m.SetTexture("_Main", texture);
    m.SetMatrix("_VP", Matrix4x4::Scale({2, 2, 2}));
    m.SetFloat("_Cut", 0.25f);
    m.SetColor("_Tint", Color{1, 0, 0, 1});
    EXPECT_EQ(m.GetTexture("_Main"), texture);
    EXPECT_EQ(m.GetMatrix("_VP"), Matrix4x4::Scale({2, 2, 2}));
    EXPECT_EQ(m.GetFloat("_Cut"), 0.25f);
    EXPECT_EQ(m.GetColor("_Tint"), (Color{1, 0, 0, 1}));
    // Missing names and names of another kind read the kind's empty value.
    EXPECT_FALSE(m.HasProperty("_None"));
    EXPECT_EQ(m.GetTexture("_None"), nullptr);
    // _Cut exists but holds a float, so reading it as a matrix gives the identity, just as a
    // missing name would.
    EXPECT_EQ(m.GetMatrix("_Cut"), Matrix4x4::identity());
    EXPECT_EQ(m.GetFloat("_Tint"), 0.0f);
    // Setting a name again replaces it, kind and all.
    m.SetFloat("_Main", 3.0f);
    // One name holds one value: the float has pushed the texture out instead of being stored
    // beside it.
    EXPECT_EQ(m.GetTexture("_Main"), nullptr);
    EXPECT_EQ(m.GetFloat("_Main"), 3.0f);
}

TEST_F(MaterialTest, StampMovesWithPropertiesAndWithBoundPixels) {
    Material m(Shader::Find("Sprites/Default"));
    auto target = std::make_shared<RenderTexture>(4, 4);
    m.SetTexture("_Mask", target->texture());
    const auto before = m.stamp();
    // Reading the stamp must not move it, or a comparison with an earlier stamp would report a
    // change each time.
    EXPECT_EQ(m.stamp(), before);
    target->Clear(Color::white());  // drawing into a bound target changes what the material shows
    const auto drawn = m.stamp();
    EXPECT_NE(drawn, before);
    m.SetFloat("_Cut", 1.0f);
    EXPECT_NE(m.stamp(), drawn);
}

TEST_F(MaterialTest, BlitRunsTheShaderOverEveryPixelOfTheTarget) {
    // Red: u, green: v (from the bottom), blue: the source's red, alpha: what the target held.
    Shader::Register(std::make_shared<Shader>("Test/Probe", [](const Material& mat, std::shared_ptr<const Texture> main) {
        // The gain is copied when the program is built and the material itself is not kept, so a
        // program does not see properties set after that.
        return Shader::Program([main = TextureSampler(std::move(main)), gain = mat.GetFloat("_Gain")](const Fragment& f) {
            return Color{f.uv.x, f.uv.y, main.Sample(f.uv).r * gain, f.destination.a};
        });
    }));
    Material probe(Shader::Find("Test/Probe"));
    probe.SetFloat("_Gain", 1.0f);
    RenderTexture source(2, 2);
    // White left column and black right column, so the blue channel of the result shows which
    // source column was sampled.
    source.Shade([](int x, int, Color) { return x == 0 ? Color::white() : Color::black(); });
    RenderTexture dest(2, 2);
    // Alpha 1 in the top row and 0.2 in the bottom row. The probe passes the old alpha through, so
    // 0.2 * 255 = 51 shows that the shader got the right destination pixel.
    dest.Shade([](int, int y, Color) { return Color{0, 0, 0, y == 0 ? 1.0f : 0.2f}; });
    // Worked for pixel (0, 0): u = 0.25 gives 63.75, rounded to 64, and v = 0.75 gives 191.25,
    // rounded to 191.
    Graphics::Blit(source, dest, probe);
    // Pixel centres at 1/4 and 3/4; row 0 is the top (v = 3/4).
    EXPECT_EQ(dest.GetPixel(0, 0), (Color32{64, 191, 255, 255}));
    EXPECT_EQ(dest.GetPixel(1, 0), (Color32{191, 191, 0, 255}));
    EXPECT_EQ(dest.GetPixel(0, 1), (Color32{64, 64, 255, 51}));

    // Without a material the pass is a copy; a material without shader changes nothing.
    Graphics::Blit(source, dest);
    EXPECT_EQ(dest.GetPixel(0, 1), (Color32{255, 255, 255, 255}));
    Graphics::Blit(source, dest, Material(nullptr));
    EXPECT_EQ(dest.GetPixel(0, 1), (Color32{255, 255, 255, 255}));
}

TEST_F(MaterialTest, SpriteRendererDrawsItsSpriteThroughTheCamera) {
    Camera* cam = MakeCamera();
    MakeSprite("Card", {0, 0, 0});  // 4 x 4 units: pixels 30..70
    cam->Render();
    const RenderTexture& t = *cam->targetTexture();
    // Pixel 35 is world x = -1.5 and pixel 65 is 1.5, both well inside the sprite's -2 to 2, away
    // from the edges where rounding could matter.
    EXPECT_EQ(t.GetPixel(35, 35), (Color32{255, 0, 0, 255}));   // top left: red
    EXPECT_EQ(t.GetPixel(65, 35), (Color32{0, 255, 0, 255}));   // top right: green
    EXPECT_EQ(t.GetPixel(35, 65), (Color32{0, 0, 255, 255}));   // bottom left: blue
    EXPECT_EQ(t.GetPixel(65, 65), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(t.GetPixel(25, 50), (Color32{0, 0, 0, 255}));     // outside: the background
}

TEST_F(MaterialTest, CamerasDrawOnlyTheLayersOfTheirCullingMask) {
    Camera* cam = MakeCamera(Layers::Mask(8));
    // At x = -3 the sprite covers pixels 0 to 40 and the one at x = 3 covers 60 to 100, so they
    // never share a probe. None of the sprite's four colours is black, so a pixel that differs
    // from the background proves a draw.
    SpriteRenderer* hidden = MakeSprite("Hidden", {-3, 0, 0});
    MakeSprite("Seen", {3, 0, 0}, 8);
    cam->Render();
    const RenderTexture& t = *cam->targetTexture();
    EXPECT_EQ(t.GetPixel(20, 50).a, 255);
    EXPECT_EQ(t.GetPixel(20, 50), (Color32{0, 0, 0, 255}));  // the default layer is not drawn
    EXPECT_NE(t.GetPixel(80, 55), (Color32{0, 0, 0, 255}));
    // Only the layer changes here; the camera has to test it again at the next render.
    hidden->gameObject()->SetLayer(8);
    cam->Render();
    EXPECT_NE(t.GetPixel(20, 55), (Color32{0, 0, 0, 255}));
}

TEST_F(MaterialTest, SpriteMaterialShadesEachPixelAtItsWorldPoint) {
    // Red left of x = 0.5 in the world, green right of it, whatever the sprite holds.
    Shader::Register(std::make_shared<Shader>("Test/Split", [](const Material& mat, std::shared_ptr<const Texture>) {
        return Shader::Program([edge = mat.GetFloat("_Edge")](const Fragment& f) {
            return f.worldPosition.x < edge ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1};
        });
    }));
    auto material = std::make_shared<Material>(Shader::Find("Test/Split"));
    material->SetFloat("_Edge", 0.5f);
    Camera* cam = MakeCamera();
    MakeSprite("Card", {0, 0, 0})->SetMaterial(material);
    cam->Render();
    const RenderTexture& t = *cam->targetTexture();
    // The edge at x = 0.5 falls on pixel 50 + 5 = 55, so 54 and 56 lie on either side of it.
    EXPECT_EQ(t.GetPixel(54, 50), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(t.GetPixel(56, 50), (Color32{0, 255, 0, 255}));
    // A new property value is seen at the next draw.
    material->SetFloat("_Edge", -1.0f);
    cam->Render();
    EXPECT_EQ(t.GetPixel(45, 50), (Color32{0, 255, 0, 255}));
}

TEST_F(MaterialTest, SharedAssetsLoadOnceAndRefuseBadFiles) {
    // Asset paths below are relative to this root and carry no extension.
    Resources::SetRoot(std::string(TEST_SOURCE_DIR) + "/fixtures");
    std::shared_ptr<Material> tinted = Material::Load("Materials/Tinted");
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->shader()->name(), "Sprites/Default");
    EXPECT_EQ(tinted->GetFloat("_Strength"), 0.5f);
    EXPECT_EQ(tinted->GetColor("_Tint"), (Color{1, 0, 0, 1}));
    // Compares pointers: a second load must return the same object, so a property set through one
    // holder is seen by the others.
    EXPECT_EQ(Material::Load("Materials/Tinted"), tinted);  // one asset, shared
    std::shared_ptr<RenderTexture> mask = RenderTexture::Load("RenderTextures/Mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->width(), 64);
    EXPECT_EQ(mask->height(), 32);
    EXPECT_EQ(RenderTexture::Load("RenderTextures/Mask"), mask);
    EXPECT_TRUE(errors.empty());

    // An unknown shader, a missing file and a path leading out of the root each give nullptr and
    // exactly one error. The list is cleared for each case to keep the counts apart.
    for (const char* bad : {"Materials/UnknownShader", "Materials/Missing", "../outside"}) {
        errors.clear();
        EXPECT_EQ(Material::Load(bad), nullptr) << bad;
        EXPECT_EQ(errors.size(), 1u) << bad;
    }
    errors.clear();
    EXPECT_EQ(RenderTexture::Load("RenderTextures/Empty"), nullptr);
    // Fatal, because the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("RenderTextures/Empty"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
