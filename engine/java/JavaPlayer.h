#pragma once

namespace engine {

// The engine's Java player class on the phone. Its static field "currentActivity" holds the
// running activity, the door to the platform's objects (resources, configuration, locale).
inline constexpr const char* kJavaPlayerClass = "com.pipepuzzle.engine.GamePlayer";

}  // namespace engine
