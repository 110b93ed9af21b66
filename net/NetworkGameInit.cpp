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
        // Every member by its declared type, as a JNI lookup needs it.
        const auto activity = engine::JavaClass(engine::kJavaPlayerClass)
                                  .GetStaticObject("currentActivity", "android.app.Activity");
        return activity.CallObject("getApplicationInfo", "android.content.pm.ApplicationInfo")
            .Get<std::string>("sourceDir");
    } catch (...) {
        return "";
    }
}

std::string Network::GetLocale() {
    try {
        const auto activity = engine::JavaClass(engine::kJavaPlayerClass)
                                  .GetStaticObject("currentActivity", "android.app.Activity");
        const auto configuration = activity.CallObject("getResources", "android.content.res.Resources")
                                       .CallObject("getConfiguration", "android.content.res.Configuration");
        return configuration.GetObject("locale", "java.util.Locale").Call<std::string>("getCountry");
    } catch (...) {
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
