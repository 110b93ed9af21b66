#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/java/JavaValue.h"

namespace engine {

// How a C++ parameter or result type maps onto a Java type: its JNI descriptor and the
// conversion from a JavaValue. Used where C++ receives values from Java (proxy methods, results).
template <class T>
struct JavaTypeOf;

template <>
struct JavaTypeOf<bool> {
    static constexpr const char* descriptor = "Z";
    static bool From(const JavaValue& v) { return v.AsBoolean(); }
};
template <>
struct JavaTypeOf<std::int32_t> {
    static constexpr const char* descriptor = "I";
    static std::int32_t From(const JavaValue& v) { return v.AsInt(); }
};
template <>
struct JavaTypeOf<std::int64_t> {
    static constexpr const char* descriptor = "J";
    static std::int64_t From(const JavaValue& v) { return v.AsLong(); }
};
template <>
struct JavaTypeOf<double> {
    static constexpr const char* descriptor = "D";
    static double From(const JavaValue& v) { return v.AsDouble(); }
};
template <>
struct JavaTypeOf<std::string> {
    static constexpr const char* descriptor = "Ljava/lang/String;";
    static std::string From(const JavaValue& v) { return v.AsString(); }
};
template <>
struct JavaTypeOf<std::vector<std::int64_t>> {
    static constexpr const char* descriptor = "[J";
    static std::vector<std::int64_t> From(const JavaValue& v) { return v.AsLongArray(); }
};

template <class T>
using JavaParam = JavaTypeOf<std::remove_cvref_t<T>>;

// Whether a value may be passed where Java declares `descriptor`: the same type, or a null
// reference for any reference type.
inline bool JavaArgumentFits(std::string_view descriptor, const JavaValue& value) {
    if (value.Descriptor() == descriptor) {
        return true;
    }
    bool reference = !descriptor.empty() && (descriptor.front() == 'L' || descriptor.front() == '[');
    return reference && value.isNull();
}

}  // namespace engine
