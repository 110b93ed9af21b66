#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

// The outcome of an operation that can fail: a value, or an error text saying what went wrong.
// Failures in the platform layer are values, never exceptions.
template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose, so `return value;` works
    static Result Failure(std::string error) {
        Result r;
        r.error_ = error.empty() ? std::string("unknown error") : std::move(error);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only on success.
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T value_or(T fallback) const { return value_ ? *value_ : std::move(fallback); }

    // Empty on success.
    const std::string& error() const { return error_; }

private:
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

// The outcome of an operation that gives no value.
class Status {
public:
    static Status Ok() { return Status(); }
    static Status Failure(std::string error) {
        Status s;
        s.error_ = error.empty() ? std::string("unknown error") : std::move(error);
        s.failed_ = true;
        return s;
    }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

}  // namespace engine
