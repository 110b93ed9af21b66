// The update check and the download of new asset bundles into the persistent data folder.

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "net/Config.h"
#include "net/Network.h"
#include "net/NetworkReplies.h"
#include "net/protocol/DataFolder.h"

namespace VerumoFW {
namespace {

// A bundle is written under its name + this until it is whole.
constexpr char kTempSuffix[] = ".temp";

// One bundle of a sheet's `data`: nothing when its fields cannot be read.
std::optional<Network::UpdateList> ReadUpdate(const Json& element) {
    const auto ver = engine::Json::FindInt(element, "ver");
    const auto abname = engine::Json::FindString(element, "abname");
    if (!ver || !abname) {
        return std::nullopt;
    }
    return Network::UpdateList{*ver, *abname};
}

// A file name as one segment of an address: letters, digits and - . _ ~ stay, every other byte
// becomes %XX.
std::string AddressSegment(std::string_view name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// One DownloadUpdate call, shared by the downloads it starts one after the other.
struct UpdateRun {
    std::vector<Network::UpdateList> list;
    Network::DownloadCallback callback;

    void Report(std::size_t index, const std::string& name, std::int64_t downloaded, std::int64_t total) const {
        if (callback) {
            callback(Network::DownloadData{static_cast<std::int32_t>(index), static_cast<std::int32_t>(list.size()),
                                           name, downloaded, total});
        }
    }
};

void ContinueRun(const std::shared_ptr<UpdateRun>& run, std::size_t index) {
    const std::size_t count = run->list.size();
    for (; index < count; ++index) {
        const std::string& name = run->list[index].abname;
        const auto path = Network::DataFilePath(name);
        if (!path) {
            engine::Log::Error("update: bundle name refused, it would leave the data folder: " + name);
            continue;
        }
        if (engine::Files::Exists(*path)) {
            continue;
        }
        const std::string temp = *path + kTempSuffix;
        const std::string fileName = std::filesystem::path(*path).filename().string();
        if (!DataFolder::IsPlainName(fileName + kTempSuffix)) {
            engine::Log::Error("update: bundle left out, its \"" + std::string(kTempSuffix) +
                               "\" file would be no valid file name: " + name);
            continue;
        }
        // A bundle whose file cannot be written is left for a later run; the rest still come.
        auto next = [run, index] { ContinueRun(run, index + 1); };
        Network::instance().DownloadFile(
            Config::staticUrl() + AddressSegment(fileName), temp,
            [run, index, name, path = *path, temp, next](std::int64_t present, std::int64_t total) {
                if (present < total) {
                    run->Report(index + 1, name, present, total);
                    return;
                }
                std::error_code ec;
                std::filesystem::rename(temp, path, ec);
                if (ec) {
                    // Not reported as done: the bytes stay in the ".temp" file for the next run.
                    engine::Log::Error("update: cannot move " + temp + " to its name: " + ec.message());
                    next();
                    return;
                }
                run->Report(index + 1, name, present, total);
                next();
            },
            next);
        return;
    }
    run->Report(index, run->list.empty() ? std::string() : run->list.back().abname, 0, 0);
}

}  // namespace

void Network::CheckUpdate(const std::string& code, UpdateCallback callback) {
    callback = OrIgnore(std::move(callback));
    GetExcel(code, [callback = std::move(callback)](bool ok, const Reply& reply) {
        if (!ok || !reply || engine::Json::FindInt(*reply, "code") != 1) {
            callback(false, std::nullopt);
            return;
        }
        const auto data = reply->find("data");
        if (data == reply->end() || !data->is_array()) {
            callback(false, std::nullopt);
            return;
        }
        std::vector<UpdateList> list;
        for (const Json& element : *data) {
            auto update = ReadUpdate(element);
            if (!update) {
                callback(false, std::nullopt);
                return;
            }
            // The name becomes a file of the data folder, written first under name + ".temp":
            // both must be plain file names, nothing more.
            if (!DataFolder::IsPlainName(update->abname) || !DataFolder::IsPlainName(update->abname + kTempSuffix)) {
                engine::Log::Error("update: bundle left out, its name is not a plain file name: " +
                                   update->abname);
                continue;
            }
            list.push_back(std::move(*update));
        }
        callback(true, list);
    });
}

void Network::DownloadUpdate(std::vector<UpdateList> list, DownloadCallback callback, int index) {
    auto run = std::make_shared<UpdateRun>(UpdateRun{std::move(list), std::move(callback)});
    ContinueRun(run, index < 0 ? 0 : static_cast<std::size_t>(index));
}

}  // namespace VerumoFW
