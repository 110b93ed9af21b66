// Leaderboards and matches on the chosen game server.

#include "engine/base/Log.h"
#include "net/Network.h"
#include "net/ReplyCodes.h"
#include "net/ServerConfig.h"
#include "net/protocol/ErrorCode.h"
#include "net/protocol/Protocol.h"

namespace VerumoFW {
namespace {

constexpr int kBoardRetries = 5;

// The answer every board operation gives.
Network::Callback BoardAnswer(Network::Callback callback) {
    return ReplyCodes{{{1, ErrorCode::OK}, {-1, ErrorCode::Fail}}}.Answer(std::move(callback));
}

std::string BoardUrl(const std::string& path, Params& params) {
    return ServerConfig::cur_serverurl + path + Network::instance().userdata.paramsip +
           Network::Form_to_Http(params);
}

}  // namespace

void Network::UploadPM(std::int32_t pmtype, std::int64_t ceng, std::int64_t endtime, const std::string& ext1,
                       const std::string& ext2, Callback callback) {
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("ceng", std::to_string(ceng))
        .Add("nickname", userdata.nickname)
        .Add("pmtype", std::to_string(pmtype))
        .Add("scode", userdata.scode)
        .Add("sid", userdata.uid)
        .Add("country", userdata.country)
        .Add("continent", userdata.continent)
        .Add("ext1", ext1)
        .Add("ext2", ext2)
        .Add("icon", std::to_string(userdata.icon))
        .Add("iconk", std::to_string(userdata.iconk))
        .Add("end", std::to_string(endtime));
    const std::string url = BoardUrl(ServerConfig::uploadpm, params);
    // The signature and the player's values stay out of the log.
    engine::Log::Info(Protocol::MaskUrl(url));
    Post(url, time, kBoardRetries, std::nullopt, BoardAnswer(std::move(callback)));
}

void Network::UploadPM(std::int32_t pmtype, std::int64_t ceng, std::int64_t endtime, const std::string& ext1,
                       Callback callback) {
    UploadPM(pmtype, ceng, endtime, ext1, "", std::move(callback));
}

void Network::UploadPM(std::int32_t pmtype, std::int64_t ceng, std::int64_t endtime, Callback callback) {
    UploadPM(pmtype, ceng, endtime, "", "", std::move(callback));
}

void Network::GetPM(std::int32_t pmtype, const std::string& country, const std::string& continent,
                    Callback callback, bool needsum, std::int32_t count, std::int32_t start) {
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("nickname", userdata.nickname)
        .Add("pmtype", std::to_string(pmtype))
        .Add("scode", userdata.scode)
        .Add("country", country)
        .Add("continent", continent)
        .Add("needsum", needsum ? "1" : "0")
        .Add("count", std::to_string(count))
        .Add("start", std::to_string(start))
        .Add("sid", userdata.uid);
    Post(BoardUrl(ServerConfig::getpm, params), time, kBoardRetries, std::nullopt, BoardAnswer(std::move(callback)));
}

void Network::GetPMHist(std::int32_t pmtype, std::int64_t endtime, const std::string& country,
                        const std::string& continent, Callback callback, std::int32_t count, std::int32_t start) {
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("nickname", userdata.nickname)
        .Add("pmtype", std::to_string(pmtype))
        .Add("scode", userdata.scode)
        .Add("end", std::to_string(endtime))
        .Add("country", country)
        .Add("continent", continent)
        .Add("count", std::to_string(count))
        .Add("start", std::to_string(start))
        .Add("sid", userdata.uid);
    Post(BoardUrl(ServerConfig::getpmhist, params), time, kBoardRetries, std::nullopt,
         BoardAnswer(std::move(callback)));
}

void Network::GetMatch(std::int32_t pmtype, std::int32_t ceng, const std::string& country,
                       const std::string& continent, Callback callback, std::int32_t count) {
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("nickname", userdata.nickname)
        .Add("pmtype", std::to_string(pmtype))
        .Add("scode", userdata.scode)
        .Add("country", country)
        .Add("continent", continent)
        .Add("ceng", std::to_string(ceng))
        .Add("count", std::to_string(count))
        .Add("sid", userdata.uid);
    Post(BoardUrl(ServerConfig::getmatch, params), time, kBoardRetries, std::nullopt,
         BoardAnswer(std::move(callback)));
}

}  // namespace VerumoFW
