#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Archive;

// A record the binary formatter can write: a type name that identifies it in the stream, and a
// Serialize member that names each field once, in both directions:
//
//   struct Scores {
//       static constexpr std::string_view kTypeName = "Scores";
//       std::int32_t best = 0;
//       std::vector<double> levels;
//       void Serialize(engine::Archive& ar) { ar.Field("best", best); ar.Field("levels", levels); }
//   };
//
// Field types: bool, 32- and 64-bit signed integers, float, double, std::string (any bytes),
// std::vector of any field type, and other records.
template <class T>
concept BinaryRecord = std::default_initializable<T> && requires(T& t, Archive& ar) {
    { T::kTypeName } -> std::convertible_to<std::string_view>;
    t.Serialize(ar);
};

namespace binary_detail {

// Nesting of lists and records allowed in a stream; keeps hostile input from exhausting the stack.
constexpr int kMaxDepth = 32;

// Reads primitive values from a byte range. Every read is bounds-checked; the first failure is
// kept in the shared error text and every later read fails too.
class ByteReader {
public:
    ByteReader(std::string_view data, std::string& error) : data_(data), error_(&error) {}

    bool ReadU8(std::uint8_t& out);
    bool ReadU32(std::uint32_t& out);
    bool ReadU64(std::uint64_t& out);
    bool ReadBytes(std::size_t count, std::string_view& out);
    bool ReadString(std::string_view& out);  // 32-bit length, then the bytes

    std::size_t remaining() const { return data_.size() - pos_; }
    bool AtEnd();  // fails (with an error) when bytes are left over
    bool Fail(std::string why);
    std::string& error() { return *error_; }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
    std::string* error_;
};

void PutU8(std::string& out, std::uint8_t v);
void PutU32(std::string& out, std::uint32_t v);
void PutU64(std::string& out, std::uint64_t v);
void PutString(std::string& out, std::string_view s);
void PatchU32(std::string& out, std::size_t at, std::uint32_t v);
std::uint32_t CheckedCount(std::size_t n);  // throws std::length_error above 2^32 - 1

// One field of a record in the stream: its name, type signature and value bytes.
struct FieldRef {
    std::string_view name;
    std::string_view signature;
    std::string_view value;
};

// Reads a record's field table, checking every value against its signature and that no name
// repeats.
bool ReadRecordFields(ByteReader& r, int depth, std::vector<FieldRef>& out);

// Type signatures: b bool, i int32, l int64, f float, d double, s string, L<element> list,
// R<type name>; record.
bool IsValidSignature(std::string_view signature);
std::string DescribeSignature(std::string_view signature);

template <class T>
struct Codec;

template <class T>
std::string Signature() {
    return Codec<T>::Signature();
}

template <class T>
concept SignedInt = std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char> &&
                    (sizeof(T) == 4 || sizeof(T) == 8);

}  // namespace binary_detail

// Visits a record's fields to write or to read them; a record never builds one itself.
class Archive {
public:
    bool IsReading() const { return fields_ != nullptr; }

    // Writing: stores the field. Reading: fills `value` from the stream's field of that name;
    // a field missing from the stream leaves `value` as it was (the record's default), and a
    // field of another type makes the whole read fail.
    template <class T>
    void Field(std::string_view name, T& value);

private:
    template <class>
    friend struct binary_detail::Codec;

    explicit Archive(std::string& out) : out_(&out) {}
    Archive(const std::vector<binary_detail::FieldRef>& fields, std::string& error, int depth)
        : fields_(&fields), error_(&error), depth_(depth) {}

    std::string* out_ = nullptr;
    std::vector<std::string> written_;
    const std::vector<binary_detail::FieldRef>* fields_ = nullptr;
    std::string* error_ = nullptr;
    int depth_ = 0;
};

