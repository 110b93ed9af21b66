#pragma once

// The hooks that run once, after the first scene has loaded (after its objects' creation and
// activation, before the first frame): they make the persistent host objects "QovSDK" (the
// SDK's answers and clock) and "QovFW" (the game-server client, which also hooks the log for
// the error-log upload and sends the app-start report).
class StartupHooks {
public:
    // Call before the first scene loads; later calls do nothing.
    static void Install();
};
