// Fuzz target: colour and link mark-up as template texts carry it. Any text reads; every element
// lies inside the text, elements of a kind never overlap, the drawn text is the text without its
// tags, and a link's numbered range never runs backwards or past the drawn characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Utf8.h"
#include "engine/ui/RichTextMarkup.h"
#include "tests/fuzz/FuzzSupport.h"
#include "widgets/QovRichText.h"

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

template <class List>
void CheckElements(const List& elements, std::size_t size) {
    for (const auto& e : elements) {
        Check(e.begin < e.valueBegin && e.valueBegin < e.valueEnd && e.valueEnd < e.textBegin &&
              e.textBegin <= e.textEnd && e.textEnd < e.end && e.end <= size);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u32string text = engine::Utf8::Decode(bytes);
    const engine::RichTextMarkup markup = engine::RichTextMarkup::Parse(text);
    CheckElements(markup.links(), text.size());
    CheckElements(markup.colors(), text.size());
    for (std::size_t i = 1; i < markup.links().size(); ++i) {
        Check(markup.links()[i - 1].end <= markup.links()[i].begin);
    }
    std::size_t tags = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        tags += markup.IsTag(i) ? 1 : 0;
    }
    Check(markup.Shown(text).size() == text.size() - tags);
    Check(markup.Colors(text.size(), engine::Color::white()).size() == text.size());

    widgets::QovRichText linked;
    linked.SetSupportRichText(true);
    const std::string counted = linked.GetOutputText(std::string(bytes));
    const auto units = static_cast<std::int32_t>(engine::Utf8::Utf16Length(counted));
    std::int32_t previous = 0;
    for (const auto& info : linked.hyperlinks()) {
        Check(previous <= info.StartIndex && info.StartIndex <= info.EndIndex && info.EndIndex <= units);
        previous = info.EndIndex;
    }
    return 0;
}
