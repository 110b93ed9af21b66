#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace VerumoFW {

class Network;

// Developer demo of the two clients together: the SDK's start and guest login, then the
// game-server login (registering the account first when needed), the server list and server
// login on "s4", logging each step. The guest uid is both account name and password. A failed
// step is tried again after kRetryDelay seconds of game time, at most kMaxRetries times; so is
// a registration after a login that finds no account although one was registered.
class demoLogin : public engine::Component {
public:
    static constexpr int kMaxRetries = 5;
    static constexpr double kRetryDelay = 2.0;

    demoLogin();

    // The SDK's start answer: starts the chain.
    void Result(const std::string& adid, bool is_organic, const std::string& network, const std::string& adgroup);
    void SdkLogin();
    void LoginServer(const std::string& uid);
    void Register(const std::string& uid);
    void GetServer();
    void SetServer();
    void GetData();
    // The server time as the account's first build time (nothing calls it).
    void SetBuildData();
    void EnterGameToMain();
    void CloseUI();
    std::string GetMacAddress() const;
    void ChangeTips(const std::string& tips);
    void SetServerData();
    void GetVersion();

    // The last step the chain reached, as shown in txtTips.
    const std::string& LastStep() const { return lastStep_; }

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    // The bar of the steps (an image; nothing drives it).
    engine::Ref<engine::Image> progress;
    float timer = 5;
    engine::Ref<engine::Text> txtTips;
    engine::Ref<engine::Text> txtVersion;
    Network* network = nullptr;

protected:
    void Start() override;

private:
    // Logs `text` and shows it as the last step.
    void Step(const std::string& text);
    // Runs `again` after kRetryDelay seconds, unless `step` has been retried kMaxRetries times.
    void Retry(const std::string& step, std::function<void()> again);

    std::map<std::string, int> retries_;
    // The account exists (registered now, or the registration found it).
    bool registered_ = false;
    std::string lastStep_;
};

}  // namespace VerumoFW
