#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/generator/Vec2.h"

// One cell of a one-stroke puzzle grid.
class TableUnit : public engine::Component {
public:
    enum class State { Free = 0, Select = 1, Block = 2 };

    int index = 0;
    int row = 0;
    int col = 0;
    State state = State::Free;

    bool IsFree() const { return state == State::Free; }
    bool IsSelect() const { return state == State::Select; }
    void SetFree() { state = State::Free; }
    void SetSelect() { state = State::Select; }
    void SetValue(int r, int c) {
        row = r;
        col = c;
    }
    Vec2 GetValue() const { return Vec2(row, col); }
    // The cell's world position.
    engine::Vector3 GetPos() const;

    // Fields: index, row, col, state (0 free, 1 select, 2 block).
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
};
