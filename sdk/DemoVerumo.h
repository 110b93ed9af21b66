#pragma once

#include <string>

#include "engine/core/Component.h"

// A sample for developers that exercises the SDK bridge once when its object is made: SDK start,
// level and custom events, and, once the start answer arrives, a purchase, the logins, the SDK
// server time and the three leaderboard calls. Each call shows in the log as a line of the SDK
// (or stand-in SDK) and each server answer as a line of its own. Nothing of the game uses it;
// the developer scene "DemoVerumo" carries it.
class DemoVerumo : public engine::Component {
public:
    // The SDK start answer, on the game thread.
    void Result(const std::string& adid, bool is_organic, const std::string& network, const std::string& adgroup);

protected:
    void Awake() override;
};

// Registers the SDK's sample component for templates ("DemoVerumo").
void RegisterSdkComponents();
