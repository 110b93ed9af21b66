#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VerumoFW {

// The parameter set of one request: unique keys with text values, kept in the order added until
// Sort() puts them in ascending key order.
class Params {
public:
    using Entry = std::pair<std::string, std::string>;

    Params() = default;
    // Adds every pair in order; a repeated key throws like Add().
    Params(std::initializer_list<Entry> entries);

    // Adding a key twice is a programming error: it throws std::invalid_argument, so the call
    // that builds the set stops before anything is sent.
    Params& Add(std::string key, std::string value);

    bool Contains(std::string_view key) const;
    // The value of `key`, or nullptr.
    const std::string* Find(std::string_view key) const;

    // Orders the entries by key, byte by byte (a key that is a prefix of another comes first).
    void Sort();

    const std::vector<Entry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace VerumoFW
