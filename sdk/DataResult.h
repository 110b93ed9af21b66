#pragma once

#include <cstdint>
#include <string>

namespace VerumoSDK {

enum class HttpResult : std::int32_t { Success = 1, Fail = 2 };

// The result of one SDK server call.
class DataResult {
public:
    HttpResult status = HttpResult::Success;
    std::string msg;
    std::int32_t code = 1;
};

// The server clock of a server-time answer: seconds on the server's clock.
class DateResult : public DataResult {
public:
    std::int64_t cursertime = 0;
    std::int64_t day_end = 0;
    std::int64_t day_end_last = 0;
    std::int64_t week_end = 0;
    std::int64_t week_end_last = 0;
    std::int64_t month_end = 0;
};

}  // namespace VerumoSDK
