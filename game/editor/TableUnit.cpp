/*
 * Loads a cell's fields from JSON and gives its world position from the transform; a state number
 * outside 0..2 is logged and not stored.
 */
#include "game/editor/TableUnit.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

engine::Vector3 TableUnit::GetPos() const {
    return transform()->position();
}

void TableUnit::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.Read(fields, "index", index);
    ctx.Read(fields, "row", row);
    ctx.Read(fields, "col", col);
    // The number goes through an int so that its range is tested before it becomes a State.
    int value = static_cast<int>(state);
    if (ctx.Read(fields, "state", value)) {
        if (value < 0 || value > static_cast<int>(State::Block)) {
            engine::Log::Error(ctx.sourceName() + ": TableUnit.state " + std::to_string(value) +
                               " is outside 0..2");
        } else {
            state = static_cast<State>(value);
        }
    }
}
