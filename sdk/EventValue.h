#pragma once

#include <cstdint>

namespace VerumoSDK {

// Level event kinds; the SDK receives them by name.
enum class EventValue : std::int32_t { ENTER = 0, PASS = 1, FAIL = 2 };

inline const char* EventValueName(EventValue kind) {
    switch (kind) {
        case EventValue::ENTER:
            return "ENTER";
        case EventValue::PASS:
            return "PASS";
        case EventValue::FAIL:
            return "FAIL";
    }
    return "ENTER";
}

}  // namespace VerumoSDK
