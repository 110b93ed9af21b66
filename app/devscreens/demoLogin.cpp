#include "app/devscreens/demoLogin.h"

#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "net/Network.h"
#include "net/Tool.h"
#include "sdk/OnLoginListener.h"
#include "sdk/SDKCallbackListener.h"
#include "sdk/VerumoApp.h"

namespace VerumoFW {
namespace {

engine::Routine After(double seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds{seconds};
    action();
}

std::optional<int> CodeOf(const Network::Reply& reply) {
    return reply ? engine::Json::FindInt(*reply, "code") : std::nullopt;
}

}  // namespace

demoLogin::demoLogin() : network(&Network::instance()) {}

void demoLogin::Start() {
    if (engine::Text* version = txtVersion.get()) {
        version->SetText("version " + engine::Application::version());
    }
    engine::Ref<demoLogin> self(this);
    VerumoSDK::VerumoApp::GetInitState(VerumoSDK::SDKCallbackListener::Create(
        [self](const std::string& adid, bool organic, const std::string& net, const std::string& adgroup) {
            if (demoLogin* demo = self.get()) {
                demo->Result(adid, organic, net, adgroup);
            }
        }));
}

void demoLogin::Step(const std::string& text) {
    engine::Log::Info(text);
    lastStep_ = text;
    if (engine::Text* tips = txtTips.get()) {
        tips->SetText(text);
    }
}

void demoLogin::Retry(const std::string& step, std::function<void()> again) {
    int& count = retries_[step];
    if (count >= kMaxRetries) {
        Step("demoLogin: " + step + " failed " + std::to_string(kMaxRetries + 1) + " times; giving up");
        return;
    }
    ++count;
    StartCoroutine(After(kRetryDelay, std::move(again)));
}

void demoLogin::Result(const std::string&, bool, const std::string&, const std::string&) {
    Step("拿到数据");
    SdkLogin();
    engine::Log::Info("StarLogin");
}

void demoLogin::SdkLogin() {
    Tool::Watch("SdkLogin");
    Step("游客登录中...");
    engine::Ref<demoLogin> self(this);
    VerumoSDK::VerumoApp::GuestLogin(
        VerumoSDK::OnLoginListener::Create(
            [self](std::int32_t, const std::string& uid) {
                if (demoLogin* demo = self.get()) {
                    demo->Step("游客登录成功");
                    demo->LoginServer(uid);
                }
            },
            [self](std::int32_t, const std::string&) {
                if (demoLogin* demo = self.get()) {
                    demo->Step("游客登录失败");
                    demo->Retry("SdkLogin", [self] {
                        if (demoLogin* d = self.get()) {
                            d->SdkLogin();
                        }
                    });
                }
            }),
        "");
}

void demoLogin::LoginServer(const std::string& uid) {
    Tool::Watch("LoginServer");
    engine::Ref<demoLogin> self(this);
    network->Login(uid, uid, [self, uid](bool ok, const Network::Reply& reply) {
        demoLogin* demo = self.get();
        if (demo == nullptr) {
            return;
        }
        if (!ok) {
            demo->Step("登录失败  isOkFalse");
            demo->Retry("LoginServer", [self, uid] {
                if (demoLogin* d = self.get()) {
                    d->LoginServer(uid);
                }
            });
            return;
        }
        const auto code = CodeOf(reply);
        if (code == 1) {
            Tool::Watch("Getting the server list...");
            demo->GetServer();
        } else if (code == -1) {
            demo->Step("登录失败   value  -1  需要注册");
            if (!demo->registered_) {
                demo->Register(uid);
                return;
            }
            // Registered, yet the login still knows no such account: the servers disagree, so
            // this waits like a failed step instead of going round at once.
            demo->Retry("Register", [self, uid] {
                if (demoLogin* d = self.get()) {
                    d->Register(uid);
                }
            });
        } else {
            demo->Step("demoLogin: the account login answered code " + std::to_string(code.value_or(0)) +
                       "; the chain stops");
        }
    });
}

void demoLogin::Register(const std::string& uid) {
    engine::Ref<demoLogin> self(this);
    network->Register(uid, uid, [self, uid](bool ok, const Network::Reply& reply) {
        demoLogin* demo = self.get();
        if (demo == nullptr) {
            return;
        }
        const auto code = CodeOf(reply);
        if (ok && (code == 1 || code == -2)) {
            demo->registered_ = true;
            if (code == -2) {
                demo->Step("logon Value -1");
            }
            demo->LoginServer(uid);
            return;
        }
        if (ok) {
            demo->Step("logon Value -1");
        }
        demo->Retry("Register", [self, uid] {
            if (demoLogin* d = self.get()) {
                d->Register(uid);
            }
        });
    });
}

void demoLogin::GetServer() {
    Tool::Watch("Get server ...");
    engine::Ref<demoLogin> self(this);
    network->GetServerList([self](bool ok, const Network::Reply&) {
        demoLogin* demo = self.get();
        if (demo == nullptr) {
            return;
        }
        if (ok) {
            Tool::Watch("Get server success...");
            demo->Step("server list received");
            demo->SetServer();
            return;
        }
        Tool::Watch("Get server repeat...");
        demo->Retry("GetServer", [self] {
            if (demoLogin* d = self.get()) {
                d->GetServer();
            }
        });
    });
}

void demoLogin::SetServer() {
    engine::Ref<demoLogin> self(this);
    network->Login_Server("s4", [self](bool ok, const Network::Reply&) {
        demoLogin* demo = self.get();
        if (demo == nullptr) {
            return;
        }
        if (ok) {
            demo->Step("nickname = " + demo->network->userdata.nickname);
            demo->GetData();
            return;
        }
        demo->Step("demoLogin: server login failed");
        demo->Retry("SetServer", [self] {
            if (demoLogin* d = self.get()) {
                d->SetServer();
            }
        });
    });
}

void demoLogin::GetData() {
    Tool::Watch("Load data...");
    Step("demoLogin: logged in on s4");
}

void demoLogin::SetBuildData() {
    engine::Ref<demoLogin> self(this);
    network->GetServerTime([self](bool ok, const Network::Reply&) {
        demoLogin* demo = self.get();
        if (demo == nullptr) {
            return;
        }
        if (ok) {
            Tool::Watch("Get use First build time");
            return;
        }
        demo->Retry("SetBuildData", [self] {
            if (demoLogin* d = self.get()) {
                d->SetBuildData();
            }
        });
    });
}

void demoLogin::EnterGameToMain() {
    VerumoSDK::VerumoApp::CreateBanner(320, 50, false, 10, 0);
}

void demoLogin::CloseUI() {
    gameObject()->SetActive(false);
}

std::string demoLogin::GetMacAddress() const {
    return "";
}

void demoLogin::ChangeTips(const std::string&) {}
void demoLogin::SetServerData() {}
void demoLogin::GetVersion() {}

void demoLogin::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "progress", progress);
    ctx.ReadRef(fields, "txtTips", txtTips);
    ctx.ReadRef(fields, "txtVersion", txtVersion);
    if (fields.contains("timer") && fields["timer"].is_number()) {
        timer = fields["timer"].get<float>();
    }
}

void demoLogin::RemapReferences(const engine::CloneMap& map) {
    map.Remap(progress);
    map.Remap(txtTips);
    map.Remap(txtVersion);
}

}  // namespace VerumoFW
