// The shell's game-server side: the login chain, server-time queries and reachability probes.

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Routine.h"
#include "engine/http/HttpRequest.h"
#include "net/Network.h"
#include "sdk/VerumoApp.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/EventManager.h"
#include "shell/EventName.h"
#include "shell/PlayerDataLimits.h"
#include "shell/SDKCustomEventName.h"
#include "shell/ShellSettings.h"
#include "shell/Tool.h"
#include "shell/UIManager.h"

namespace {

using VerumoFW::Network;

// The chain runs Login, LoginServer, LoadData and, without a usable cloud save, FirstLogin. Each
// stage logs its name on entry, so the last line in the log shows where a chain is waiting.
void LogStep(const std::string& step) {
    engine::Log::Info("Login chain: " + step);
}

void SavePlayerData() {
    Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), DataManager::Instance().playerData);
}

// Ends the chain: the completion once, with the outcome.
void Finish(const UIManager::Completion& completion, bool ok, const std::string& step) {
    // The step is ignored on success, so successful callers may pass an empty string.
    LogStep(ok ? "done" : "stopped at " + step);
    if (completion) {
        completion(ok);
    }
}

// A missing reply gives nullopt, which equals no number, so callers can compare the result
// directly without a null check of their own.
std::optional<int> CodeOf(const Network::Reply& reply) {
    return reply ? engine::Json::FindInt(*reply, "code") : std::nullopt;
}

// A record that has never passed a level nor logged in holds nothing a cloud save could lose.
bool IsUntouched(const PlayerData& record) {
    // Both values must be 0. FirstLogin sets setUpTime from the server, so after a normal first
    // login the local record counts as used even with no level passed.
    return record.PassHighestLevel == 0 && record.setUpTime == 0;
}

// The cloud's progress over a new record of this install. What belongs to the install or was
// bought or earned on it is never dropped: its attribution, a no-ads purchase, the larger coin
// count, and the music, sound and vibration switches.
PlayerData TakeOver(const PlayerData& local, PlayerData cloud) {
    // The cloud record is a by-value copy and serves as the base; only the fields below are
    // changed. With 300 coins in the cloud and 500 here the result has 500, and a purchase on
    // either side is enough for isVip.
    cloud.adid = local.adid;
    cloud.isOrganic = local.isOrganic;
    cloud.isVip = cloud.isVip || local.isVip;
    cloud.CoinsNum = std::max(cloud.CoinsNum, local.CoinsNum);
    cloud.musicVolum = local.musicVolum;
    cloud.soundVolum = local.soundVolum;
    cloud.isVibrate = local.isVibrate;
    return cloud;
}

// The url is taken by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first suspension.
engine::Routine ProbeRoutine(std::string url, int timeout, UIManager::Completion callback) {
    auto request = std::make_shared<engine::HttpRequest>(engine::HttpRequest::Method::Get, url);
    request->SetTimeout(timeout);
    request->Send();
    // The wait condition shares ownership of the request, so the request lives as long as anything
    // still polls it.
    engine::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    // Only status 200 counts as reached; a 204 or a redirect status gives false even though a
    // server answered.
    const bool reached = !request->IsNetworkError() && request->Status() == 200;
    if (callback) {
        callback(reached);
    }
}

}  // namespace

// The lookup is repeated here because a request can be made before Start has set the field.
Network& UIManager::Net() {
    if (network == nullptr) {
        network = &Network::instance();
    }
    return *network;
}

// A missing manager or a failed request still ends in Finish, so the caller hears false instead of
// waiting for an answer that never comes.
void UIManager::Login(Completion completion) {
    LogStep("account login");
    const PlayerData& record = DataManager::Instance().playerData;
    // Name and password are copied because the answer arrives later, when the record may have
    // changed; a registration must use the same pair as the login that failed.
    const std::string name = record.UserName;
    const std::string password = record.Password;
    engine::Ref<UIManager> self(this);
    Net().Login(name, password, [self, name, password, completion](bool ok, const Network::Reply& reply) {
        UIManager* manager = self.get();
        if (manager == nullptr || !ok) {
            Finish(completion, false, "account login");
            return;
        }
        const auto code = CodeOf(reply);
        if (code == 1) {
            manager->LoginServer(completion);
            return;
        }
        // Only -1 leads to registration. A reply without a code also stops here, and the log then
        // shows code 0.
        if (code != -1) {
            Finish(completion, false, "account login (code " + std::to_string(code.value_or(0)) + ")");
            return;
        }
        LogStep("no such account: registering it");
        manager->Net().Register(name, password, [self, completion](bool registered, const Network::Reply& answer) {
            UIManager* m = self.get();
            if (m == nullptr || !registered || CodeOf(answer) != 1) {
                Finish(completion, false, "registration");
                return;
            }
            m->LoginServer(completion);
        });
    });
}

