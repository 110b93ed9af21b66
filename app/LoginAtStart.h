#pragma once

#include "engine/core/Component.h"

// Starts the home screen's SDK login (and through it the game-server login chain) once the
// first frame has run; then removes itself. Placed by the executable's --login.
class LoginAtStart : public engine::Component {
protected:
    void Update() override;

private:
    int frames_ = 0;
};
