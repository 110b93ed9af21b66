// What the player sees, read from drawn frames: the toast above every screen, the board's hidden
// no-ads button, the hint grid over the board, the rating prompt's OK button and every button's
// disabled look.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/board/GameContent.h"
#include "game/board/UIGameTips.h"
#include "game/level/Map.h"
#include "game/screens/UILevelPass.h"
#include "game/screens/UIMain.h"
#include "game/screens/UIRate.h"
#include "game/screens/UITips.h"
#include "shell/UniversalButton.h"
#include "shell/UIName.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using screenstest::ScreensTest;

int Brightness(engine::Color32 c) {
    return c.r + c.g + c.b;
}

// How far a colour is from grey: its largest channel less its smallest.
int Vividness(engine::Color32 c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

class LooksTest : public ScreensTest {
protected:
    // The colour drawn now at a canvas point.
    engine::Color32 PixelAt(engine::Vector2 point) {
        host->DrawNow();
        auto pixels = host->renderer().ReadPixels();
        EXPECT_TRUE(pixels.ok()) << pixels.error();
        const engine::Vector2 at = host->CanvasToPixel(point);
        return pixels.ok() ? pixels.value()->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y))
                           : engine::Color32{};
    }
    static engine::Vector2 CentreOf(const engine::Component* component) {
        return component->transform()->position().xy();
    }
    // A point `fraction` of the way from the centre to the right edge of a rect, on its middle.
    static engine::Vector2 RightOf(const engine::Component* component, float fraction) {
        const auto* rect = dynamic_cast<const engine::RectTransform*>(component->transform());
        const float half = rect != nullptr ? rect->rect().width * 0.5f * rect->lossyScale().x : 0.0f;
        return CentreOf(component) + engine::Vector2{half * fraction, 0};
    }
};

// From level 2 on the in-game screen sits in the pop-up layer; a toast shown over it is still
// drawn above it, its dark strip under its white text.
TEST_F(LooksTest, AToastIsDrawnAboveTheBoardInThePopUpLayer) {
    GoToBoard();
    PassLevel();
    Tap(Screen<UILevelPass>(UIName::UILevelPass), "Content/BG/btnNext");
    ASSERT_TRUE(Shown(UIName::UIMain));
    ASSERT_EQ(Manager().curLevel, 2);

    Manager().ShowTips("Nothing to restore", 2);
    Frames(20);  // the toast has risen and stays
    auto* toast = Screen<UITips>(UIName::UITips);
    ASSERT_NE(toast, nullptr);
    engine::Image* strip = toast->bg.get();
    engine::Text* text = toast->txtTips.get();
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(text, nullptr);
    // Both ends of the strip, clear of the text, show the strip's own black.
    for (float side : {-0.95f, 0.95f}) {
        const engine::Color32 c = PixelAt(RightOf(strip, side));
        EXPECT_LT(Brightness(c), 30) << "strip end " << side << ": " << int(c.r) << "," << int(c.g) << ","
                                     << int(c.b);
    }
    // Across the text's middle some pixels are the text's white, drawn over the strip.
    int white = 0;
    for (int step = -20; step <= 20; ++step) {
        white += Brightness(PixelAt(RightOf(text, 0.02f * static_cast<float>(step)))) > 600 ? 1 : 0;
    }
    EXPECT_GT(white, 0) << "no text drawn over the strip";
}

// The no-ads button is hidden in the very first frame a board is drawn, not one frame later.
TEST_F(LooksTest, TheNoAdsButtonIsNeverDrawn) {
    StartGame();
    Manager().OpenUI(UIName::UIMain, nullptr, false);
    auto* main = Screen<UIMain>(UIName::UIMain);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->btnNoAds.get(), nullptr);
    EXPECT_FALSE(main->btnNoAds->gameObject()->activeInHierarchy());
    host->RunFrame();  // the frame that draws the new board first
    engine::RectTransform* button = dynamic_cast<engine::RectTransform*>(main->btnNoAds->transform());
    ASSERT_NE(button, nullptr);
    const engine::Vector2 at = CentreOf(main->btnNoAds.get());
    const engine::Color32 first = PixelAt(at);
    Frames(30);
    EXPECT_FALSE(main->btnNoAds->gameObject()->activeInHierarchy());
    EXPECT_EQ(PixelAt(at), first) << "the first frame showed something the later ones do not";
}

