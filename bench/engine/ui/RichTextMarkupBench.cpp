// The mark-up reader and the rich-text layout on colour openings that never close their value
// ("<color=" repeated, no '>' and no blank anywhere): each opening is tried and refused, and the
// cost must grow with the text's length, not its square. Run at 224k and 448k characters.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/base/Utf8.h"
#include "engine/render/Font.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/TextGenerator.h"

namespace {

std::u32string UnclosedOpenings(std::size_t length) {
    std::u32string text;
    while (text.size() < length) text += U"<color=";
    text.resize(length);
    return text;
}

void BM_MarkupUnclosedOpenings(benchmark::State& state) {
    const std::u32string text = UnclosedOpenings(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::RichTextMarkup::Parse(text).colors().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MarkupUnclosedOpenings)
    ->Arg(224000)
    ->Arg(448000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The whole layout of such a text, rich text on, as a text component's mesh build does it.
void BM_RichTextLayoutUnclosedOpenings(benchmark::State& state) {
    const std::string text = engine::Utf8::Encode(UnclosedOpenings(static_cast<std::size_t>(state.range(0))));
    engine::TextGenerationSettings settings;
    settings.font = engine::Font::Default(24);
    settings.richText = true;
    settings.generationExtents = {1000, 0};
    settings.verticalOverflow = engine::VerticalWrapMode::Overflow;
    engine::TextGenerator generator;
    for (auto _ : state) {
        benchmark::DoNotOptimize(generator.Populate(text, settings));
    }
    state.SetComplexityN(state.range(0));
    engine::FontAtlas::ClearAll();
}
BENCHMARK(BM_RichTextLayoutUnclosedOpenings)
    ->Arg(224000)
    ->Arg(448000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
