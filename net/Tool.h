#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Archive.h"
#include "engine/base/BinaryFormatter.h"
#include "engine/base/Files.h"
#include "engine/base/Result.h"
#include "engine/base/SerializableList.h"

namespace VerumoFW {

// The framework's own utilities (the game's are ::Tool in shell/).
class Tool {
public:
    // Stops the shared stopwatch, logs msg + " total: {0} ms" with the milliseconds counted
    // since the previous Watch (0 before the first) when they exceed `cost`, restarts the
    // stopwatch and returns the milliseconds. A "{0}" inside msg is filled in as well. Without a
    // message: returns 0, logs nothing, restarts. Game thread only.
    static std::int64_t Watch(std::optional<std::string_view> msg = std::string_view{}, std::int64_t cost = -1);

    // The stopwatch's clock in milliseconds (steady); tests may put their own in its place, and
    // an empty function restores the steady clock.
    static void SetClock(std::function<std::int64_t()> millis);

    // The list as the JSON text of its wrapper: {"target":[...]}, each element written by its
    // to_json. Texts inside must be UTF-8 (nlohmann::json::type_error otherwise).
    template <class T>
    static std::string ListToJson(const std::vector<T>& list) {
        const nlohmann::json json = SerializableList<T>(std::make_shared<std::vector<T>>(list));
        return json.dump();
    }

    // The list inside a wrapper's JSON text; an error for text that is not JSON, not an object,
    // or whose "target" is not a list of T. A wrapper without "target" holds an empty list.
    template <class T>
    static engine::Result<std::vector<T>> ListFromJson(std::string_view text) {
        const auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded()) {
            return engine::Result<std::vector<T>>::Failure("the list text is not valid JSON");
        }
        try {
            return *json.get<SerializableList<T>>().ToList();
        } catch (const nlohmann::json::exception& e) {
            return engine::Result<std::vector<T>>::Failure(std::string("the list text does not hold the list: ") +
                                                           e.what());
        }
    }

    // Copies every field of `source` that `target` also names (the fields its Serialize lists)
    // into `target`; other fields on either side are left alone. Nested records are filled by
    // the same rule, as copies. A same-named field of another type fails before anything is
    // copied.
    template <engine::BinaryRecord Source, engine::BinaryRecord Target>
    static engine::Status Clone(const Source& source, Target& target) {
        std::string error;
        if (!engine::BinaryFormatter::CopyFields(source, target, &error)) {
            return engine::Status::Failure("cannot copy the fields: " + error);
        }
        return engine::Status::Ok();
    }

    // Writes `object` in its binary record form, encrypted with AES-128-CBC (PKCS#7 padding)
    // with the key's bytes as both key and IV, replacing the file only once all is written: a
    // failure leaves the old file. The key must be 16 ASCII characters (checked before the file
    // is touched); without one, QovFWSettings' ObjectFileKey.
    template <class T>
    static engine::Status SerializeObjectToFile(const std::string& path, const T& object,
                                                std::optional<std::string_view> key = std::nullopt) {
        auto sealed = EncryptObjectBytes(engine::BinaryFormatter::Serialize(object), key);
        if (!sealed.ok()) {
            return engine::Status::Failure(path + ": " + sealed.error());
        }
        return engine::Files::WriteAtomic(path, sealed.value());
    }

    // Reads back what SerializeObjectToFile wrote. A missing file, a key of the wrong form, a
    // wrong key, damaged data or an object of another type are errors.
    template <class T>
    static engine::Result<T> DeserializeObjectFromFile(const std::string& path,
                                                       std::optional<std::string_view> key = std::nullopt) {
        auto plain = ReadEncryptedFile(path, key);
        if (!plain.ok()) {
            return engine::Result<T>::Failure(plain.error());
        }
        std::string error;
        auto object = engine::BinaryFormatter::Deserialize<T>(plain.value(), &error);
        if (!object) {
            return engine::Result<T>::Failure(path + ": " + error);
        }
        return std::move(*object);
    }

private:
    // AES-128-CBC with PKCS#7 under the key (IV = key), or the default key when none is given.
    static engine::Result<std::string> EncryptObjectBytes(std::string_view plain,
                                                          std::optional<std::string_view> key);
    // The file's decrypted bytes; errors name the file but never the key.
    static engine::Result<std::string> ReadEncryptedFile(const std::string& path,
                                                         std::optional<std::string_view> key);
};

}  // namespace VerumoFW
