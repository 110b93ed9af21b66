#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tablegen {

// One broken rule: where it broke (line 0 means the file as a whole) and which rule.
struct Diagnostic {
    std::string file;
    std::size_t line = 0;
    std::string rule;
    std::string message;
};

// "file:line: rule: message", the form the build prints.
std::string Format(const Diagnostic& diagnostic);

// Collects the broken rules of one run.
class Diagnostics {
public:
    void Add(std::string file, std::size_t line, std::string rule, std::string message);
    bool empty() const { return list_.empty(); }
    const std::vector<Diagnostic>& list() const { return list_; }
    // True when some diagnostic names this rule.
    bool Has(const std::string& rule) const;

private:
    std::vector<Diagnostic> list_;
};

}  // namespace tablegen