// The hint's solution grid lies exactly over the board's cells, for every board size.
TEST_F(LooksTest, TheHintGridLiesOverTheBoardsCells) {
    StartGame();
    std::string text;
    for (int side = 3; side <= 9; ++side) {
        std::string line = "1 ";
        for (int i = 1; i < side * side - 1; ++i) {
            line += "0 ";
        }
        text += line + "1 \n";
    }
    text += text.substr(0, text.find('\n') + 1);  // one more, so that the last size is not past the end
    ASSERT_TRUE(Map::LoadMapFromText(text).ok());
    for (int side = 3; side <= 9; ++side) {
        Record().UnlockHightestLevel = side - 2;
        Manager().OpenUI(UIName::UIMain, nullptr, false);
        Frames(30);
        auto* board = engine::Scene::FindObjectOfType<GameContent>();
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(board->blockList.size(), static_cast<std::size_t>(side * side));
        Manager().curLevel = side - 2;
        Manager().OpenUI(UIName::UIGameTips, nullptr, true);
        Frames(30);
        auto* hint = Screen<UIGameTips>(UIName::UIGameTips);
        ASSERT_NE(hint, nullptr);
        ASSERT_EQ(hint->blockList.size(), board->blockList.size());
        for (std::size_t i = 0; i < board->blockList.size(); ++i) {
            const engine::Vector2 onBoard = CentreOf(board->blockList[i].get());
            const engine::Vector2 inHint = CentreOf(hint->blockList[i].get());
            EXPECT_NEAR(inHint.x, onBoard.x, 1.0f) << side << " x " << side << ", cell " << i;
            EXPECT_NEAR(inHint.y, onBoard.y, 1.0f) << side << " x " << side << ", cell " << i;
        }
        // The hint's corner endpoint is drawn where the board's is.
        const engine::Vector2 corner = CentreOf(board->blockList.front().get());
        const engine::Color32 shown = PixelAt(corner);
        Manager().DestroyUI(hint);
        Frames(30);
        EXPECT_EQ(PixelAt(corner), shown) << side << " x " << side;
        Manager().DestroyUI(Screen<UIBase>(UIName::UIMain));
        Frames(2);
    }
}

// Any button of a screen can be made not interactable; each shows it by tinting its own picture
// with its disabled colour.
TEST_F(LooksTest, EveryScreenButtonTintsItselfWhenDisabled) {
    StartGame();
    int buttons = 0;
    for (const char* screen : {"UIAddCoins", "UIFeedback", "UIHome", "UILevelPass", "UIMain", "UINoNetwork", "UIRate",
                               "UISetting", "UIViewTips", "UIVip"}) {
        engine::GameObject* made =
            engine::Object::Instantiate(std::string_view("Prefabs/UI/" + std::string(screen)), Manager().popUI.get());
        ASSERT_NE(made, nullptr) << screen;
        Frames(2);
        for (UniversalButton* button : made->GetComponentsInChildren<UniversalButton>(true)) {
            SCOPED_TRACE(std::string(screen) + "/" + engine::TemplateContext::NodePath(button->gameObject()));
            ++buttons;
            ASSERT_NE(button->targetGraphic(), nullptr);
            EXPECT_EQ(button->targetGraphic()->gameObject(), button->gameObject()) << "its own picture";
            if (!button->isActiveAndEnabled()) {
                continue;  // hidden: it tints itself once shown
            }
            button->SetInteractable(false);
            Frames(10);
            EXPECT_EQ(button->targetGraphic()->crossFadeColor(), button->colors().disabledColor);
        }
        engine::Object::Destroy(made);
        Frames(1);
    }
    EXPECT_GE(buttons, 30);
}

// A paid install on level 8 that has not rated yet gets the rating prompt after the pass.
class RateLooksTest : public LooksTest {
protected:
    void Configure(standin::StandinSettings& s) override { s.isOrganic = false; }
    std::optional<PlayerData> InitialRecord() override {
        PlayerData record;
        record.UnlockHightestLevel = 8;
        record.PassHighestLevel = 7;
        record.EnterHightestLevel = 8;
        return record;
    }
};

// OK does nothing until a star is chosen, and looks it: faded, then in its full green once a
// star is chosen.
TEST_F(RateLooksTest, OkIsDimmedUntilAStarIsChosen) {
    GoToBoard();
    PassLevel();
    auto* rate = Screen<UIRate>(UIName::UIRate);
    ASSERT_NE(rate, nullptr);
    Frames(30);
    // Near the button's right end, clear of its label.
    const engine::Vector2 at = RightOf(rate->btnOk.get(), 0.85f);
    const engine::Color32 dimmed = PixelAt(at);
    Tap(rate, "BG/trsBtnStarsGrid/Star2");
    const engine::Color32 lit = PixelAt(at);
    EXPECT_LT(Vividness(dimmed) * 10, Vividness(lit) * 7)
        << "dimmed " << int(dimmed.r) << "," << int(dimmed.g) << "," << int(dimmed.b) << ", lit " << int(lit.r)
        << "," << int(lit.g) << "," << int(lit.b);
}

}  // namespace
