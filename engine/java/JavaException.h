#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A failure on the Java side (a missing class, method or field, or an exception thrown by the
// called Java code), raised in the C++ operation that made the call. `javaClass` is the full
// name of the Java throwable ("java.lang.NoSuchMethodError").
class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClass, const std::string& message)
        : std::runtime_error(javaClass + ": " + message),
          javaClass_(std::move(javaClass)),
          message_(message) {}

    const std::string& javaClass() const { return javaClass_; }
    const std::string& message() const { return message_; }

private:
    std::string javaClass_;
    std::string message_;
};

}  // namespace engine
