/*
 * Turns a diagnostic into one printable line and gathers diagnostics in the order they were added;
 * nothing is sorted or merged, so a rule may appear many times and Has searches the list from its
 * start.
 */
#include "tools/tablegen/Diagnostics.h"

#include <algorithm>

namespace tablegen {

std::string Format(const Diagnostic& diagnostic) {
    return diagnostic.file + ":" + std::to_string(diagnostic.line) + ": " + diagnostic.rule + ": " +
           diagnostic.message;
}

void Diagnostics::Add(std::string file, std::size_t line, std::string rule, std::string message) {
    list_.push_back({std::move(file), line, std::move(rule), std::move(message)});
}

bool Diagnostics::Has(const std::string& rule) const {
    return std::any_of(list_.begin(), list_.end(), [&](const Diagnostic& d) { return d.rule == rule; });
}

}  // namespace tablegen