// The list itself is not in the callback's arguments: it is read from the network object's
// server_list, which must be a non-empty array before the server login is tried.
void UIManager::LoginServer(Completion completion) {
    LogStep("server list");
    engine::Ref<UIManager> self(this);
    Net().GetServerList([self, completion](bool ok, const Network::Reply&) {
        UIManager* manager = self.get();
        if (manager == nullptr || !ok || !manager->Net().server_list.is_array() ||
            manager->Net().server_list.empty()) {
            Finish(completion, false, "server list");
            return;
        }
        LogStep("server login on s2");
        manager->Net().Login_Server("s2", [self, completion](bool loggedIn, const Network::Reply&) {
            UIManager* m = self.get();
            if (m == nullptr || !loggedIn) {
                Finish(completion, false, "server login");
                return;
            }
            m->LoadData(completion);
        });
    });
}

// There are three ways on from the answer: a usable cloud save is compared with the local record
// and the chain ends, no save or a damaged one leads to a first login, and any other failure stops
// the chain.
void UIManager::LoadData(Completion completion) {
    LogStep("cloud load");
    engine::Ref<UIManager> self(this);
    Net().LoadData<PlayerData>([self, completion](bool ok, const Network::Reply& reply,
                                                  const std::optional<PlayerData>& cloud) {
        UIManager* manager = self.get();
        // A save that cannot be read is as good as none: the local record stays, and the first
        // save below replaces the damaged one.
        const bool damaged = !ok && reply && engine::Json::GetBool(*reply, Network::kDamaged);
        if (manager == nullptr || (!ok && !damaged)) {
            Finish(completion, false, "cloud load");
            return;
        }
        if (ok && reply && cloud) {
            PlayerData& local = DataManager::Instance().playerData;
            // The limits are applied to a copy, before the comparison and the merge, so
            // out-of-range cloud values do not get into the local record.
            PlayerData checked = *cloud;
            PlayerDataLimits::Apply(checked, "the cloud save");
            // The cloud wins only over an unused local record. With local level 0 and setUpTime 0,
            // a cloud save at level 12 is taken; with local level 3 the local record stays,
            // although the cloud is further on.
            if (IsUntouched(local) && !IsUntouched(checked)) {
                // A fresh install of a player who has played: take the cloud's progress.
                const auto language = local.curLanguage;
                // TakeOver finishes its new record before the assignment begins, so reading local
                // while replacing it does no harm.
                local = TakeOver(local, std::move(checked));
                // The merged record is saved before the events go out, so the file already holds
                // it if a listener fails.
                SavePlayerData();
                EventManager::DispatchEvent(EventName::OnPlayerDataChange);
                if (local.curLanguage != language) {
                    // The screens' texts follow the record's language.
                    EventManager::DispatchEvent(EventName::OnLanguageChange);
                }
                LogStep("the cloud save replaces the new local record");
            } else {
                LogStep("a cloud save exists; the local record stays");
            }
            Finish(completion, true, "");
            return;
        }
        LogStep(damaged ? "the cloud save is damaged: the local record stays and replaces it; server time"
                        : "no cloud save yet: server time");
        // Reached only when there is no cloud save or it is damaged; the time fetched here becomes
        // the record's setUpTime.
        manager->Net().GetServerTime([self, completion](bool timed, const Network::Reply& time) {
            UIManager* m = self.get();
            if (m == nullptr || !timed || !time) {
                Finish(completion, false, "server time");
                return;
            }
            m->FirstLogin(*time, completion);
        });
    });
}