namespace binary_detail {

template <>
struct Codec<bool> {
    static std::string Signature() { return "b"; }
    static void Write(std::string& out, bool v) { PutU8(out, v ? 1 : 0); }
    static bool Read(ByteReader& r, bool& v, int) {
        std::uint8_t b = 0;
        if (!r.ReadU8(b))
            return false;
        if (b > 1)
            return r.Fail("a boolean holds " + std::to_string(b));
        v = b == 1;
        return true;
    }
};

template <SignedInt T>
struct Codec<T> {
    static std::string Signature() { return sizeof(T) == 4 ? "i" : "l"; }
    static void Write(std::string& out, T v) {
        if constexpr (sizeof(T) == 4) {
            PutU32(out, static_cast<std::uint32_t>(v));
        } else {
            PutU64(out, static_cast<std::uint64_t>(v));
        }
    }
    static bool Read(ByteReader& r, T& v, int) {
        if constexpr (sizeof(T) == 4) {
            std::uint32_t u = 0;
            if (!r.ReadU32(u))
                return false;
            v = static_cast<T>(u);
        } else {
            std::uint64_t u = 0;
            if (!r.ReadU64(u))
                return false;
            v = static_cast<T>(u);
        }
        return true;
    }
};

template <>
struct Codec<float> {
    static std::string Signature() { return "f"; }
    static void Write(std::string& out, float v) { PutU32(out, std::bit_cast<std::uint32_t>(v)); }
    static bool Read(ByteReader& r, float& v, int) {
        std::uint32_t u = 0;
        if (!r.ReadU32(u))
            return false;
        v = std::bit_cast<float>(u);
        return true;
    }
};

template <>
struct Codec<double> {
    static std::string Signature() { return "d"; }
    static void Write(std::string& out, double v) { PutU64(out, std::bit_cast<std::uint64_t>(v)); }
    static bool Read(ByteReader& r, double& v, int) {
        std::uint64_t u = 0;
        if (!r.ReadU64(u))
            return false;
        v = std::bit_cast<double>(u);
        return true;
    }
};

template <>
struct Codec<std::string> {
    static std::string Signature() { return "s"; }
    static void Write(std::string& out, const std::string& v) { PutString(out, v); }
    static bool Read(ByteReader& r, std::string& v, int) {
        std::string_view s;
        if (!r.ReadString(s))
            return false;
        v.assign(s.data(), s.size());
        return true;
    }
};

template <class E>
struct Codec<std::vector<E>> {
    static std::string Signature() { return "L" + Codec<E>::Signature(); }
    static void Write(std::string& out, const std::vector<E>& v) {
        PutU32(out, CheckedCount(v.size()));
        for (const auto& e : v) {
            Codec<E>::Write(out, e);
        }
    }
    static bool Read(ByteReader& r, std::vector<E>& v, int depth) {
        if (depth >= kMaxDepth)
            return r.Fail("lists and records are nested too deeply");
        std::uint32_t count = 0;
        if (!r.ReadU32(count))
            return false;
        // Every element takes at least one byte, so a count beyond the bytes left is damage;
        // checking first keeps a forged count from reserving gigabytes.
        if (count > r.remaining())
            return r.Fail("a list claims more elements than the data holds");
        v.clear();
        v.reserve(count);
        for (std::uint32_t k = 0; k < count; ++k) {
            E e{};
            if (!Codec<E>::Read(r, e, depth + 1))
                return false;
            v.push_back(std::move(e));
        }
        return true;
    }
};

template <BinaryRecord T>
struct Codec<T> {
    static std::string Signature() { return "R" + std::string(std::string_view(T::kTypeName)) + ";"; }
    static void Write(std::string& out, const T& v) {
        std::size_t at = out.size();
        PutU32(out, 0);
        Archive ar(out);
        // Writing only reads the fields; Serialize is one member for both directions.
        const_cast<T&>(v).Serialize(ar);
        PatchU32(out, at, CheckedCount(ar.written_.size()));
    }
    static bool Read(ByteReader& r, T& v, int depth) {
        if (depth >= kMaxDepth)
            return r.Fail("lists and records are nested too deeply");
        std::vector<FieldRef> fields;
        if (!ReadRecordFields(r, depth, fields))
            return false;
        Archive ar(fields, r.error(), depth);
        v.Serialize(ar);
        return r.error().empty();
    }
};

}  // namespace binary_detail

template <class T>
void Archive::Field(std::string_view name, T& value) {
    using binary_detail::Codec;
    if (!IsReading()) {
        for (const auto& n : written_) {
            if (n == name)
                throw std::logic_error("record field '" + std::string(name) + "' is declared twice");
        }
        written_.emplace_back(name);
        binary_detail::PutString(*out_, name);
        binary_detail::PutString(*out_, Codec<T>::Signature());
        Codec<T>::Write(*out_, value);
        return;
    }
    if (!error_->empty()) {
        return;
    }
    for (const auto& f : *fields_) {
        if (f.name != name)
            continue;
        std::string expected = Codec<T>::Signature();
        if (f.signature != expected) {
            *error_ = "field '" + std::string(name) + "' holds " +
                      binary_detail::DescribeSignature(f.signature) + " where " +
                      binary_detail::DescribeSignature(expected) + " is expected";
            return;
        }
        binary_detail::ByteReader r(f.value, *error_);
        if (Codec<T>::Read(r, value, depth_ + 1)) {
            r.AtEnd();
        }
        return;
    }
}

}  // namespace engine
