#pragma once

namespace engine {

// Something with an alpha that tweens can fade (the UI's graphics and canvas groups implement it
// next to Component).
class Fadable {
public:
    virtual ~Fadable() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
