// Account login and registration, the server list, game-server login and the server time.

#include <algorithm>
#include <string_view>

#include "engine/base/Application.h"
#include "engine/base/Calendar.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "net/Config.h"
#include "net/Network.h"
#include "net/NetworkReplies.h"
#include "net/QovFW.h"
#include "net/ServerConfig.h"
#include "net/protocol/ErrorCode.h"
#include "net/protocol/QovFWSettings.h"

namespace VerumoFW {
namespace {

constexpr int kLoginRetries = 99;
constexpr int kTimeRetries = 15;

bool IsServerCode(std::string_view code) {
    return !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// A host name, IPv4 or IPv6 address: nothing that could end the query parameter it goes into.
bool IsServerAddress(std::string_view ip) {
    return !ip.empty() && ip.size() <= 64 && std::all_of(ip.begin(), ip.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == ':' || c == '-';
    });
}

// The texts of `keys` in the reply, or nothing when one is missing.
std::optional<std::vector<std::string>> Texts(const Json& reply, std::initializer_list<const char*> keys) {
    std::vector<std::string> out;
    for (const char* key : keys) {
        auto value = engine::Json::FindString(reply, key);
        if (!value) {
            return std::nullopt;
        }
        out.push_back(std::move(*value));
    }
    return out;
}

Json Error(int code) {
    return Network::error_msg(code);
}

// The parameters an account login and a registration share.
Params AccountParams(std::int64_t time, const std::string& uname, const std::string& pwd) {
    Params params;
    params.Add("time", std::to_string(time))
        .Add("mname", uname)
        .Add("pass", pwd)
        .Add("macode", uname)
        .Add("apkname", engine::Application::identifier())
        .Add("sdk", Network::kSdk)
        .Add("sub", Network::kSub)
        .Add("ver", engine::Application::version())
        .Add("gamecode", Network::kGameCode)
        .Add("token", "")
        .Add("openid", uname);
    return params;
}

}  // namespace

namespace {

engine::Routine AnswerInNextFrame(Network::Callback callback, bool ok, Network::Reply reply) {
    co_await engine::NextFrame{};
    if (callback) {
        callback(ok, reply);
    }
}

}  // namespace

void Network::AnswerLater(Callback callback, bool ok, Reply reply) {
    GetQovFW()->StartCoroutine(AnswerInNextFrame(std::move(callback), ok, std::move(reply)));
}

void Network::Login(const std::string& uname, const std::string& pwd, Callback callback) {
    if (pwd.empty()) {
        engine::Log::Info("密码不能为空");
        AnswerLater(std::move(callback), false, Error(ErrorCode::Empty));
        return;
    }
    const std::int64_t time = RequestTime();
    Params params = AccountParams(time, uname, pwd);
    params.Add("lver", md5(QovFWSettings::Instance().LoginConstant));
    const std::string url = Config::loginurl() + Form_to_Http(params);
    Post(url, time, kLoginRetries, std::nullopt,
         [this, uname, pwd, callback = std::move(callback)](bool ok, const Reply& reply) {
             if (!Answered(ok, reply, callback)) {
                 return;
             }
             if (engine::Json::FindInt(*reply, "code") != -1) {
                 const auto keys = Texts(*reply, {"t", "sid", "scode", "country", "continent"});
                 if (!keys) {
                     callback(false, Error(ErrorCode::Fail));
                     return;
                 }
                 token = (*keys)[0];
                 userdata.sid = (*keys)[1];
                 userdata.scode = (*keys)[2];
                 userdata.country = (*keys)[3];
                 userdata.continent = (*keys)[4];
                 userdata.username = uname;
                 userdata.pwd = pwd;
                 if (auto qq = engine::Json::FindString(*reply, "qq")) {
                     userdata.kf = *qq;
                 }
             }
             callback(true, reply);
         });
}

void Network::Register(const std::string& uname, const std::string& pwd, Callback callback) {
    const std::int64_t time = RequestTime();
    Params params = AccountParams(time, uname, pwd);
    const std::string url = Config::regurl() + Form_to_Http(params);
    Post(url, time, kLoginRetries, std::nullopt,
         [this, uname, pwd, callback = std::move(callback)](bool ok, const Reply& reply) {
             if (!Answered(ok, reply, callback)) {
                 return;
             }
             const auto code = engine::Json::FindInt(*reply, "code");
             if (code == -2) {
                 engine::Log::Info("帐号已存在");
             } else if (code == -1) {
                 engine::Log::Info("数据错误，注册失败");
             } else {
                 const auto keys = Texts(*reply, {"t", "country", "continent"});
                 if (!keys) {
                     callback(false, Error(ErrorCode::Fail));
                     return;
                 }
                 token = (*keys)[0];
                 userdata.username = uname;
                 userdata.pwd = pwd;
                 userdata.country = (*keys)[1];
                 userdata.continent = (*keys)[2];
             }
             callback(true, reply);
         });
}

void Network::GetServerList(Callback callback) {
    const std::int64_t time = RequestTime();
    const std::string version = engine::Application::version();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("macode", userdata.username)
        .Add("apkname", engine::Application::identifier())
        .Add("sdk", kSdk)
        .Add("sub", kSub)
        .Add("ver", version)
        .Add("gamecode", kGameCode)
        .Add("pid", kPid)
        .Add("pkgver", version);
    const std::string url = Config::serlisturl() + Form_to_Http(params);
    Post(url, time, kLoginRetries, std::nullopt, [this, callback = std::move(callback)](bool ok, const Reply& reply) {
        if (!ok) {
            callback(false, reply);
            return;
        }
        if (!reply || !reply->contains("list") || !(*reply)["list"].is_array()) {
            callback(false, Error(ErrorCode::Fail));
            return;
        }
        server_list = (*reply)["list"];
        callback(true, reply);
    });
}

void Network::Login_Server(const std::string& scode, Callback callback) {
    const std::string code = scode.empty() ? userdata.scode : scode;
    if (!IsServerCode(code)) {
        engine::Log::Error("server login refused: the server code is not 1 to 16 letters or digits");
        AnswerLater(std::move(callback), false, Error(ErrorCode::Fail));
        return;
    }
    const std::string serverUrl = Config::serverUrlFor(code);
    if (!server_list.is_array() || server_list.empty()) {
        AnswerLater(std::move(callback), false, Error(ErrorCode::Empty));
        return;
    }
    for (const Json& entry : server_list) {
        if (engine::Json::FindString(entry, "code") != code) {
            continue;
        }
        const std::string ip = engine::Json::GetString(entry, "ip");
        if (!IsServerAddress(ip)) {
            engine::Log::Error("server login refused: the listed address of the server is not a host name");
            AnswerLater(std::move(callback), false, Error(ErrorCode::Fail));
            return;
        }
        userdata.serip = ip;
        userdata.paramsip = "&sip=" + ip;
        userdata.sid = engine::Json::GetString(entry, "id");
        break;
    }
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("mname", userdata.username)
        .Add("apkname", engine::Application::identifier())
        .Add("openid", "adid");
    const std::string url = serverUrl + ServerConfig::serloginurl + userdata.paramsip + Form_to_Http(params);
    Post(url, time, kLoginRetries, std::nullopt,
         [this, code, serverUrl, callback = std::move(callback)](bool ok, const Reply& reply) {
             if (!ok) {
                 callback(false, reply);
                 return;
             }
             if (!reply) {
                 engine::Log::Error("ret为空");
                 callback(false, Error(ErrorCode::Fail));
                 return;
             }
             switch (engine::Json::FindInt(*reply, "code").value_or(0)) {
                 case 1: {
                     const auto keys = Texts(*reply, {"uid", "secret"});
                     if (!keys) {
                         callback(false, Error(ErrorCode::Fail));
                         return;
                     }
                     ServerConfig::cur_serverurl = serverUrl;
                     userdata.scode = code;
                     userdata.uid = code + (*keys)[0];
                     if (auto nickname = engine::Json::FindString(*reply, "nickname")) {
                         userdata.nickname = *nickname;
                     }
                     userdata.secret = (*keys)[1];
                     callback(true, reply);
                     return;
                 }
                 case -1:
                     callback(false, Error(ErrorCode::Busy));
                     return;
                 case -2:
                     callback(false, Error(ErrorCode::Fail));
                     return;
                 case -3:
                     callback(false, Error(ErrorCode::Ban));
                     return;
                 case -4:
                     callback(false, Error(ErrorCode::NotExist));
                     return;
                 default:
                     callback(false, Error(ErrorCode::Unknown));
                     return;
             }
         });
}

void Network::GetServerTime(Callback callback) {
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time)).Add("sid", userdata.sid).Add("uid", userdata.uid);
    const std::string url = Config::getdate() + Form_to_Http(params);
    Post(url, time, kTimeRetries, std::nullopt, [this, callback = std::move(callback)](bool ok, const Reply& reply) {
        if (!ok) {
            callback(false, reply);
            return;
        }
        if (!reply) {
            callback(false, Error(ErrorCode::Fail));
            return;
        }
        const std::optional<std::int64_t> systime = engine::Json::FindInt64(*reply, "systime");
        const std::optional<std::int64_t> dend = engine::Json::FindInt64(*reply, "dend");
        const std::optional<std::int64_t> wend = engine::Json::FindInt64(*reply, "wend");
        const bool hasMonth = reply->contains("mend");
        const std::optional<std::int64_t> mend = engine::Json::FindInt64(*reply, "mend");
        // A time outside the calendar is as bad as a missing one (and the previous ends,
        // a day and a week before, would overflow at the ends of the 64-bit range).
        using engine::Calendar;
        if (!Calendar::Holds(systime) || !Calendar::Holds(dend) || !Calendar::Holds(wend) ||
            (hasMonth && !Calendar::Holds(mend))) {
            callback(false, Error(ErrorCode::Fail));
            return;
        }
        Json answer = *reply;
        cursertime = *systime;
        // A period has ended whenever the server's end differs from the stored one, either way.
        answer["isDayReset"] = *dend != day_end;
        if (*dend != day_end) {
            day_end = *dend;
            day_end_last = *dend - 86400;
        }
        answer["isWeekReset"] = *wend != week_end;
        if (*wend != week_end) {
            week_end = *wend;
            week_end_last = *wend - 604800;
        }
        if (mend) {
            answer["isMonthReset"] = *mend != month_end;
            month_end = *mend;
        }
        callback(true, answer);
    });
}

}  // namespace VerumoFW
