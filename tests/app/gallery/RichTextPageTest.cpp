// The gallery page of the linked text: its click boxes drawn over the text, taps on its links.
#include <string>
#include <vector>

#include "GalleryTestSupport.h"
#include "engine/base/Application.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "widgets/QovRichText.h"

namespace gallerytest {
namespace {

class RichTextPageTest : public GalleryPageTest {
protected:
    void SetUp() override {
        GalleryPageTest::SetUp();
        engine::Application::SetOpenURLHandler([this](const std::string& url) { opened.push_back(url); });
        engine::Random::InitState(20261229);  // the boxes' colours
    }
    void TearDown() override {
        engine::Application::SetOpenURLHandler({});
        GalleryPageTest::TearDown();
    }
    // A point of the text's local space in canvas units.
    engine::Vector2 OnCanvas(engine::Vector2 local) const {
        return text->transform()->TransformPoint({local.x, local.y, 0}).xy();
    }

    widgets::QovRichText* text = nullptr;
    std::vector<std::string> opened;
};

TEST_F(RichTextPageTest, BoxesLieOnTheLinksAndOnlyWebLinksOpen) {
    Open("RichText");
    text = Find<widgets::QovRichText>();
    ASSERT_NE(text, nullptr);
    const auto& links = text->hyperlinks();
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].Name, "http://127.0.0.1:8080/news");
    EXPECT_EQ(links[1].Name, "https://127.0.0.1/help/first-steps") << "the quotes come off";
    EXPECT_EQ(links[2].Name, "file:///etc/hostname");
    std::size_t boxCount = 0;
    for (const auto& link : links) {
        ASSERT_FALSE(link.BoxList.empty()) << link.Name;
        boxCount += link.BoxList.size();
    }
    EXPECT_GT(links[1].BoxList.size(), 1u) << "the long link wraps";
    EXPECT_EQ(text->transform()->children().size(), boxCount) << "one debug box per rectangle";

    Shot("0-boxes");
    // Every pixel of a box is tinted: none keeps the page's background.
    for (const auto& link : links) {
        for (const engine::Rect& box : link.BoxList) {
            for (float fx : {0.1f, 0.5f, 0.9f}) {
                for (float fy : {0.1f, 0.5f, 0.9f}) {
                    const engine::Vector2 at = OnCanvas({box.x + box.width * fx, box.y + box.height * fy});
                    EXPECT_FALSE(Near(Pixel(at), kBackground, 2)) << link.Name << " at " << at.x << ", " << at.y;
                }
            }
        }
    }
    // Outside the boxes, above the text: the background.
    EXPECT_TRUE(Near(Pixel(OnCanvas({0, 380})), kBackground, 2));
    // The coloured word of the first link shows in its colour (under the box's light tint).
    const engine::Rect first = links[0].BoxList[0];
    int yellow = 0;
    for (float x = first.x; x < first.xMax(); x += 2) {
        for (float y = first.y; y < first.yMax(); y += 2) {
            const engine::Color32 c = Pixel(OnCanvas({x, y}));
            yellow += (c.r > 170 && c.g > 140 && c.b < 110) ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 20) << "pixels of the yellow word";

    for (std::size_t i = 0; i < links.size(); ++i) {
        const engine::Rect box = links[i].BoxList.back();
        host->Tap(OnCanvas(box.center()));
        Frames(2);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"http://127.0.0.1:8080/news", "https://127.0.0.1/help/first-steps"}))
        << "the file link is refused";
    opened.clear();
    host->Tap(OnCanvas({links[0].BoxList[0].x - 40, links[0].BoxList[0].center().y}));
    Frames(2);
    EXPECT_TRUE(opened.empty()) << "text beside a link opens nothing";
}

}  // namespace
}  // namespace gallerytest
