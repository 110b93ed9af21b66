// The cloud save and load of one record per account on the chosen game server.

#include "engine/base/Application.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "net/Network.h"
#include "net/ServerConfig.h"
#include "net/protocol/ErrorCode.h"

namespace VerumoFW {
namespace {

constexpr int kSaveRetries = 15;

// The error object of a refused write, with the server's save version when it sent one.
Json Refused(const Json& reply) {
    Json error = Network::error_msg(ErrorCode::Resubmit);
    if (reply.contains("ver")) {
        error["ver"] = reply["ver"];
    }
    return error;
}

}  // namespace

void Network::SaveBlob(std::optional<std::string> blob, Callback callback, const std::optional<Fields>& extra) {
    if (ServerConfig::cur_serverurl.empty()) {
        engine::Log::Info("尚未登陆,无法上传档案");
        AnswerLater(std::move(callback), false, error_msg(ErrorCode::Empty));
        return;
    }
    if (!blob) {
        engine::Log::Error("cloud save refused: the record cannot be packed");
        AnswerLater(std::move(callback), false, error_msg(ErrorCode::Fail));
        return;
    }
    static const char* const kSaveKeys[] = {"time",          "secret",         "mname",       "gamedata_data",
                                            "gamedata_skill", "gamedata_mer",   "gamedata_bag", "gamedata_bag2",
                                            "gamedata_savever", "gamedata_pid", "gamedata_ver", "gamedata_pkg",
                                            "gamedata_pwd"};
    if (extra) {
        for (const char* key : kSaveKeys) {
            if (extra->count(key) != 0) {
                engine::Log::Error(std::string("cloud save refused: an extra field repeats ") + key);
                AnswerLater(std::move(callback), false, error_msg(ErrorCode::Fail));
                return;
            }
        }
    }
    // Raised before sending; a failed save does not take it back.
    ++userdata.savever;
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("secret", userdata.secret)
        .Add("mname", userdata.username)
        .Add("gamedata_data", *blob)
        .Add("gamedata_skill", "")
        .Add("gamedata_mer", "")
        .Add("gamedata_bag", "")
        .Add("gamedata_bag2", "")
        .Add("gamedata_savever", std::to_string(userdata.savever))
        .Add("gamedata_pid", kPid)
        .Add("gamedata_ver", engine::Application::version())
        .Add("gamedata_pkg", engine::Application::identifier())
        .Add("gamedata_pwd", userdata.savepwd);
    if (extra) {
        for (const auto& [key, value] : *extra) {
            params.Add(key, value);
        }
    }
    // The blob is signed but travels in the body, not in the address.
    const std::vector<std::string> filter = {"gamedata_data"};
    const std::string url = ServerConfig::cur_serverurl + ServerConfig::savedataurl + userdata.paramsip +
                            Form_to_Http(params, &filter);
    // What the server said; `resent` when the first send failed on the way.
    auto answer = [callback = std::move(callback), sent = std::int64_t{userdata.savever}](
                      bool ok, const Reply& reply, bool resent) {
        if (!ok) {
            callback(false, reply);
            return;
        }
        if (!reply) {
            callback(false, error_msg(ErrorCode::Fail));
            return;
        }
        switch (engine::Json::FindInt(*reply, "code").value_or(0)) {
            case 1:
                callback(true, reply);
                return;
            case -2:
                // A resend that finds its own version stored: the first send arrived and only
                // its reply was lost. Without a resend the same answer means another writer.
                if (resent && engine::Json::FindInt64(*reply, "ver") == sent) {
                    callback(true, reply);
                    return;
                }
                callback(false, Refused(*reply));
                return;
            default:
                callback(false, error_msg(ErrorCode::Fail));
                return;
        }
    };
    // The first send on its own, so that the answer to a resend can be told apart; the resends
    // make up the same number of attempts.
    Form form{{"gamedata_data", std::move(*blob)}};
    Post(url, time, form, [this, url, time, form, answer](bool ok, const Reply& reply) {
        if (ok) {
            answer(true, reply, false);
            return;
        }
        Post(url, time, kSaveRetries - 1, form,
             [answer](bool again, const Reply& resentReply) { answer(again, resentReply, true); });
    });
}

void Network::LoadBlob(std::function<bool(std::string_view blob)> read, Callback callback) {
    if (ServerConfig::cur_serverurl.empty()) {
        engine::Log::Info("尚未登陆,无法读取档案");
        AnswerLater(std::move(callback), false, error_msg(ErrorCode::Empty));
        return;
    }
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("secret", userdata.secret)
        .Add("mname", userdata.username)
        .Add("pwd", userdata.savepwd);
    const std::string url =
        ServerConfig::cur_serverurl + ServerConfig::loaddataurl + userdata.paramsip + Form_to_Http(params);
    Post(url, time, kSaveRetries, std::nullopt,
         [this, read = std::move(read), callback = std::move(callback)](bool ok, const Reply& reply) {
             if (!ok) {
                 callback(false, reply);
                 return;
             }
             if (!reply) {
                 callback(false, error_msg(ErrorCode::Fail));
                 return;
             }
             switch (engine::Json::FindInt(*reply, "code").value_or(0)) {
                 case 1: {
                     const auto version = engine::Json::FindInt(*reply, "gamedata_savever");
                     const auto password = engine::Json::FindString(*reply, "gamedata_pwd");
                     const auto data = reply->find("gamedata_data");
                     if (!version || !password || data == reply->end() || !data->is_string()) {
                         callback(false, error_msg(ErrorCode::Fail));
                         return;
                     }
                     // The version and the password are the server's, whatever the blob holds:
                     // with them the next save can replace a damaged blob.
                     userdata.savever = *version;
                     userdata.savepwd = *password;
                     if (!read(data->get_ref<const std::string&>())) {
                         engine::Log::Error("cloud load: the save on the server is damaged; the next save replaces it");
                         Json error = error_msg(ErrorCode::Fail);
                         error[kDamaged] = true;
                         callback(false, error);
                         return;
                     }
                     callback(true, reply);
                     return;
                 }
                 case -1: {
                     const auto password = engine::Json::FindString(*reply, "gamedata_pwd");
                     if (!password) {
                         callback(false, error_msg(ErrorCode::Fail));
                         return;
                     }
                     userdata.savepwd = *password;
                     callback(true, std::nullopt);
                     return;
                 }
                 case -2:
                     callback(false, error_msg(ErrorCode::Resubmit));
                     return;
                 default:
                     callback(false, error_msg(ErrorCode::Unknown));
                     return;
             }
         });
}

}  // namespace VerumoFW
