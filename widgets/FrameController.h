#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace widgets {

class FrameAnimator;

// Advances every registered FrameAnimator from the fixed time step, in one loop, in the order
// they registered. The scene holds one; the last one created serves every later registration.
class FrameController : public engine::Component {
public:
    FrameController() = default;
    FrameController(const FrameController& other) : Component(other) {}

    // The controller animators register with; empty once it is destroyed.
    static engine::Ref<FrameController> This;

    // An animator may stand in the list more than once; it is then ticked once per entry.
    std::vector<engine::Ref<FrameAnimator>> listAni;
    std::map<float, float> dicDeltaTime;
    int roleIndex = 0;

    void AddFrameAni(FrameAnimator* ani);
    // Removes the first entry of `ani`, if any.
    void RemoveFrameAni(FrameAnimator* ani);

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    // A repeating timer per interval length: true each time `dtime` seconds have gathered,
    // carrying the remainder.
    bool IsDeltaTime(float dtime);
};

}  // namespace widgets
