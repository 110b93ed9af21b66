// The app-start report.

#include "engine/base/Application.h"
#include "engine/base/Json.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaPlayer.h"
#include "net/Config.h"
#include "net/Network.h"

namespace VerumoFW {

std::string Network::GetApkInfo() {
    try {
        const auto activity =
            engine::JavaClass(engine::kJavaPlayerClass).GetStatic<engine::JavaInstance>("currentActivity");
        return activity.Call<engine::JavaInstance>("getApplicationInfo").Get<std::string>("sourceDir");
    } catch (const std::exception&) {
        return "";
    }
}

std::string Network::GetLocale() {
    try {
        const auto activity =
            engine::JavaClass(engine::kJavaPlayerClass).GetStatic<engine::JavaInstance>("currentActivity");
        const auto configuration = activity.Call<engine::JavaInstance>("getResources")
                                       .Call<engine::JavaInstance>("getConfiguration");
        return configuration.Get<engine::JavaInstance>("locale").Call<std::string>("getCountry");
    } catch (const std::exception&) {
        return "";
    }
}

void Network::GameInit() {
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("pid", kPid)
        .Add("sdk", kSdk)
        .Add("ver", engine::Application::version())
        .Add("pkg", engine::Application::identifier())
        .Add("apkdir", GetApkInfo())
        .Add("locale", GetLocale())
        .Add("os", engine::Application::operatingSystem())
        .Add("device", engine::Application::deviceModel());
    const std::string url = Config::sdkUrl() + Form_to_Http(params);
    Post(url, time, 5, std::nullopt, [this](bool ok, const Reply& reply) { OnGameInitAnswer(ok, reply); });
}

void Network::OnGameInitAnswer(bool ok, const Reply& reply) {
    if (!ok || !reply || engine::Json::GetInt(*reply, "code", 0) != 1) {
        return;
    }
    GameInitState state;
    if (engine::Json::GetInt(*reply, "update", 0) == 1) {
        // Like the fields it copies: a missing or malformed value stops here, keeping what is set.
        needUpdate = true;
        state.needUpdate = true;
        if (const auto id = engine::Json::FindString(*reply, "storeid")) {
            storeid = *id;
            state.storeid = *id;
            if (const auto level = engine::Json::FindInt(*reply, "level")) {
                updatelevel = *level;
                state.updatelevel = *level;
            }
        }
    }
    if (engine::Json::FindInt(*reply, "otpion1") == 1) {
        state.options1 = true;
    }
    gameInitState = state;
    if (gameInitCallback) {
        gameInitCallback(*gameInitState);
    }
}

}  // namespace VerumoFW
