/*
 * Builds, reads, compares and prints the tagged values that cross the Java bridge, and derives JNI
 * descriptors and signatures from them. A factory sets the kind and the one field that belongs to
 * it; the typed reads check that kind before they touch the field and raise through WrongKind when
 * it differs. Signatures are put together from each argument's Descriptor, so the declared class
 * of an object, kept in the same text field as a String's characters, decides which Java overload
 * is looked up.
 */
#include "engine/java/JavaValue.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "engine/java/JavaException.h"

namespace engine {
namespace {

const char* KindName(JavaKind kind) {
    switch (kind) {
        case JavaKind::Void:
            return "void";
        case JavaKind::Boolean:
            return "boolean";
        case JavaKind::Int:
            return "int";
        case JavaKind::Long:
            return "long";
        case JavaKind::Double:
            return "double";
        case JavaKind::String:
            return "java.lang.String";
        case JavaKind::LongArray:
            return "long[]";
        case JavaKind::Object:
            return "java.lang.Object";
    }
    return "?";
}

[[noreturn]] void WrongKind(JavaKind have, const char* wanted) {
    throw JavaException("java.lang.ClassCastException",
                        std::string("a ") + KindName(have) + " value read as " + wanted);
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Where char is signed, the bytes of a non-ASCII UTF-8 character are negative.
                // Without the cast they would count as control characters; with it they pass
                // through unchanged.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

// Without a precision, to_chars writes the shortest text that reads back as the same double,
// whatever the locale: 0.1 gives "0.1" and 1.0 gives "1".
std::string RealText(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("NaN");
}

}  // namespace

JavaValue JavaValue::Boolean(bool value) {
    JavaValue v;
    v.kind_ = JavaKind::Boolean;
    v.boolean_ = value;
    return v;
}

JavaValue JavaValue::Int(std::int32_t value) {
    JavaValue v;
    v.kind_ = JavaKind::Int;
    // Int shares the 64-bit field with Long, which lets AsLong read either kind without a
    // conversion.
    v.integer_ = value;
    return v;
}

JavaValue JavaValue::Long(std::int64_t value) {
    JavaValue v;
    v.kind_ = JavaKind::Long;
    v.integer_ = value;
    return v;
}

JavaValue JavaValue::Double(double value) {
    JavaValue v;
    v.kind_ = JavaKind::Double;
    v.real_ = value;
    return v;
}

JavaValue JavaValue::String(std::string value) {
    JavaValue v;
    v.kind_ = JavaKind::String;
    v.text_ = std::move(value);
    return v;
}

JavaValue JavaValue::NullString() {
    JavaValue v;
    v.kind_ = JavaKind::String;
    // Only this flag separates a null String from an empty one: AsString returns "" for both, but
    // operator== and ToString tell them apart.
    v.null_ = true;
    return v;
}

JavaValue JavaValue::LongArray(std::vector<std::int64_t> values) {
    JavaValue v;
    v.kind_ = JavaKind::LongArray;
    v.array_ = std::move(values);
    return v;
}

JavaValue JavaValue::Object(std::shared_ptr<JavaObject> object, std::string className) {
    JavaValue v;
    v.kind_ = JavaKind::Object;
    // Must come before the move on the next line, which empties `object` and would make every
    // reference look null.
    v.null_ = object == nullptr;
    v.object_ = std::move(object);
    // An empty name would otherwise end up as the descriptor "L;", which names no class.
    v.text_ = className.empty() ? std::string("java.lang.Object") : std::move(className);
    return v;
}

JavaValue JavaValue::Null(std::string className) {
    return Object(nullptr, std::move(className));
}

std::string JavaValue::className() const {
    switch (kind_) {
        case JavaKind::String:
            return "java.lang.String";
        case JavaKind::LongArray:
            return "[J";
        case JavaKind::Object:
            return text_;
        default:
            return KindName(kind_);
    }
}

// A null object still yields its declared type, so passing null selects the same overload as
// passing a real reference.
std::string JavaValue::Descriptor() const {
    switch (kind_) {
        case JavaKind::Void:
            return "V";
        case JavaKind::Boolean:
            return "Z";
        case JavaKind::Int:
            return "I";
        case JavaKind::Long:
            return "J";
        case JavaKind::Double:
            return "D";
        case JavaKind::String:
            return "Ljava/lang/String;";
        case JavaKind::LongArray:
            return "[J";
        case JavaKind::Object:
            return JavaClassDescriptor(text_);
    }
    return "V";
}

bool JavaValue::AsBoolean() const {
    if (kind_ != JavaKind::Boolean) {
        WrongKind(kind_, "boolean");
    }
    return boolean_;
}

// A Long is refused even when its number would fit. The cast loses nothing, since an Int was
// stored from 32 bits.
std::int32_t JavaValue::AsInt() const {
    if (kind_ != JavaKind::Int) {
        WrongKind(kind_, "int");
    }
    return static_cast<std::int32_t>(integer_);
}

// Accepts an Int as well, like Java's own widening from int to long; the other direction raises.
std::int64_t JavaValue::AsLong() const {
    if (kind_ != JavaKind::Long && kind_ != JavaKind::Int) {
        WrongKind(kind_, "long");
    }
    return integer_;
}

double JavaValue::AsDouble() const {
    if (kind_ != JavaKind::Double) {
        WrongKind(kind_, "double");
    }
    return real_;
}

std::string JavaValue::AsString() const {
    if (kind_ == JavaKind::Object && null_) {
        return {};  // a null reference of any declared type is a null text
    }
    if (kind_ != JavaKind::String) {
        WrongKind(kind_, "java.lang.String");
    }
    return null_ ? std::string() : text_;
}

std::vector<std::int64_t> JavaValue::AsLongArray() const {
    if (kind_ == JavaKind::Object && null_) {
        return {};
    }
    if (kind_ != JavaKind::LongArray) {
        WrongKind(kind_, "long[]");
    }
    return array_;
}

// Unlike the other reads this one does not throw: a String or an int gives the same null pointer
// as a null reference, so a caller that must tell them apart checks kind() first.
std::shared_ptr<JavaObject> JavaValue::AsObject() const {
    return kind_ == JavaKind::Object ? object_ : nullptr;
}

std::string JavaValue::ToString() const {
    // Tested before the kind, so a null String prints as null without quotes and cannot be
    // mistaken for the text "null".
    if (null_) {
        return "null";
    }
    switch (kind_) {
        case JavaKind::Void:
            return "void";
        case JavaKind::Boolean:
            return boolean_ ? "true" : "false";
        case JavaKind::Int:
        case JavaKind::Long:
            return std::to_string(integer_);
        case JavaKind::Double:
            return RealText(real_);
        case JavaKind::String:
            return Quote(text_);
        case JavaKind::LongArray: {
            std::string out = "[";
            for (size_t i = 0; i < array_.size(); ++i) {
                out += (i ? ", " : "") + std::to_string(array_[i]);
            }
            return out + "]";
        }
        case JavaKind::Object:
            return "<" + text_ + ">";
    }
    return "?";
}

// Kinds must match exactly, so Int(1) and Long(1) differ although they hold the same number.
// Doubles follow the usual floating-point rules: NaN is unequal even to itself.
bool operator==(const JavaValue& a, const JavaValue& b) {
    if (a.kind_ != b.kind_ || a.null_ != b.null_) {
        return false;
    }
    switch (a.kind_) {
        case JavaKind::Void:
            return true;
        case JavaKind::Boolean:
            return a.boolean_ == b.boolean_;
        case JavaKind::Int:
        case JavaKind::Long:
            return a.integer_ == b.integer_;
        case JavaKind::Double:
            return a.real_ == b.real_;
        case JavaKind::String:
            return a.text_ == b.text_;
        case JavaKind::LongArray:
            return a.array_ == b.array_;
        case JavaKind::Object:
            // Objects are compared by identity and declared class: one object passed under two
            // class names gives two unequal values.
            return a.text_ == b.text_ && a.object_ == b.object_;
    }
    return false;
}

// Only dots are replaced, so the "$" of a nested class survives: "com.x.Y$Z" becomes
// "Lcom/x/Y$Z;".
std::string JavaClassDescriptor(std::string_view className) {
    if (!className.empty() && className.front() == '[') {
        return std::string(className);
    }
    std::string out = "L";
    for (char c : className) {
        out += c == '.' ? '/' : c;
    }
    return out + ";";
}

// With no arguments and the result "V" this gives "()V"; an int and a long[] returning boolean
// give "(I[J)Z".
std::string JavaMethodSignature(std::span<const JavaValue> args, std::string_view resultDescriptor) {
    std::string out = "(";
    for (const JavaValue& a : args) {
        out += a.Descriptor();
    }
    out += ")";
    out += resultDescriptor;
    return out;
}

// Splits "(IZ)V" into "(IZ)" here and "V" in JavaSignatureResult. Text without ")" counts wholly
// as parameters and has an empty result. Both return views into the caller's text, which has to
// outlive them.
std::string_view JavaSignatureParameters(std::string_view signature) {
    size_t close = signature.find(')');
    return close == std::string_view::npos ? signature : signature.substr(0, close + 1);
}

std::string_view JavaSignatureResult(std::string_view signature) {
    size_t close = signature.find(')');
    return close == std::string_view::npos ? std::string_view() : signature.substr(close + 1);
}

// The reference exception works one way: a String may answer a request for Object, but an Object
// is refused where String was asked for. Primitives need an exact match, so "I" does not satisfy
// "J" or Object.
bool JavaResultAssignable(std::string_view requested, std::string_view actual) {
    if (requested == actual) {
        return true;
    }
    bool actualIsReference = !actual.empty() && (actual.front() == 'L' || actual.front() == '[');
    return requested == "Ljava/lang/Object;" && actualIsReference;
}

std::string JavaArgumentsText(std::span<const JavaValue> args) {
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        out += (i ? ", " : "") + args[i].ToString();
    }
    return out;
}

}  // namespace engine
