#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/Archive.h"

namespace engine {

// Whole-object binary form of records, lists and plain values.
//
// A stream is: the tag "PPBF", a format version byte, the type signature of the object (for a
// record its type name), the value, and a CRC-32 of everything before it. A record's value lists
// its fields by name, each with its own type signature, so a stream says what it holds: another
// type of object is recognised and refused. Numbers are stored by their bits (floats and doubles
// come back bit for bit, NaN payloads and -0.0 included) and texts as counted bytes (any bytes,
// empty and embedded NULs included).
//
// Reading a record written by another version of its type: fields the stream lacks keep the
// record's defaults, fields the record no longer has are skipped, and a field whose type changed
// makes the read fail. Damaged, truncated or oversized data fails without a crash or a large
// allocation.
class BinaryFormatter {
public:
    static constexpr std::string_view kMagic = "PPBF";
    static constexpr std::uint8_t kVersion = 1;

    // Throws std::length_error only for a text or list of 2^32 elements or more.
    template <class T>
    static std::string Serialize(const T& value) {
        std::string out(kMagic);
        binary_detail::PutU8(out, kVersion);
        binary_detail::PutString(out, binary_detail::Signature<T>());
        binary_detail::Codec<T>::Write(out, value);
        Seal(out);
        return out;
    }

    // Nothing when the bytes do not hold exactly one T; `error`, when given, then says why.
    template <class T>
    static std::optional<T> Deserialize(std::string_view bytes, std::string* error = nullptr) {
        std::string why;
        std::string_view body;
        std::optional<T> result;
        if (Open(bytes, binary_detail::Signature<T>(), body, why)) {
            binary_detail::ByteReader r(body, why);
            T value{};
            if (binary_detail::Codec<T>::Read(r, value, 0) && r.AtEnd()) {
                result = std::move(value);
            }
        }
        if (!result && error != nullptr) {
            *error = why.empty() ? std::string("unreadable data") : why;
        }
        return result;
    }

    // Copies the fields of record `from` into record `to` by name, through the record form:
    // fields `to` lacks are skipped, fields `from` lacks keep `to`'s values, and nested records
    // are filled by the same rule (a copy, never shared). A same-named field of another type
    // fails with `error` set and leaves `to` untouched.
    template <BinaryRecord From, BinaryRecord To>
    static bool CopyFields(const From& from, To& to, std::string* error = nullptr) {
        std::string bytes;
        binary_detail::Codec<From>::Write(bytes, from);
        std::string why;
        binary_detail::ByteReader r(bytes, why);
        To copy = to;
        if (!binary_detail::Codec<To>::Read(r, copy, 0) || !r.AtEnd()) {
            if (error != nullptr) {
                *error = why.empty() ? std::string("unreadable data") : why;
            }
            return false;
        }
        to = std::move(copy);
        return true;
    }

private:
    static void Seal(std::string& out);
    // Checks tag, version, checksum and type; on success `body` is the value's bytes.
    static bool Open(std::string_view bytes, const std::string& signature, std::string_view& body,
                     std::string& error);
};

}  // namespace engine
