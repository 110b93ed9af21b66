#include "tools/standin-server/GameStore.h"

#include <iostream>

#include "engine/base/Files.h"
#include "engine/base/Json.h"

namespace standin {

GameStore::GameStore(std::string root) : folder_(root.empty() ? std::string() : root + "/store") {}

std::string GameStore::Path(const std::string& name) const {
    return folder_ + "/" + name + ".json";
}

VerumoFW::Json GameStore::Read(const std::string& name) const {
    if (folder_.empty()) {
        return VerumoFW::Json::object();
    }
    const auto text = engine::Files::ReadAll(Path(name));
    if (!text) {
        return VerumoFW::Json::object();
    }
    auto parsed = engine::Json::Parse(text.value());
    if (!parsed || !parsed.value().is_object()) {
        std::cerr << "standin-server: the store file " << Path(name) << " is unreadable; starting it afresh\n";
        return VerumoFW::Json::object();
    }
    return std::move(parsed).value();
}

bool GameStore::Write(const std::string& name, const VerumoFW::Json& document) const {
    if (folder_.empty()) {
        return true;
    }
    if (!engine::Files::CreateDirectories(folder_)) {
        return false;
    }
    const engine::Status written = engine::Files::WriteAtomic(Path(name), document.dump(1));
    if (!written) {
        std::cerr << "standin-server: " << written.error() << "\n";
    }
    return written.ok();
}

}  // namespace standin
