#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/ui/CanvasScaler.h"
#include "shell/UIBase.h"

namespace VerumoFW {
class Network;
}

// The app shell, on the root of the first scene's UI canvas: start-up, the per-frame pump of the
// event bus, the SDK start answer, the focus check, and the screen table with the operations
// that open, hide and destroy screens by name.
//
// Screens are made from the templates at DataPath::UIPath + name: as children of popUI for
// pop-ups, else of this object. Destruction of a screen takes effect at the end of the frame,
// but the table forgets it at once, so a name can be opened again in the same frame.
class UIManager : public engine::Component {
public:
    using Callback = std::function<void()>;

    UIManager();
    UIManager(const UIManager& other);

    // The single instance: found by a scene search when not cached (or gone); the first one
    // found wins and the objects of the others are destroyed (a second manager on the winner's
    // own object is removed alone). Throws std::runtime_error when the scene holds none.
    static UIManager& Instance();

    // The SDK start answer (game thread).
    void Result(const std::string& adid, bool is_organic, const std::string& network,
                const std::string& adgroup);
    // Reachable by carrier data or local area network.
    static bool CheckNetWork();
    // The focus check: offline, opens the no-network pop-up.
    void CheckNetWorkIsConnect();

    // --- Screens ---
    // Makes the screen from its template on first use, hands `callback` to its UICallBack, shows
    // it and brings it to the front of its layer. Throws std::runtime_error when the template is
    // missing or has no UIBase on its root (the table is then unchanged).
    void OpenUI(const std::string& name, bool isPopUI);
    void OpenUI(const std::string& name, Callback callback, bool isPopUI);
    // OpenUI without a callback, returning the screen; null when the screen destroyed itself
    // while it was being shown.
    UIBase* GetUIComponent(const std::string& name, bool isPopUI);
    void CloseUI(const std::string& name, bool isDestory);
    void DestroyUI(const std::string& uiName);
    void DestroyUI(UIBase* uiBase);
    void CloseAllUI();
    void CloseAllUIWithOut(UIBase* uiBase);
    bool GetUIIsOpened(const std::string& name) const;
    bool GetUIActive(const std::string& name) const;
    // A toast for `staryTime` seconds on the toast screen (made at its first use).
    void ShowTips(const std::string& tips, float staryTime);
    void OpenUINoNetwork(Callback callback);
    void GetNoNetwork();
    // A level was solved: progress, save, pause the board and open the level-pass pop-up after
    // `delay` seconds. `target` is not used.
    void GetImgCorrect(engine::Vector3 target, float delay);
    void PauseUIMain();
    std::int32_t GetCurLevelConfigCount() const;
    std::string GetMacAddress() const;

    // --- Game-server login chain, server time and reachability ---
    // Every callback below is called exactly once, in a later frame.
    using Completion = std::function<void(bool)>;
    using TimeCallback = std::function<void(std::int64_t)>;
    // Logs the record's account in (registering it when it does not exist), logs in on server
    // "s2" and loads the cloud save; a first login (or one whose cloud save cannot be read)
    // records the server time and uploads the record. A cloud save replaces a new record only,
    // within the record's limits, keeping this device's purchase, larger coin count and switches.
    // The completion gets true once the cloud load (and a first save) answered.
    void Login(Completion completion);
    // The chain from the server list on.
    void LoginServer(Completion completion);
    // The chain from the cloud load on.
    void LoadData(Completion completion);
    // Asks the server time and, on success, uploads the record.
    void GetSeverTime();
    // The server's "systime", or 0 on failure.
    void GetSeverTimeNow(TimeCallback callback);
    // Seconds to the end of the server week, or -1 on failure.
    void GetWeekEnd(TimeCallback callback);
    // Uploads the record as the cloud save; the answer is not used.
    void SaveData();
    // True when the first probe site answers 200, else the second site's result.
    void CheckInternetConnectState(Completion callback);
    // One GET to the first (second) probe site: true for status 200 within the time-out.
    void CheckInternetConnection(Completion callback);
    void CheckInternetConnectionBD(Completion callback);
    // Both sites at once through the raw POST: true on the first success, false when both fail.
    void CheckInternetConnectionState(Completion callback);

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    // Screen table: name -> screen. The home screen adds itself under "UIHome".
    std::map<std::string, engine::Ref<UIBase>> uis;
    VerumoFW::Network* network = nullptr;
    // Parent of the pop-up screens.
    engine::Ref<engine::Transform> popUI;
    engine::Ref<engine::CanvasScaler> mainCanvas;
    engine::Vector2 rectSize{0, 0};
    engine::Ref<engine::Transform> supriteLevel;
    bool isCanShowFirstCharge = true;
    // Number of the level being played.
    double curLevel = 0;
    std::int64_t levelStartTime = 0;
    std::int64_t levelEndTime = 0;
    std::int32_t curLevelFaultsTimes = 0;
    bool FirstLoginIntoGame = false;
    // The reference resolution.
    float ScreenWidth = 0;
    float ScreenHeight = 0;
    double StarTime = 0;
    float timeCD = 0;
    // The latest callback of each single-site probe.
    std::function<void(bool)> action;
    std::function<void(bool)> actionBd;
    engine::Tween tweenerCorrect;
    engine::Color fadeColor{1, 1, 1, 0};
    // The toast screen, once made.
    engine::Ref<UIBase> uiTips;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    UIBase* MakeScreen(const std::string& name, bool isPopUI);
    VerumoFW::Network& Net();
    // Step 6 of the chain: the first login of this account.
    void FirstLogin(const nlohmann::json& time, Completion completion);
    void Probe(const std::string& url, Completion callback);

    static engine::Ref<UIManager> instance_;
};
