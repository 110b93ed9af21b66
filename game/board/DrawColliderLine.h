#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/LineRenderer.h"

// A line drawn with the pointer: each press starts a new stroke (a clone of `line` under this
// object) and every frame in which the held pointer moved adds a point to it. Earlier strokes
// stay.
//
// Template fields: "line" (object reference: the stroke template with a LineRenderer), "Knob".
class DrawColliderLine : public engine::Component {
public:
    static constexpr float LineWidth = 10.0f;

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::GameObject> line;
    engine::Ref<engine::GameObject> Knob;
    engine::Ref<engine::LineRenderer> lr;
    int index = 0;
    engine::Vector3 upPoint{};
    std::vector<engine::Vector2> colliderPos;

protected:
    void Start() override {}
    void Update() override;

private:
    void BeginStroke();
    void AddPoint();
};
