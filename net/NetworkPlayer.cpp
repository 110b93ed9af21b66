// Nickname, feedback, action-log upload, purchase orders, store links and the app-start answer.

#include <algorithm>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaPlayer.h"
#include "net/Config.h"
#include "net/Network.h"
#include "net/ReplyCodes.h"
#include "net/ServerConfig.h"
#include "net/protocol/ErrorCode.h"

namespace VerumoFW {
namespace {

constexpr int kNicknameRetries = 15;
constexpr int kReportRetries = 5;
constexpr int kOrderRetries = 15;
constexpr const char* kPlayStore = "com.android.vending";

// The platform's name, as the order server knows it.
std::string PlatformName() {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
    }
    return "Unknown";
}

// A package name: identifiers (a letter or "_" first, then letters, digits, "_") joined by dots,
// at least two of them. Nothing else may go into a store address.
bool IsPackageName(std::string_view name) {
    if (name.empty() || name.size() > 255) {
        return false;
    }
    int parts = 0;
    std::size_t begin = 0;
    while (begin <= name.size()) {
        const std::size_t end = std::min(name.find('.', begin), name.size());
        const std::string_view part = name.substr(begin, end - begin);
        const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
        if (part.empty() || !letter(part[0]) ||
            !std::all_of(part.begin(), part.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); })) {
            return false;
        }
        ++parts;
        begin = end + 1;
    }
    return parts >= 2;
}

// Feedback and log upload: only code 1 is a success.
Network::Callback ReportAnswer(Network::Callback callback) {
    return ReplyCodes{{{1, ErrorCode::OK}}, ErrorCode::Fail}.Answer(std::move(callback));
}

// The "data" field of a log upload: {"target":[...]} with each record's fields in declared order
// (the plain JSON form would sort them by name).
std::string LogListText(const std::vector<ActionLog>& list) {
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (const ActionLog& log : list) {
        nlohmann::ordered_json record;
        record["actionType"] = log.actionType;
        record["time"] = log.time;
        record["action"] = log.action;
        record["data"] = log.data;
        records.push_back(std::move(record));
    }
    nlohmann::ordered_json wrapper;
    wrapper["target"] = std::move(records);
    // Bytes that are not UTF-8 become U+FFFD instead of failing the upload.
    return wrapper.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string Network::Order::ToString() const {
    const std::string values[] = {sdk,     scode, username, std::to_string(setup), channel,
                                  version, order, openid,   libaoid,               proid};
    std::string text;
    for (const std::string& value : values) {
        if (&value != &values[0]) {
            text += "||";
        }
        text += value;
    }
    return text;
}

void Network::SetNickname(const std::string& nickname, Callback callback) {
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time)).Add("nickname", nickname).Add("uname", userdata.username);
    const std::string url =
        ServerConfig::cur_serverurl + ServerConfig::setnickname + userdata.paramsip + Form_to_Http(params);
    Post(url, time, kNicknameRetries, std::nullopt,
         [this, nickname, callback = std::move(callback)](bool ok, const Reply& reply) {
             if (ok && reply && engine::Json::FindInt(*reply, "code") == 1) {
                 userdata.nickname = nickname;
             }
             if (!ok) {
                 // The chain's own error object, as it came.
                 if (callback) {
                     callback(false, reply);
                 }
                 return;
             }
             ReplyCodes{{{1, ErrorCode::OK}, {-1, ErrorCode::Exists}, {-2, ErrorCode::NotExist}}}.Answer(callback)(
                 ok, reply);
         });
}

void Network::Feedback(const std::string& adid, const std::string& msg, const std::string& mail,
                       Callback callback) {
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("nickname", userdata.nickname)
        .Add("scode", userdata.scode)
        .Add("sid", userdata.uid)
        .Add("country", userdata.country)
        .Add("continent", userdata.continent)
        .Add("adid", adid)
        .Add("msg", msg)
        .Add("mail", mail)
        .Add("pkg", engine::Application::identifier())
        .Add("ver", engine::Application::version());
    Post(Config::feedback() + Form_to_Http(params), time, kReportRetries, std::nullopt,
         ReportAnswer(std::move(callback)));
}

void Network::Feedback(const std::string& adid, const std::string& msg, Callback callback) {
    Feedback(adid, msg, "", std::move(callback));
}

void Network::UploadLog(const std::vector<ActionLog>& listLog, Callback callback) {
    if (userdata.uid.empty()) {
        if (callback) {
            callback(false, std::nullopt);
        }
        return;
    }
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("nickname", userdata.nickname)
        .Add("scode", userdata.scode)
        .Add("sid", userdata.uid)
        .Add("country", userdata.country)
        .Add("continent", userdata.continent)
        .Add("channel", userdata.channel)
        .Add("pkg", engine::Application::identifier())
        .Add("ver", engine::Application::version());
    Post(Config::uploadlog() + Form_to_Http(params), time, kReportRetries, Form{{"data", LogListText(listLog)}},
         ReportAnswer(std::move(callback)));
}

void Network::NewPayOrder(const Order& order, Callback callback) {
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("ext", order.ToString())
        .Add("pkg", engine::Application::identifier())
        .Add("ver", engine::Application::version())
        .Add("pid", PlatformName());
    Post(Config::addorder() + Form_to_Http(params), time, kOrderRetries, std::nullopt,
         ReplyCodes{{{1, ErrorCode::OK}, {-1, ErrorCode::Resubmit}}}.Answer(std::move(callback)));
}

void Network::JumpToAppStore() {
    RateToOther(engine::Application::identifier(), kPlayStore);
}

void Network::JumpToUpdate() {
    if (storeid.empty()) {
        return;
    }
    // The server names the app; only a package name may become part of the store address.
    if (!IsPackageName(storeid)) {
        engine::Log::Error("store link refused: the update's store id is not a package name");
        return;
    }
    RateToOther(storeid, kPlayStore);
}

void Network::RateToOther(const std::string& appPkg, const std::string& marketPkg) {
    if (engine::Application::isEditor()) {
        return;
    }
    const std::string address = "market://details?id=" + appPkg;
    try {
        const engine::JavaClass intentClass("android.content.Intent");
        const auto intent = intentClass.New();
        intent.CallObject("setAction", "android.content.Intent", intentClass.GetStatic<std::string>("ACTION_VIEW"));
        const auto uri = engine::JavaClass("android.net.Uri").CallStaticObject("parse", "android.net.Uri", address);
        intent.CallObject("setData", "android.content.Intent", uri.As("android.net.Uri"));
        intent.CallObject("setPackage", "android.content.Intent", marketPkg);
        engine::JavaClass(engine::kJavaPlayerClass)
            .GetStaticObject("currentActivity", "android.app.Activity")
            .Call("startActivity", intent.As("android.content.Intent"));
    } catch (const engine::JavaException& e) {
        engine::Log::Warning(std::string("store app not started (") + e.what() + "), opening the address instead");
        engine::Application::OpenURL(address);
    }
}

void Network::GetGameInitState(std::function<void(const GameInitState&)> callback) {
    if (gameInitState) {
        if (callback) {
            callback(*gameInitState);
        }
        return;
    }
    gameInitCallback = std::move(callback);
}

}  // namespace VerumoFW
