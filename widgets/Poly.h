#pragma once

#include "engine/core/Component.h"

namespace widgets {

// An empty component of the scratch-card scene: its moments do nothing.
class poly : public engine::Component {
public:
    poly() = default;
    poly(const poly& other) : Component(other) {}

protected:
    void Start() override {}
    void Update() override {}
};

}  // namespace widgets