// The time and the cleared first-login flag go into the record before it is saved and uploaded, so
// both the file and the cloud hold them.
void UIManager::FirstLogin(const nlohmann::json& time, Completion completion) {
    PlayerData& record = DataManager::Instance().playerData;
    record.setUpTime = engine::Json::GetInt64(time, "systime");
    // The conversion can throw for a time outside the calendar. It is caught here so that the
    // save, the upload and the completion still follow; only the LoginTime event is lost.
    try {
        VerumoSDK::VerumoApp::CustomEvent(SDKCustomEventName::LoginTime, Tool::ConvertLongToDateTime(record.setUpTime));
    } catch (const std::out_of_range&) {
        engine::Log::Error("Login chain: the server time is outside the calendar; LoginTime is not sent");
    }
    // This part runs once per record, because the flag it clears is saved below.
    if (record.isFirstLogin) {
        VerumoSDK::VerumoApp::CustomEvent("Newbie-1-OpenGame", "1");
        isCanShowFirstCharge = false;
        record.isFirstLogin = false;
    }
    // The local save comes before the upload, so a failed upload does not lose the new state.
    SavePlayerData();
    LogStep("first cloud save");
    Net().SaveData(record, [completion](bool ok, const Network::Reply&) {
        Finish(completion, ok, "first cloud save");
    });
}

// The time itself is not read; a successful answer only serves as the signal to upload.
void UIManager::GetSeverTime() {
    engine::Ref<UIManager> self(this);
    Net().GetServerTime([self](bool ok, const Network::Reply&) {
        if (UIManager* manager = self.get(); manager != nullptr && ok) {
            manager->SaveData();
        }
    });
}

void UIManager::GetSeverTimeNow(TimeCallback callback) {
    Net().GetServerTime([callback](bool ok, const Network::Reply& reply) {
        if (callback) {
            callback(ok && reply ? engine::Json::GetInt64(*reply, "systime") : 0);
        }
    });
}

void UIManager::GetWeekEnd(TimeCallback callback) {
    Net().GetServerTime([callback](bool ok, const Network::Reply& reply) {
        if (callback) {
            // With wend 1000 and systime 400 the callback gets 600. Both values come from the same
            // reply, so the device clock plays no part.
            callback(ok && reply ? engine::Json::GetInt64(*reply, "wend") - engine::Json::GetInt64(*reply, "systime")
                                 : -1);
        }
    });
}

void UIManager::SaveData() {
    Net().SaveData(DataManager::Instance().playerData, [](bool, const Network::Reply&) {});
}

void UIManager::Probe(const std::string& url, Completion callback) {
    StartCoroutine(ProbeRoutine(url, ShellSettings::Load().ProbeTimeoutSeconds, std::move(callback)));
}

void UIManager::CheckInternetConnection(Completion callback) {
    // The field gets a copy first, because the next line moves the callback into the probe.
    action = callback;
    Probe(ShellSettings::Load().ProbeAddress, std::move(callback));
}

void UIManager::CheckInternetConnectionBD(Completion callback) {
    actionBd = callback;
    Probe(ShellSettings::Load().ProbeAddressBD, std::move(callback));
}

// The two probes run one after the other: the second starts only if the first fails and the
// manager still exists. If the manager is gone, the callback gets false at once.
void UIManager::CheckInternetConnectState(Completion callback) {
    engine::Ref<UIManager> self(this);
    CheckInternetConnection([self, callback](bool reached) {
        UIManager* manager = self.get();
        if (reached || manager == nullptr) {
            if (callback) {
                callback(reached);
            }
            return;
        }
        manager->CheckInternetConnectionBD(callback);
    });
}

void UIManager::CheckInternetConnectionState(Completion callback) {
    // Both answers share this state, which lives until the last of the two callbacks is released.
    struct Shared {
        Completion callback;
        int failures = 0;
    };
    auto shared = std::make_shared<Shared>();
    shared->callback = std::move(callback);
    const ShellSettings settings = ShellSettings::Load();
    for (const std::string& url : {settings.ProbeAddress, settings.ProbeAddressBD}) {
        Net().Post(url, std::nullopt, Network::RawCallback([shared](bool ok, const std::string&) {
                       if (!shared->callback) {
                           return;
                       }
                       // A success ends the race at once, and a failure only when it is the
                       // second. Failure then success gives true on the second answer; two
                       // failures bring the count to 2 and give false.
                       if (ok || ++shared->failures == 2) {
                           // The callback is taken out before it is called, so a later answer
                           // finds it empty and returns. The explicit nullptr is needed because a
                           // moved-from std::function is not guaranteed to be empty.
                           Completion callback = std::move(shared->callback);
                           shared->callback = nullptr;
                           callback(ok);
                       }
                   }));
    }
}
