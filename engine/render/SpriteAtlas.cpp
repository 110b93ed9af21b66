/*
 * Turns a JSON sprite table and its image into an atlas of named sprites. Parse checks the image
 * and the document, then passes each member to ParseSpriteEntry, which validates the fields and
 * builds one sprite. The first bad entry fails the whole atlas, and its message gains a prefix at
 * each level on the way out. All sprites of an atlas share the one texture.
 */
#include "engine/render/SpriteAtlas.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using SpriteResult = Result<std::shared_ptr<const Sprite>>;

// A whole number field; error text when missing or not an integer.
bool ReadInt(const nlohmann::json& entry, const char* key, int& out, std::string& error) {
    auto it = entry.find(key);
    if (it == entry.end()) {
        error = std::string("missing \"") + key + "\"";
        return false;
    }
    // The value is compared as long long before it is narrowed to int, so 3000000000 is refused
    // with the same message. A number written as 2.0 is a float to the JSON library and is refused
    // too.
    if (!it->is_number_integer() || it->get<long long>() < -(1LL << 30) ||
        it->get<long long>() > (1LL << 30)) {
        error = std::string("\"") + key + "\" is not a whole number";
        return false;
    }
    out = it->get<int>();
    return true;
}

// Accepts integers as well as fractions. On failure `out` keeps its earlier value and `error`
// holds the reason.
bool ReadNumber(const nlohmann::json& obj, const char* key, float& out, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        error = std::string("missing \"") + key + "\"";
        return false;
    }
    if (!it->is_number()) {
        error = std::string("\"") + key + "\" is not a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

}  // namespace

// `texture` must not be null, since its size is read without a check; Parse rules that out first.
// With `needsRect` false the sprite covers the whole image, and any x, y, w or h in the entry is
// ignored.
Result<std::shared_ptr<const Sprite>> ParseSpriteEntry(const std::string& spriteName,
                                                       const std::shared_ptr<const Texture>& texture,
                                                       const nlohmann::json& entry, bool needsRect) {
    auto fail = [&](const std::string& what) {
        return SpriteResult::Failure("sprite '" + spriteName + "': " + what);
    };
    if (!entry.is_object()) {
        return fail("entry is not an object");
    }
    RectI rect{0, 0, texture->width(), texture->height()};
    std::string error;
    if (needsRect) {
        if (!ReadInt(entry, "x", rect.x, error) || !ReadInt(entry, "y", rect.y, error) ||
            !ReadInt(entry, "w", rect.w, error) || !ReadInt(entry, "h", rect.h, error)) {
            return fail(error);
        }
        if (rect.w <= 0 || rect.h <= 0) {
            return fail("size " + std::to_string(rect.w) + "x" + std::to_string(rect.h) + " is not positive");
        }
        // Touching the edge is allowed: in a 64 pixel wide image x = 48 with w = 16 passes, and x
        // = 49 fails.
        if (rect.x < 0 || rect.y < 0 || rect.x + rect.w > texture->width() ||
            rect.y + rect.h > texture->height()) {
            return fail("rectangle " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                        std::to_string(rect.w) + "x" + std::to_string(rect.h) + " lies outside the " +
                        std::to_string(texture->width()) + "x" + std::to_string(texture->height()) +
                        " image");
        }
    }
    SpriteBorder border;
    SpriteBorder padding;
    // Both edge sets are optional and stay zero when absent, but one that is present must give all
    // four sides.
    for (auto [key, edges] : {std::pair{"border", &border}, std::pair{"padding", &padding}}) {
        auto it = entry.find(key);
        if (it == entry.end()) {
            continue;
        }
        SpriteBorder& e = *edges;
        if (!it->is_object() || !ReadNumber(*it, "left", e.left, error) || !ReadNumber(*it, "bottom", e.bottom, error) ||
            !ReadNumber(*it, "right", e.right, error) || !ReadNumber(*it, "top", e.top, error)) {
            // `error` is still empty here unless ReadNumber has just filled it, because every
            // earlier failure has returned. Empty therefore means that the value was not an
            // object. A missing side reads, through Parse, like: atlas 'ui': sprite 'ok': border:
            // missing "top".
            return fail(std::string(key) + ": " + (error.empty() ? std::string("not an object") : error));
        }
        // Opposite sides may meet but not overlap: on a 10 pixel wide sprite, left 5 and right 5
        // pass, while left 6 and right 5 make 11 and fail.
        if (e.left < 0 || e.bottom < 0 || e.right < 0 || e.top < 0 || e.left + e.right > static_cast<float>(rect.w) ||
            e.bottom + e.top > static_cast<float>(rect.h)) {
            return fail(std::string(key) + " does not fit the sprite");
        }
    }
    Vector2 pivot{0.5f, 0.5f};
    // The pivot has no range check, so points outside 0 to 1 are accepted.
    if (auto it = entry.find("pivot"); it != entry.end()) {
        if (!it->is_object() || !ReadNumber(*it, "x", pivot.x, error) ||
            !ReadNumber(*it, "y", pivot.y, error)) {
            return fail("pivot: " + (error.empty() ? std::string("not an object") : error));
        }
    }
    float ppu = Sprite::kDefaultPixelsPerUnit;
    if (entry.contains("pixelsPerUnit")) {
        // Refused here because the Sprite constructor would silently replace such a value with the
        // default.
        if (!ReadNumber(entry, "pixelsPerUnit", ppu, error) || ppu <= 0.0f) {
            return fail("\"pixelsPerUnit\" is not a positive number");
        }
    }
    return std::shared_ptr<const Sprite>(
        std::make_shared<Sprite>(spriteName, texture, rect, border, pivot, ppu, padding));
}

