/*
 * Holds the process-wide client and its host object, and forwards the static helpers to Protocol,
 * DataFolder and the request chain. At start-up the host is made before the app-start report goes
 * out. SendErrorLog shows the path of a signed request: take the time, collect parameters, sign
 * them into a query, then give Post the address and that same time.
 */
#include "net/Network.h"

#include "engine/base/Application.h"
#include "engine/core/GameObject.h"
#include "net/Config.h"
#include "net/QovFW.h"
#include "net/protocol/DataFolder.h"
#include "net/protocol/Protocol.h"
#include "net/protocol/QovFWSettings.h"

namespace VerumoFW {

engine::Ref<QovFW> Network::_qovfw;

Network& Network::instance() {
    static Network* network = new Network();  // lives until the process ends
    return *network;
}

QovFW* Network::GetQovFW() {
    // An empty reference means no host yet or none any more, so the code below builds one and
    // stores it for later calls.
    if (QovFW* host = _qovfw.get()) {
        return host;
    }
    engine::GameObject* object = engine::GameObject::Create("QovFW");
    QovFW* host = object->AddComponent<QovFW>();
    engine::Object::DontDestroyOnLoad(object);
    _qovfw = engine::Ref<QovFW>(host);
    return host;
}

void Network::onAfterSceneLoad() {
    GetQovFW();
    instance().GameInit();
}

int Network::Timeout() {
    return QovFWSettings::Instance().网络模块默认超时秒数;
}

std::string Network::md5(std::string_view text) {
    return Protocol::Md5(text);
}

void Network::DictionarySort(Params& params) {
    params.Sort();
}

std::string Network::Form_to_Http(Params& params, const std::vector<std::string>* filter) {
    return Chain().SignedQuery(params, filter);
}

std::int64_t Network::GetCurTime() {
    return Protocol::CurTime();
}

std::int64_t Network::RequestTime() {
    // With a clock of 1000 and an offset of 30 the request time is 1030.
    return GetCurTime() + QovFWSettings::Instance().TimeOffset;
}

Network::Reply Network::Http_to_JsonObject(std::string_view text, std::int64_t time, bool needUrlDecode) {
    return Chain().CheckReply(text, time, needUrlDecode);
}

bool Network::SaveCache(std::string_view key, const Json& object) {
    return Chain().SaveCache(key, object);
}

bool Network::SaveCache(std::string_view key, std::string_view text, bool needEncode) {
    return Chain().SaveCache(key, text, needEncode);
}

Network::Reply Network::GetCacheData(std::string_view key) {
    return Chain().GetCacheData(key);
}

std::int32_t Network::GetCacheTime(std::string_view key) {
    return Chain().GetCacheTime(key);
}

// The message text is ignored; the object is built from the code alone.
Json Network::error_msg(int code, std::string_view) {
    return Protocol::ErrorObject(code);
}

std::optional<std::string> Network::DataFilePath(std::string_view name) {
    return DataFolder::Join(engine::Application::persistentDataPath(), name);
}

void Network::SendErrorLog(const std::string& log) {
    // Read once, because the signed `time` field and the time given to Post must agree.
    const std::int64_t time = RequestTime();
    const std::string version = engine::Application::version();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("pid", kPid)
        .Add("sdk", kSdk)
        .Add("ver", version)
        .Add("pname", engine::Application::identifier())
        .Add("pkgver", version)
        .Add("log", log)
        .Add("scode", userdata.scode)
        .Add("sid", userdata.uid)
        .Add("adid", userdata.username);
    const std::string url = Config::log() + Form_to_Http(params);
    // Without a form the log travels in the query; a retry count of 5 allows up to six sends.
    Post(url, time, 5, std::nullopt, [](bool, const Reply&) {});
}

}  // namespace VerumoFW
