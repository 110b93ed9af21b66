#include "engine/ui/ImmediateGui.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

struct Command {
    enum class Kind { Label, Texture, Fill } kind = Kind::Fill;
    RectF rect;
    Color color;
    std::string text;
    std::shared_ptr<const Font> font;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::shared_ptr<const Texture> texture;

    bool operator==(const Command&) const = default;
};

struct State {
    std::vector<std::pair<int, ImmediateGui::Handler>> handlers;
    int nextId = 1;
    std::vector<Command> commands;
    std::vector<Command> previous;
    bool collecting = false;
    int width = 0;
    int height = 0;
};

State& S() {
    static State state;
    return state;
}

bool Collecting(const char* operation) {
    if (!S().collecting) {
        Log::Error(std::string("ImmediateGui::") + operation + " is only valid inside a GUI handler");
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<const Font> GuiStyle::ResolvedFont() const {
    return font ? font : Font::Default(std::max(1, fontSize));
}

Vector2 GuiStyle::CalcSize(const std::string& text) const {
    auto f = ResolvedFont();
    if (!f) {
        return {0, 0};
    }
    return {static_cast<float>(f->MeasureText(text)), static_cast<float>(f->lineHeight())};
}

int ImmediateGui::AddHandler(Handler handler) {
    const int id = S().nextId++;
    S().handlers.emplace_back(id, std::move(handler));
    SceneChanges::PictureChanged();
    return id;
}

void ImmediateGui::RemoveHandler(int id) {
    auto& hs = S().handlers;
    hs.erase(std::remove_if(hs.begin(), hs.end(), [id](const auto& h) { return h.first == id; }), hs.end());
    SceneChanges::PictureChanged();
}

void ImmediateGui::Label(const RectF& rect, const std::string& text, const GuiStyle& style) {
    if (!Collecting("Label") || text.empty()) {
        return;
    }
    Command c;
    c.kind = Command::Kind::Label;
    c.rect = rect;
    c.color = style.textColor;
    c.text = text;
    c.font = style.ResolvedFont();
    c.alignment = style.alignment;
    if (c.font) {
        S().commands.push_back(std::move(c));
    }
}

void ImmediateGui::DrawTexture(const RectF& rect, std::shared_ptr<const Texture> texture) {
    if (!Collecting("DrawTexture") || !texture) {
        return;
    }
    Command c;
    c.kind = Command::Kind::Texture;
    c.rect = rect;
    c.texture = std::move(texture);
    S().commands.push_back(std::move(c));
}

void ImmediateGui::FillRect(const RectF& rect, Color color) {
    if (!Collecting("FillRect")) {
        return;
    }
    Command c;
    c.kind = Command::Kind::Fill;
    c.rect = rect;
    c.color = color;
    S().commands.push_back(std::move(c));
}

int ImmediateGui::screenWidth() {
    return S().width;
}
int ImmediateGui::screenHeight() {
    return S().height;
}

void ImmediateGui::Collect(int width, int height) {
    State& s = S();
    if (s.collecting) {
        return;
    }
    std::swap(s.previous, s.commands);
    s.commands.clear();
    s.width = width;
    s.height = height;
    s.collecting = true;
    // A copy: a handler may add or remove handlers.
    auto handlers = s.handlers;
    for (auto& [id, handler] : handlers) {
        handler();
    }
    s.collecting = false;
    if (s.commands != s.previous) {
        SceneChanges::PictureChanged();
    }
}

void ImmediateGui::Draw(Renderer& renderer) {
    for (const Command& c : S().commands) {
        switch (c.kind) {
            case Command::Kind::Fill:
                renderer.FillRect(c.rect, c.color);
                break;
            case Command::Kind::Texture:
                renderer.DrawTexture(*c.texture, RectI{0, 0, c.texture->width(), c.texture->height()}, c.rect);
                break;
            case Command::Kind::Label: {
                const float w = static_cast<float>(c.font->MeasureText(c.text));
                const float h = static_cast<float>(c.font->lineHeight());
                float x = c.rect.x;
                float y = c.rect.y;
                switch (c.alignment) {
                    case TextAnchor::UpperCenter:
                    case TextAnchor::MiddleCenter:
                        x += (c.rect.w - w) * 0.5f;
                        break;
                    case TextAnchor::UpperRight:
                    case TextAnchor::MiddleRight:
                        x += c.rect.w - w;
                        break;
                    default:
                        break;
                }
                if (c.alignment == TextAnchor::MiddleLeft || c.alignment == TextAnchor::MiddleCenter ||
                    c.alignment == TextAnchor::MiddleRight) {
                    y += (c.rect.h - h) * 0.5f;
                }
                renderer.DrawText(*c.font, c.text, {x, y}, c.color);
                break;
            }
        }
    }
}

int ImmediateGui::commandCount() {
    return static_cast<int>(S().commands.size());
}

}  // namespace engine
