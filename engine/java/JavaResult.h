#pragma once

#include <cstdint>
#include <string>

#include "engine/java/JavaValue.h"

namespace engine {

// The Java result type asked for by a C++ call and its conversion: void, boolean, int, long,
// double, String (a null String reads as ""), or an object (JavaInstance, declared in its own
// header).
template <class R>
struct JavaResult;

template <>
struct JavaResult<void> {
    static constexpr const char* descriptor = "V";
    static void From(const JavaValue&) {}
};
template <>
struct JavaResult<bool> {
    static constexpr const char* descriptor = "Z";
    static bool From(const JavaValue& v) { return v.AsBoolean(); }
};
template <>
struct JavaResult<std::int32_t> {
    static constexpr const char* descriptor = "I";
    static std::int32_t From(const JavaValue& v) { return v.AsInt(); }
};
template <>
struct JavaResult<std::int64_t> {
    static constexpr const char* descriptor = "J";
    static std::int64_t From(const JavaValue& v) { return v.AsLong(); }
};
template <>
struct JavaResult<double> {
    static constexpr const char* descriptor = "D";
    static double From(const JavaValue& v) { return v.AsDouble(); }
};
template <>
struct JavaResult<std::string> {
    static constexpr const char* descriptor = "Ljava/lang/String;";
    static std::string From(const JavaValue& v) { return v.AsString(); }
};

}  // namespace engine
