#pragma once

#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A selectable that fires onClick when clicked with the left button or submitted (Return while
// selected), if it is active and interactable. A submit shows the pressed state for the fade
// duration, then goes back to the current state.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<>& onClick() { return onClick_; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Press();
    Routine FinishSubmit();

    UIEvent<> onClick_;
};

}  // namespace engine
