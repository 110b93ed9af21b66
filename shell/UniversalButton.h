#pragma once

#include "engine/ui/Button.h"

// A standard button that plays the common click sound (UniversalBtnClick) on every click.
class UniversalButton : public engine::Button {
public:
    UniversalButton() = default;
    UniversalButton(const UniversalButton& other) : engine::Button(other) {}

protected:
    // Replaces the button's own creation step.
    void Awake() override;
};
