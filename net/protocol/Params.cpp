#include "net/protocol/Params.h"

#include <algorithm>
#include <stdexcept>

namespace VerumoFW {

Params::Params(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) {
        Add(key, value);
    }
}

Params& Params::Add(std::string key, std::string value) {
    if (Contains(key)) {
        throw std::invalid_argument("parameter added twice: " + key);
    }
    entries_.emplace_back(std::move(key), std::move(value));
    return *this;
}

bool Params::Contains(std::string_view key) const {
    return Find(key) != nullptr;
}

const std::string* Params::Find(std::string_view key) const {
    for (const auto& [k, v] : entries_) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

void Params::Sort() {
    // std::string compares as unsigned bytes through char_traits, which is the byte order we want.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.first < b.first; });
}

}  // namespace VerumoFW