SpriteAtlas::SpriteAtlas(std::string name, std::shared_ptr<const Texture> texture,
                         std::vector<std::shared_ptr<const Sprite>> sprites)
    : name_(std::move(name)), texture_(std::move(texture)) {
    for (auto& s : sprites) {
        if (s) {
            // std::move is only a cast, so `s` still points to its sprite when name() is read for
            // the key; the pointer is emptied by the assignment itself. When two sprites have the
            // same name, the later one replaces the earlier.
            sprites_[s->name()] = std::move(s);
        }
    }
}

Result<std::shared_ptr<const SpriteAtlas>> SpriteAtlas::Parse(std::string name,
                                                              std::shared_ptr<const Texture> texture,
                                                              std::string_view json) {
    using R = Result<std::shared_ptr<const SpriteAtlas>>;
    if (!texture) {
        return R::Failure("atlas '" + name + "': no image");
    }
    // The last argument turns exceptions off, so malformed text gives a discarded value, tested
    // next.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        return R::Failure("atlas '" + name + "': sprite table is not valid JSON");
    }
    if (!doc.is_object()) {
        return R::Failure("atlas '" + name + "': sprite table is not a JSON object");
    }
    std::vector<std::shared_ptr<const Sprite>> sprites;
    // An empty object is valid and gives an atlas without sprites.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        auto sprite = ParseSpriteEntry(it.key(), texture, it.value(), true);
        if (!sprite) {
            return R::Failure("atlas '" + name + "': " + sprite.error());
        }
        sprites.push_back(sprite.value());
    }
    // `name` and `texture` are moved only now, since the loop needs them for its messages and
    // sprites.
    return std::shared_ptr<const SpriteAtlas>(
        std::make_shared<SpriteAtlas>(std::move(name), std::move(texture), std::move(sprites)));
}

// An unknown name gives a null pointer, which the caller has to test for.
std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = sprites_.find(name);
    return it != sprites_.end() ? it->second : nullptr;
}

std::vector<std::string> SpriteAtlas::spriteNames() const {
    std::vector<std::string> names;
    names.reserve(sprites_.size());
    for (const auto& [n, s] : sprites_) {
        names.push_back(n);
    }
    return names;
}

}  // namespace engine
