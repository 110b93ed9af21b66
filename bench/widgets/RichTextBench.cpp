// A linked text of 2,000 shown characters with 50 links (each with a coloured word), rich text on:
// the whole mesh rebuild (layout, link scan, click rectangles) and the link scan alone.
#include <string>

#include <benchmark/benchmark.h>

#include "WidgetBenchSupport.h"
#include "widgets/QovRichText.h"

namespace {

constexpr std::size_t kLength = 2000;
constexpr int kLinks = 50;

// 2,000 shown characters (the mark-up comes on top) with a link every 40 of them, each link
// holding a coloured word.
std::string LinkedText() {
    std::string text;
    std::size_t shown = 0;
    const std::string filler = "plain words wrap over many lines and ";
    for (int i = 0; i < kLinks; ++i) {
        const std::string number = std::to_string(100 + i);
        const std::string linkShown = "link " + number + " here ";  // 14 characters
        const std::size_t fill = kLength / kLinks - linkShown.size();
        text += filler.substr(0, fill);
        text += "<a href=https://127.0.0.1/page/" + number + ">link <color=#FFD040>" + number + "</color> here</a> ";
        shown += fill + linkShown.size();
    }
    text.append(kLength - shown, 'x');
    return text;
}

struct LinkedScene {
    widgetbench::HeadlessCanvas scene;
    widgets::QovRichText* text = nullptr;

    LinkedScene() {
        text = scene.Centred("Linked", {1000, 1800})->gameObject()->AddComponent<widgets::QovRichText>();
        text->SetFontSize(32);
        text->SetSupportRichText(true);
        text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
        text->SetText(LinkedText());
        (void)text->mesh();  // the glyphs are in the atlas before timing starts
    }
};

void BM_LinkedTextRebuild(benchmark::State& state) {
    LinkedScene linked;
    std::size_t boxes = 0;
    for (auto _ : state) {
        linked.text->SetVerticesDirty();
        benchmark::DoNotOptimize(linked.text->mesh().vertices.data());
    }
    for (const auto& info : linked.text->hyperlinks()) {
        boxes += info.BoxList.size();
    }
    state.counters["links"] = static_cast<double>(linked.text->hyperlinks().size());
    state.counters["boxes"] = static_cast<double>(boxes);
    state.counters["vertices"] = static_cast<double>(linked.text->mesh().vertices.size());
}
BENCHMARK(BM_LinkedTextRebuild)->Unit(benchmark::kMicrosecond);

void BM_LinkScan(benchmark::State& state) {
    LinkedScene linked;
    const std::string source = linked.text->text();
    for (auto _ : state) {
        benchmark::DoNotOptimize(linked.text->GetOutputText(source));
    }
}
BENCHMARK(BM_LinkScan)->Unit(benchmark::kMicrosecond);

}  // namespace
