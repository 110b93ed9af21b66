#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/JavaProxy.h"
#include "engine/java/JavaValue.h"

namespace engine {

// C++ arguments as Java sees them: text -> String, bool -> boolean, 32-bit int -> int, 64-bit
// int -> long, double -> double, vector of 64-bit ints -> long[], a proxy -> its interface,
// nullptr -> a null java.lang.Object. Any other type is refused at compile time, so a
// signature never changes by accident.
inline JavaValue ToJava(bool v) {
    return JavaValue::Boolean(v);
}
inline JavaValue ToJava(std::int32_t v) {
    return JavaValue::Int(v);
}
inline JavaValue ToJava(std::int64_t v) {
    return JavaValue::Long(v);
}
inline JavaValue ToJava(double v) {
    return JavaValue::Double(v);
}
inline JavaValue ToJava(const char* v) {
    return v ? JavaValue::String(v) : JavaValue::NullString();
}
inline JavaValue ToJava(std::string_view v) {
    return JavaValue::String(std::string(v));
}
inline JavaValue ToJava(const std::string& v) {
    return JavaValue::String(v);
}
inline JavaValue ToJava(const std::vector<std::int64_t>& v) {
    return JavaValue::LongArray(v);
}
inline JavaValue ToJava(std::nullptr_t) {
    return JavaValue::Null();
}
inline JavaValue ToJava(const JavaValue& v) {
    return v;
}

// A proxy travels as a reference of its interface type. Proxy classes name their interface in
// `kJavaInterface`, so that even an empty pointer keeps the method signature.
template <class P>
requires std::derived_from<P, JavaProxy> JavaValue ToJava(const std::shared_ptr<P>& proxy) {
    return JavaValue::Object(proxy, P::kJavaInterface);
}

template <class T>
JavaValue ToJava(const T&) = delete;

}  // namespace engine
