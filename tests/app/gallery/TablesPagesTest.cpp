/*
 * Drives the Texts and Levels gallery pages through taps on their language buttons, and checks the
 * rows both as the demo composes them and as the scroll view shows them. A page has to be opened
 * before its view and demo can be found, and a tap is followed by frames before results are read.
 * The chosen language sits in the global player data, so the fixture puts that back after each
 * test.
 */
#include <string>

#include "GalleryTestSupport.h"
#include "app/gallery/TablesDemo.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "shell/DataManager.h"
#include "widgets/ScrollView.h"

namespace gallerytest {
namespace {

class TablesPagesTest : public GalleryPageTest {
protected:
    void TearDown() override {
        // The singleton outlives the test: without this, the last tap (RU, language 4) would still
        // hold when the next test expects English rows.
        DataManager::Instance().playerData = PlayerData{};
        GalleryPageTest::TearDown();
    }
};

// The language buttons switch the whole list; each language is drawn (pictures in gallery/).
TEST_F(TablesPagesTest, TextsShowsEveryRowInTheChosenLanguage) {
    Open("Texts");
    auto* view = Find<widgets::ScrollView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->numItems(), 846u);
    auto* demo = Find<TablesDemo>();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->EntryText(0), "1 Level");
    // The argument is the row's place in the list, not the id in its text: the last of 846 rows is
    // 845 and shows id 10234.
    EXPECT_EQ(demo->EntryText(845), "10234 You failed too many times");

    struct Case {
        const char* button;
        std::int32_t language;
        const char* firstText;
    };
    const Case cases[] = {
        {"CN", 0, "1 关卡"},
        {"TH", 9, "1 เลเวล"},
        {"VN", 3, "1 C\u00E2\u0301p"},
        {"KR", 6, "1 레벨"},
        {"RU", 4, "1 Уровень"},
    };
    for (const Case& c : cases) {
        engine::GameObject* button = engine::Scene::Find(std::string("Canvas/Texts/Languages/") + c.button);
        ASSERT_NE(button, nullptr) << c.button;
        host->Tap(Centre(button));
        Frames(2);
        EXPECT_EQ(DataManager::Instance().playerData.curLanguage, c.language) << c.button;
        EXPECT_EQ(demo->EntryText(0), c.firstText) << c.button;
        bool shown = false;
        // EntryText asks the demo directly and could be right while the labels on screen are
        // stale, so the scene's own texts are searched too.
        for (auto* text : engine::Scene::FindObjectsOfType<engine::Text>()) shown |= text->text() == c.firstText;
        EXPECT_TRUE(shown) << c.button << ": the list did not redraw its items";
        Shot(c.button);
    }
}

TEST_F(TablesPagesTest, LevelsShowsEachLevelWithItsTexts) {
    Open("Levels");
    auto* view = Find<widgets::ScrollView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->numItems(), 272u);
    auto* demo = Find<TablesDemo>();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->EntryText(0), "1  Welcome\n• Tap the glowing star to begin\n✓ Great start!");
    // rfind with position 0 can match just at the start, which makes this a prefix test.
    EXPECT_EQ(demo->EntryText(38).rfind("39  Just tap the screen\n✓ ", 0), 0u);  // no tip
    EXPECT_EQ(demo->EntryText(102).rfind("1001  ", 0), 0u);
    EXPECT_EQ(demo->EntryText(102).find('\n'), std::string::npos);  // a title only
    Shot("EN");
    // Several lines of marked scripts in one label: Thai tones and vowels, Vietnamese tones.
    for (const char* language : {"TH", "VN"}) {
        host->Tap(Centre(engine::Scene::Find(std::string("Canvas/Levels/Languages/") + language)));
        Frames(2);
        Shot(language);
    }
}

}  // namespace
}  // namespace gallerytest
