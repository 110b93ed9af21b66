// Mail, notices, events and gift codes on the framework's servers.

#include "engine/base/Application.h"
#include "engine/base/Json.h"
#include "net/Config.h"
#include "net/Network.h"
#include "net/ReplyCodes.h"
#include "net/protocol/ErrorCode.h"

namespace VerumoFW {
namespace {

constexpr int kMailRetries = 5;

// Mail and notices hand every verified reply on, whatever its code.
Network::Callback ReadAnswer(Network::Callback callback) {
    return [callback = std::move(callback)](bool ok, const Network::Reply& reply) {
        if (!callback) {
            return;
        }
        if (!ok) {
            callback(false, Network::error_msg(ErrorCode::NoNetwork));
        } else if (!reply) {
            // A reply that failed the check is no news to hand on.
            callback(false, Network::error_msg(ErrorCode::Fail));
        } else {
            callback(true, reply);
        }
    };
}

}  // namespace

void Network::GetMail(std::int64_t lastid, const std::string& language, Callback callback) {
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("scode", userdata.scode)
        .Add("userid", userdata.uid)
        .Add("amount", "0")
        .Add("lasttime", std::to_string(lastid))
        .Add("pid", kPid)
        .Add("sdk", kSdk)
        .Add("nickname", userdata.nickname)
        .Add("v", "0")
        .Add("lang", language);
    Post(Config::mail() + Form_to_Http(params), time, kMailRetries, std::nullopt, ReadAnswer(std::move(callback)));
}

void Network::GetMail(std::int64_t lastid, Callback callback) {
    GetMail(lastid, "", std::move(callback));
}

void Network::GetNotice(std::int64_t lastid, const std::string& language, Callback callback) {
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("scode", "all")
        .Add("userid", "all")
        .Add("lasttime", std::to_string(lastid))
        .Add("pid", kPid)
        .Add("lang", language);
    Post(Config::gonggao() + Form_to_Http(params), time, kMailRetries, std::nullopt,
         ReadAnswer(std::move(callback)));
}

void Network::GetNotice(std::int64_t lastid, Callback callback) {
    GetNotice(lastid, "", std::move(callback));
}

void Network::GetHuodong(std::int64_t last, Callback callback) {
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("scode", userdata.scode)
        .Add("userid", userdata.uid)
        .Add("apkname", engine::Application::identifier())
        .Add("last", std::to_string(last))
        .Add("ver", engine::Application::version())
        .Add("pid", kPid);
    Post(Config::huodongurl() + Form_to_Http(params), time, kMailRetries, std::nullopt,
         [callback = std::move(callback)](bool ok, const Reply& reply) {
             if (!callback) {
                 return;
             }
             if (!ok) {
                 callback(false, error_msg(ErrorCode::NoNetwork));
                 return;
             }
             if (!reply) {
                 callback(false, error_msg(ErrorCode::Fail));
                 return;
             }
             if (engine::Json::FindInt(*reply, "code") == -1) {
                 Json answer = *reply;
                 answer["info"] = "没有新的活动数据";
                 callback(true, std::move(answer));
                 return;
             }
             callback(true, reply);
         });
}

void Network::LibaoCard(const std::string& card_code, Callback callback) {
    const std::int64_t time = RequestTime();
    // The device clock without the offset: the server echoes it to tie its answer to this call.
    const std::string cid = std::to_string(GetCurTime());
    Params params;
    params.Add("time", std::to_string(time))
        .Add("scode", userdata.scode)
        .Add("userid", userdata.uid)
        .Add("mac", userdata.username)
        .Add("code", card_code)
        .Add("pid", kPid)
        .Add("cid", cid);
    // Code 1 counts only when it answers this very call.
    const auto check = [cid, callback = std::move(callback)](bool ok, const Reply& reply) {
        if (!callback) {
            return;
        }
        if (ok && engine::Json::FindString(*reply, "cid") != cid) {
            callback(false, error_msg(ErrorCode::Fail));
        } else {
            callback(ok, reply);
        }
    };
    Post(Config::card_use() + Form_to_Http(params), time, kMailRetries, std::nullopt,
         ReplyCodes{{{1, ErrorCode::OK}, {-2, ErrorCode::Ban}, {-4, ErrorCode::NotExist}}}.Answer(check));
}

}  // namespace VerumoFW
