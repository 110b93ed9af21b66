#pragma once

#include <utility>
#include <vector>

namespace VerumoSDK {

// A list of records of one kind, as a reply may carry them; nothing makes one yet.
template <class T>
class Response {
public:
    explicit Response(std::vector<T> items = {}) : list(std::move(items)) {}
    std::vector<T> list;
};

}  // namespace VerumoSDK
