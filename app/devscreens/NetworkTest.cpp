/*
 * Drives a developer screen whose buttons send game-server requests and whose results go to the
 * log. Deserialize fills the references to the template's parts, RemapReferences redirects them in
 * a copy, and Start gathers the picture slots, takes the shared Network client and connects the
 * buttons; the request handlers use net and so must not run before that. Callbacks that use the
 * screen first check that it still exists. Login, nickname and bundle download are chains in which
 * one reply starts the next request. Logged replies pass through ReplyText, which masks the listed
 * secret keys.
 */
#include "app/devscreens/NetworkTest.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <functional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "net/ABManager.h"
#include "net/Config.h"
#include "net/protocol/ErrorCode.h"
#include "app/devscreens/NetworkRecord.h"

namespace VerumoFW {
namespace {

// Keys of replies whose values are secrets of the session: the account token, the session
// secret and the passwords.
constexpr std::string_view kSecretKeys[] = {"t", "token", "secret", "pwd", "savepwd", "gamedata_pwd"};

// Goes down through nested objects and arrays and overwrites, in place, the value of a listed key
// whatever its type: {"code":1,"data":[{"pwd":"x"}]} becomes {"code":1,"data":[{"pwd":"***"}]}.
// Keys are compared exactly, case included, so a new secret has to be listed in the spelling the
// reply uses.
void MaskSecrets(Json& value) {
    if (value.is_object()) {
        for (auto& [key, field] : value.items()) {
            if (std::find(std::begin(kSecretKeys), std::end(kSecretKeys), key) != std::end(kSecretKeys)) {
                field = "***";
            } else {
                MaskSecrets(field);
            }
        }
    } else if (value.is_array()) {
        for (Json& element : value) {
            MaskSecrets(element);
        }
    }
}

// The JSON text of a reply as the log shows it ("null" for none), its secrets masked.
std::string ReplyText(const Network::Reply& reply) {
    if (!reply) {
        return "null";
    }
    // MaskSecrets changes its argument, so it works on a copy and the reply keeps its real values.
    Json shown = *reply;
    MaskSecrets(shown);
    // The text is compact and keeps Chinese characters as they are. The replace handler
    // substitutes invalid UTF-8, where the default one would throw.
    return shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// No reply, a reply that is not an object and one without a code all give nullopt, which equals
// neither 1 nor -1 in the handlers' tests.
std::optional<int> CodeOf(const Network::Reply& reply) {
    return reply && reply->is_object() ? engine::Json::FindInt(*reply, "code") : std::nullopt;
}

// A reply without an error code reads as 0.
int ErrorCodeOf(const Network::Reply& reply) {
    return reply && reply->is_object() ? engine::Json::FindInt(*reply, "errorcode").value_or(0) : 0;
}

void Log(const std::string& text) {
    engine::Log::Info(text);
}

// A reference that leads to no field reads as empty text, so the handlers need no check of their
// own.
std::string FieldText(const engine::Ref<engine::InputField>& field) {
    const engine::InputField* f = field.get();
    return f != nullptr ? f->text() : std::string();
}

// The last path segment of an address, without its query or fragment.
std::string FileNameOfUrl(const std::string& url) {
    // "testfiles/sample.mp4?v=2" is cut to "testfiles/sample.mp4" here and to "sample.mp4" at the
    // end. An address that ends in a slash gives an empty name.
    std::string path = url.substr(0, url.find_first_of("?#"));
    // The host is dropped before the last slash is looked for; otherwise an address with a host
    // and no path would give the host as its file name.
    if (const std::size_t scheme = path.find("://"); scheme != std::string::npos) {
        path = path.substr(scheme + 3);
        const std::size_t slash = path.find('/');
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    const std::size_t last = path.find_last_of('/');
    return last == std::string::npos ? path : path.substr(last + 1);
}

}  // namespace

// Only a starting value: Deserialize reads the template's "Url" field into the same member.
NetworkTest::NetworkTest() : Url(Config::orderUrl() + "testfiles/sample.mp4") {}

std::string NetworkTest::PercentText(double fraction) {
    // Casting NaN or infinity to an integer is undefined, so both count as 0. The floor below
    // keeps an unfinished download under 100: 0.999 shows as 99%.
    if (!std::isfinite(fraction)) {
        fraction = 0;
    }
    return std::to_string(static_cast<long long>(std::floor(fraction * 100))) + "%";
}

void NetworkTest::Start() {
    imgList.clear();
    if (engine::GameObject* grid = ImgGrid.get()) {
        for (engine::Image* image : grid->GetComponentsInChildren<engine::Image>(true)) {
            // The search also returns an image on the grid object itself; that one is the
            // background of the slots and not a slot.
            if (image->gameObject() != grid) {
                imgList.emplace_back(image);
            }
        }
    }
    if (engine::Slider* bar = ProgressBar.get()) {
        bar->SetValue(0);
    }
    if (engine::Text* text = SliderValue.get()) {
        text->SetText("0.0%");
    }
    net = &Network::instance();

    // Pairs each button reference with its handler, so a new button needs a row here besides its
    // lines in Deserialize and RemapReferences. A button that the template leaves unset is skipped
    // below.
    const std::pair<engine::Ref<engine::Button>*, void (NetworkTest::*)()> rows[] = {
        {&loginBtn, &NetworkTest::OnLogin},
        {&regBtn, &NetworkTest::OnRegister},
        {&serlistBtn, &NetworkTest::OnServerList},
        {&btnlogser, &NetworkTest::OnServerLogin},
        {&btnGetTime, &NetworkTest::OnServerTime},
        {&btnNickname, &NetworkTest::OnNickname},
        {&btnuploadpm, &NetworkTest::OnUploadPM},
        {&btngetpm, &NetworkTest::OnGetPM},
        {&btnappstore, &NetworkTest::OnAppStore},
        {&btnGetMail, &NetworkTest::OnGetMail},
        {&btnLibaoCard, &NetworkTest::OnLibaoCard},
        {&btngethuodong, &NetworkTest::OnGetHuodong},
        {&btngetexcel, &NetworkTest::OnGetExcel},
        {&btngetlevel, &NetworkTest::OnGetLevel},
        {&btncheckversion, &NetworkTest::OnCheckVersion},
        {&btndownloadab, &NetworkTest::OnDownloadAB},
        {&startBtn, &NetworkTest::OnClickStartDownload},
        {&pauseBtn, &NetworkTest::OnClickStop},
    };
    for (const auto& row : rows) {
        const auto action = row.second;  // a plain name: clang before 16 cannot capture a structured binding
        if (engine::Button* b = row.first->get()) {
            // The listener keeps a reference to the screen instead of a bare this, and a click
            // after the screen is gone does nothing.
            b->onClick().AddListener([self = self(), action] {
                if (NetworkTest* screen = self.get()) {
                    (screen->*action)();
                }
            });
        }
    }
}

// Makes a callback that logs the reply in success and failure alike, as "null" when there is none.
// The title comes first on success, and on failure only with titleOnFailure; an empty title is
// left out.
Network::Callback NetworkTest::LogReply(std::string title, bool titleOnFailure) {
    return [self = self(), title = std::move(title), titleOnFailure](bool ok, const Network::Reply& reply) {
        if (self.get() == nullptr) {
            return;
        }
        if (!title.empty() && (ok || titleOnFailure)) {
            Log(title);
        }
        Log(ReplyText(reply));
    };
}

// Tries to log in and, when the reply's code is -1, registers the same name and password. Code 1
// ends the chain with success, and a failed request is logged only when its error is NoNetwork.
void NetworkTest::OnLogin() {
    const std::string name = FieldText(userField);
    const std::string pwd = FieldText(pwdField);
    // The name and password are captured by value, because the registration needs them after this
    // method has returned and the fields may have been edited by then.
    net->Login(name, pwd, [self = self(), name, pwd](bool ok, const Network::Reply& reply) {
        NetworkTest* screen = self.get();
        if (screen == nullptr) {
            return;
        }
        if (!ok) {
            if (ErrorCodeOf(reply) == ErrorCode::NoNetwork) {
                Log("网络失败");
            }
            return;
        }
        const auto code = CodeOf(reply);
        if (code == 1) {
            Log("登陆成功");
            return;
        }
        // A reply without a code comes this way too, since nullopt differs from -1, so it is
        // logged and does not lead to a registration.
        if (code != -1) {
            // Neither logged in nor unknown: the reply says why.
            Log(ReplyText(reply));
            return;
        }
        Log("登陆失败");
        screen->net->Register(name, pwd, [self](bool regOk, const Network::Reply& regReply) {
            if (self.get() == nullptr) {
                return;
            }
            if (!regOk) {
                if (ErrorCodeOf(regReply) == ErrorCode::NoNetwork) {
                    Log("网络失败");
                }
                return;
            }
            const auto regCode = CodeOf(regReply);
            if (regCode == 1) {
                Log("注册并登陆成功");
            } else if (regCode == -2) {
                Log("密码不正确");
            }
        });
    });
}

// The callback is empty, so the screen itself logs nothing about the outcome, unlike the
// registration inside OnLogin.
void NetworkTest::OnRegister() {
    net->Register(FieldText(userField), FieldText(pwdField), [](bool, const Network::Reply&) {});
}

void NetworkTest::OnServerList() {
    net->GetServerList(LogReply());
}

void NetworkTest::OnServerLogin() {
    // The client must hold a server list before this login; without one the log asks for the list
    // and no request is sent.
    const Json& list = net->server_list;
    if (list.is_null() || list.empty()) {
        Log("请先获取服务器列表");
        return;
    }
    net->Login_Server("", LogReply());
}

void NetworkTest::OnServerTime() {
    net->GetServerTime(LogReply());
}

void NetworkTest::OnNickname() {
    // First step of a chain: load the save, store a first one if there is none, then set the
    // nickname. The parsed record is not used, as only the presence of a reply decides.
    net->LoadData<NetworkRecord>(
        [self = self()](bool ok, const Network::Reply& reply, const std::optional<NetworkRecord>&) {
            NetworkTest* screen = self.get();
            if (screen == nullptr) {
                return;
            }
            // A reply means that a save exists. It is logged and the chain stops, so the present
            // save is not overwritten by the record below.
            if (!ok || reply) {
                Log(ReplyText(reply));
                return;
            }
            Log("当前区服没有档案");
            screen->net->SaveData(NetworkRecord::Of(*screen->net), [self](bool saved, const Network::Reply& saveReply) {
                NetworkTest* s = self.get();
                if (s == nullptr) {
                    return;
                }
                if (!saved) {
                    Log(ReplyText(saveReply));
                    return;
                }
                Log("存档成功:" + ReplyText(saveReply));
                s->AfterFirstSave();
            });
        });
}

// Last step of the chain. The nickname is read from its field now, not when the button was
// pressed, and a refusal is not logged.
void NetworkTest::AfterFirstSave() {
    net->SetNickname(FieldText(inNickname), [self = self()](bool ok, const Network::Reply& reply) {
        if (self.get() != nullptr && ok) {
            Log("创角成功: " + ReplyText(reply));
        }
    });
}

void NetworkTest::OnUploadPM() {
    // Both boards need the period end from the server time.
    for (const PMType board : {PMType::Pass, PMType::GroupMatch}) {
        // 0 means that the server time has not been fetched yet. The test is made for each board,
        // so the hint appears twice when it is missing.
        if (net->week_end == 0) {
            Log("请先获取服务器时间");
            continue;
        }
        net->UploadPM(static_cast<std::int32_t>(board), 1, net->week_end, LogReply());
    }
}

void NetworkTest::OnGetPM() {
    struct Query {
        const char* title;
        PMType board;
        std::string country, continent;
    };
    // The first three ask the same board for a country, a continent and the whole world, narrowed
    // by the player's own userdata; the last asks the group match board.
    const Query queries[] = {
        {"查询国家排行榜", PMType::Pass, net->userdata.country, ""},
        {"查询七大州排行榜", PMType::Pass, "", net->userdata.continent},
        {"查询全球排行榜", PMType::Pass, "", ""},
        {"查询分组赛排行榜", PMType::GroupMatch, "", ""},
    };
    for (const Query& q : queries) {
        // Titles are logged on failure too, since four replies share one log and would otherwise
        // be hard to tell apart.
        net->GetPM(static_cast<std::int32_t>(q.board), q.country, q.continent, LogReply(q.title, true), false, 100, 0);
    }
}

void NetworkTest::OnAppStore() {
    net->JumpToAppStore();
}

void NetworkTest::OnGetMail() {
    net->GetMail(0, LogReply("获取邮件内容", false));
    net->GetNotice(0, LogReply("获取公告内容", false));
}

void NetworkTest::OnLibaoCard() {
    net->LibaoCard(FieldText(inLibaoCard), LogReply());
}

void NetworkTest::OnGetHuodong() {
    net->GetHuodong(0, LogReply());
}

void NetworkTest::OnGetExcel() {
    Log(engine::Application::persistentDataPath());
    net->GetExcel("sorrelgatev101", LogReply());
}

void NetworkTest::OnGetLevel() {
    Log(engine::Application::persistentDataPath());
    net->GetLevelData("leveldata", 300, LogReply());
}

void NetworkTest::OnCheckVersion() {
    // Only sends the check and drops the answer; OnDownloadAB makes the same request and goes on
    // to download the list.
    net->CheckUpdate("updatetest", [](bool, const std::optional<std::vector<Network::UpdateList>>&) {});
}

void NetworkTest::OnDownloadAB() {
    net->CheckUpdate("updatetest", [self = self()](bool ok, const std::optional<std::vector<Network::UpdateList>>& list) {
        NetworkTest* screen = self.get();
        // ok alone is not enough, because the list is optional and is dereferenced below.
        if (screen == nullptr || !ok || !list) {
            return;
        }
        screen->net->DownloadUpdate(
            *list,
            [self](const Network::DownloadData& report) {
                if (NetworkTest* s = self.get()) {
                    s->OnUpdateProgress(report);
                }
            },
            0);
    });
}

void NetworkTest::OnUpdateProgress(const Network::DownloadData& report) {
    // A total of 0 marks the end of the whole download, so it is tested first: the comparison
    // below would treat 0 of 0 as one finished bundle.
    if (report.Total == 0) {
        ShowBundlePictures(report.ABName);
        Log("全部下载完毕");
    } else if (report.Downloaded < report.Total) {
        // Converted before dividing, as whole numbers would give 0 until the end: 3 of 4 gives
        // 0.75, shown as 75%.
        ShowProgress(static_cast<double>(report.Downloaded) / static_cast<double>(report.Total));
        Log("下载中: " + report.ABName + "  " + std::to_string(report.Downloaded) + "/" + std::to_string(report.Total));
    } else {
        Log(report.ABName + " 下载完毕");
    }
}

void NetworkTest::ShowBundlePictures(const std::string& name) {
    const ABManager::Bundle bundle = ABManager::LoadAssetBundle(name);
    if (!bundle) {
        return;
    }
    // Entries that are not pictures (templates, sounds) have no place in the grid.
    for (const std::string& asset : bundle->GetAllAssetNames()) {
        // An entry that does not load as a sprite gives null and is passed over. Pictures go on
        // from the slot after the last one used, also across calls.
        if (auto picture = ABManager::LoadResource<engine::Sprite>(asset)) {
            ShowImage(std::move(picture));
        }
    }
}

void NetworkTest::ShowProgress(double fraction) {
    // PercentText has the same guard, but the slider takes the number directly and needs it here.
    if (!std::isfinite(fraction)) {
        fraction = 0;
    }
    if (engine::Slider* bar = ProgressBar.get()) {
        bar->SetValue(static_cast<float>(fraction));
    }
    if (engine::Text* text = SliderValue.get()) {
        text->SetText(PercentText(fraction));
    }
}

void NetworkTest::OnClickStartDownload() {
    // The local name comes from the address alone, so two addresses with the same last segment
    // lead to the same file.
    const auto path = Network::DataFilePath(FileNameOfUrl(Url));
    if (!path) {
        engine::Log::Error("NetworkTest: the address \"" + Url + "\" names no file to download into the data folder");
        return;
    }
    net->DownloadFile(Url, *path, [self = self()](std::int64_t present, std::int64_t total) {
        NetworkTest* screen = self.get();
        if (screen == nullptr) {
            return;
        }
        Log("已接收数据: " + std::to_string(present));
        // A total of 0 or less gives no usable share and shows as 0%; 512 of 2048 shows as 25%.
        screen->ShowProgress(total > 0 ? static_cast<double>(present) / static_cast<double>(total) : 0.0);
    });
}

// Toggles the pause flag of the shared client, not one of the screen's own. The label names what
// the next press will do, so it reads as resume while the download is paused.
void NetworkTest::OnClickStop() {
    engine::Text* label = nullptr;
    if (engine::Button* button = pauseBtn.get()) {
        label = button->GetComponentInChildren<engine::Text>(true);
    }
    if (net->Pause) {
        if (label != nullptr) {
            label->SetText("暂停下载");
        }
        Log("继续下载");
        // Cleared before the call, so that the download starts with the pause already off.
        net->Pause = false;
        OnClickStartDownload();
    } else {
        if (label != nullptr) {
            label->SetText("继续下载");
        }
        Log("暂停下载");
        net->Pause = true;
    }
}

void NetworkTest::CallBack() {
    Log("下载完成");
}

void NetworkTest::ShowImage(std::shared_ptr<const engine::Sprite> picture) {
    // A picture beyond the last slot is dropped: with three slots the fourth arrives at index 3
    // and is not shown.
    if (imgIndex < 0 || static_cast<std::size_t>(imgIndex) >= imgList.size()) {
        return;
    }
    if (engine::Image* image = imgList[static_cast<std::size_t>(imgIndex)].get()) {
        image->SetSprite(std::move(picture));
    }
    // Moves on even when the slot's image no longer exists, so that a dead slot does not hold up
    // the pictures after it.
    ++imgIndex;
}

// The keys repeat the member names and are what the template's data must use. A new reference has
// to be added to RemapReferences as well; plain values such as Url need no remapping.
void NetworkTest::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.Read(fields, "_isStop", _isStop);
    ctx.ReadRef(fields, "ProgressBar", ProgressBar);
    ctx.ReadRef(fields, "SliderValue", SliderValue);
    ctx.ReadRef(fields, "startBtn", startBtn);
    ctx.ReadRef(fields, "pauseBtn", pauseBtn);
    ctx.Read(fields, "Url", Url);
    ctx.ReadRef(fields, "loginBtn", loginBtn);
    ctx.ReadRef(fields, "regBtn", regBtn);
    ctx.ReadRef(fields, "serlistBtn", serlistBtn);
    ctx.ReadRef(fields, "btnlogser", btnlogser);
    ctx.ReadRef(fields, "btnNickname", btnNickname);
    ctx.ReadRef(fields, "btnGetTime", btnGetTime);
    ctx.ReadRef(fields, "btnuploadpm", btnuploadpm);
    ctx.ReadRef(fields, "btngetpm", btngetpm);
    ctx.ReadRef(fields, "btnappstore", btnappstore);
    ctx.ReadRef(fields, "btncheckversion", btncheckversion);
    ctx.ReadRef(fields, "btnGetMail", btnGetMail);
    ctx.ReadRef(fields, "btnLibaoCard", btnLibaoCard);
    ctx.ReadRef(fields, "btngetexcel", btngetexcel);
    ctx.ReadRef(fields, "btngethuodong", btngethuodong);
    ctx.ReadRef(fields, "btndownloadab", btndownloadab);
    ctx.ReadRef(fields, "btngetlevel", btngetlevel);
    ctx.ReadRef(fields, "userField", userField);
    ctx.ReadRef(fields, "pwdField", pwdField);
    ctx.ReadRef(fields, "inNickname", inNickname);
    ctx.ReadRef(fields, "inLibaoCard", inLibaoCard);
    // The grid is a game object and not a component, and it is read with Read instead of ReadRef.
    ctx.Read(fields, "ImgGrid", ImgGrid);
}

// Points the references of a copied screen at the copy's own parts. One left out would keep its
// old target, so a press or a progress report on the copy could act on the other screen.
void NetworkTest::RemapReferences(const engine::CloneMap& map) {
    map.Remap(ProgressBar);
    map.Remap(SliderValue);
    map.Remap(startBtn);
    map.Remap(pauseBtn);
    for (engine::Ref<engine::Button>* button :
         {&loginBtn, &regBtn, &serlistBtn, &btnlogser, &btnNickname, &btnGetTime, &btnuploadpm, &btngetpm,
          &btnappstore, &btncheckversion, &btnGetMail, &btnLibaoCard, &btngetexcel, &btngethuodong,
          &btndownloadab, &btngetlevel}) {
        map.Remap(*button);
    }
    map.Remap(userField);
    map.Remap(pwdField);
    map.Remap(inNickname);
    map.Remap(inLibaoCard);
    map.Remap(ImgGrid);
    // Filled by Start and not by Deserialize, so the list has entries here only if the screen had
    // already started when it was copied.
    for (auto& image : imgList) {
        map.Remap(image);
    }
}

}  // namespace VerumoFW
