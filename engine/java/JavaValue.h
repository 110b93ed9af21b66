#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/JavaObject.h"

namespace engine {

// The Java types that cross the bridge.
enum class JavaKind { Void, Boolean, Int, Long, Double, String, LongArray, Object };

// One value passed to or returned from Java, typed as Java sees it. Reference kinds (String,
// LongArray, Object) may be null; an Object carries its declared Java type, which decides the
// method signature, as JNI needs it.
class JavaValue {
public:
    JavaValue() = default;  // void: the result of a void method

    static JavaValue Boolean(bool value);
    static JavaValue Int(std::int32_t value);
    static JavaValue Long(std::int64_t value);
    static JavaValue Double(double value);
    static JavaValue String(std::string value);
    static JavaValue NullString();
    static JavaValue LongArray(std::vector<std::int64_t> values);
    // An object reference declared as `className` (dotted full name, "$" for nested types).
    // An empty `object` makes a null reference of that type.
    static JavaValue Object(std::shared_ptr<JavaObject> object, std::string className);
    // A null reference; Java sees the type java.lang.Object unless told otherwise.
    static JavaValue Null(std::string className = "java.lang.Object");

    JavaKind kind() const { return kind_; }
    bool isNull() const { return null_; }
    // Declared Java type of a reference: "java.lang.String", "[J" or the object's class.
    std::string className() const;
    // JNI type descriptor: "Z", "I", "J", "D", "Ljava/lang/String;", "[J", "Lcom/x/Y$Z;", "V".
    std::string Descriptor() const;

    // Typed reads. A wrong kind raises java.lang.ClassCastException (JavaException).
    bool AsBoolean() const;
    std::int32_t AsInt() const;
    std::int64_t AsLong() const;
    double AsDouble() const;
    // A null String reads as the empty text.
    std::string AsString() const;
    std::vector<std::int64_t> AsLongArray() const;  // null reads as empty
    std::shared_ptr<JavaObject> AsObject() const;   // null for a null reference or another kind

    // For log lines: "text" quoted, true/false, numbers, [1, 2], null, proxy/object with its type.
    std::string ToString() const;

    friend bool operator==(const JavaValue& a, const JavaValue& b);

private:
    JavaKind kind_ = JavaKind::Void;
    bool null_ = false;
    bool boolean_ = false;
    std::int64_t integer_ = 0;  // Int and Long
    double real_ = 0.0;
    std::string text_;  // String; declared class for Object
    std::vector<std::int64_t> array_;
    std::shared_ptr<JavaObject> object_;
};

// JNI descriptor of a Java class name: "java.lang.String" -> "Ljava/lang/String;"; array
// descriptors ("[J") stay as they are.
std::string JavaClassDescriptor(std::string_view className);

// JNI method signature from the arguments and the result descriptor: "(Ljava/lang/String;Z)V".
std::string JavaMethodSignature(std::span<const JavaValue> args, std::string_view resultDescriptor);

// The parameter part of a signature, "(...)" without the result.
std::string_view JavaSignatureParameters(std::string_view signature);
// The result part of a signature, after ")".
std::string_view JavaSignatureResult(std::string_view signature);

// Whether a result of descriptor `actual` may be handed to a caller that asked for `requested`:
// equal, or any reference type when java.lang.Object was asked for.
bool JavaResultAssignable(std::string_view requested, std::string_view actual);

// Arguments joined for log lines: "\"a\", 1, null".
std::string JavaArgumentsText(std::span<const JavaValue> args);

}  // namespace engine
