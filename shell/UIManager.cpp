/*
 * Starts the shell and keeps it running from frame to frame. Awake asks the SDK for its start
 * answer, Start loads the saved player record and applies it to sound and language, and Update
 * pumps the event bus. The SDK answer travels through Result, which stores it in DataManager and
 * queues the follow-up work for that pump. DataManager's player record is the state these steps
 * share, and SavePlayerData writes it to the player file. A return of focus triggers the network
 * check.
 */
#include "shell/UIManager.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/level/Map.h"
#include "net/Network.h"
#include "sdk/SDKCallbackListener.h"
#include "sdk/VerumoApp.h"
#include "shell/AudioManager.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/EventManager.h"
#include "shell/EventName.h"
#include "shell/GetSystemLanguageWrapper.h"
#include "shell/PlayerDataLimits.h"
#include "shell/SDKCustomEventName.h"
#include "shell/Tool.h"
#include "shell/UIName.h"

engine::Ref<UIManager> UIManager::instance_;

namespace {

void SavePlayerData() {
    Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), DataManager::Instance().playerData);
}

// Blanks removed, then lower case: "  Google  Ads " -> "googleads".
std::string ChannelOf(const std::string& network) {
    std::string out;
    out.reserve(network.size());
    for (char c : network) {
        if (c != ' ') {
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values, which a plain char can hold for non-ASCII bytes.
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return out;
}

// The work the SDK start answer leaves for the next pump; one object for the whole process.
const EventManager::Callback& OpenAdCallback() {
    // The first launch only clears the flag and shows no ad; later launches report the event and
    // show one. The record is saved either way, which also stores the adid that Result put in it.
    static const EventManager::Callback callback = [] {
        PlayerData& record = DataManager::Instance().playerData;
        if (record.isFirstLoading) {
            record.isFirstLoading = false;
        } else {
            VerumoSDK::VerumoApp::CustomEvent(SDKCustomEventName::ShowOpenAd, "1");
            VerumoSDK::VerumoApp::ShowOpenAd();
        }
        SavePlayerData();
    };
    return callback;
}

}  // namespace

// Both times start equal. This relies on levelStartTime being declared before levelEndTime in the
// class, since members are initialised in declaration order.
UIManager::UIManager() : levelStartTime(Tool::GetDateTimeNow()), levelEndTime(levelStartTime) {}

// A copy (Instantiate) keeps what the scene set, not the state of a running shell.
UIManager::UIManager(const UIManager& other)
    : engine::Component(other),
      popUI(other.popUI),
      mainCanvas(other.mainCanvas),
      supriteLevel(other.supriteLevel),
      levelStartTime(Tool::GetDateTimeNow()),
      levelEndTime(levelStartTime) {}

// The cached reference reads as null once its manager is gone, and the scene is then searched
// again. With three managers found, the first is cached and the other two are destroyed.
UIManager& UIManager::Instance() {
    if (UIManager* cached = instance_.get()) {
        return *cached;
    }
    std::vector<UIManager*> all = engine::Scene::FindObjectsOfType<UIManager>();
    if (all.empty()) {
        throw std::runtime_error("UIManager::Instance: the scene holds no UIManager");
    }
    // The survivor is cached before the others are destroyed, so a call to Instance during that
    // work returns it without another search.
    instance_ = all.front();
    for (std::size_t i = 1; i < all.size(); ++i) {
        // A second manager on the survivor's own object goes alone: its object is the survivor's.
        if (all[i]->gameObject() == all.front()->gameObject()) {
            engine::Object::Destroy(all[i]);
        } else {
            engine::Object::Destroy(all[i]->gameObject());
        }
    }
    return *all.front();
}

void UIManager::Awake() {
    // The answer may arrive after this manager is gone, so the listener holds a Ref and checks it;
    // a captured this pointer would dangle.
    engine::Ref<UIManager> self(this);
    auto listener = VerumoSDK::SDKCallbackListener::Create([self](const std::string& adid, bool isOrganic,
                                                                  const std::string& network,
                                                                  const std::string& adgroup) {
        if (UIManager* manager = self.get()) {
            manager->Result(adid, isOrganic, network, adgroup);
        }
    });
    VerumoSDK::VerumoApp::GetInitState(listener);
}

// The order matters: the player record must be loaded and limited before the volumes are taken
// from it and the language event goes out.
void UIManager::Start() {
    Map::LoadMap();
    DataManager& data = DataManager::Instance();
    data.CurPhoneCanvasPos = {static_cast<float>(engine::Application::screenWidth()),
                              static_cast<float>(engine::Application::screenHeight())};
    ScreenWidth = 1080;
    ScreenHeight = 1920;
    // With a transform that is not a RectTransform, rectSize keeps its initial 0, 0.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) {
        rectSize = rect->rect().size();
    }
    // A network object that is already set is kept.
    if (network == nullptr) {
        network = &VerumoFW::Network::instance();
    }

    if (std::optional<PlayerData> saved =
            Tool::UniversalLoadDataByBF<PlayerData>(DataPath::PlayerDataFilePath())) {
        data.playerData = std::move(*saved);
        // Out-of-range values are dealt with before anything reads the record, and the file is
        // written again only when Apply returns true.
        if (PlayerDataLimits::Apply(data.playerData, "the player file")) {
            SavePlayerData();
        }
    } else {
        // Without a readable player file the game goes on with a default record. It is not written
        // here; the callback queued by Result saves it later.
        data.playerData = PlayerData{};
        // Asked for the record's sake; no mapping from device languages to the game's exists.
        GetSystemLanguageWrapper::GetSystemLanguage_STCN();
        EventManager::DispatchEvent(EventName::OnLanguageChange);
        VerumoSDK::VerumoApp::CustomEvent(SDKCustomEventName::AutoLanguage,
                                          std::to_string(data.playerData.curLanguage));
    }

    const PlayerData& record = data.playerData;
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SoundVolume = record.soundVolum;
        audio->BgMusicVolume = record.musicVolum;
        // The volumes are set before playback starts; a music volume of 0 stops the music instead
        // of playing it silently.
        if (record.musicVolum > 0) {
            audio->PlayBGM();
        } else {
            audio->StopBGM();
        }
    } else {
        engine::Log::Error("UIManager: the scene has no AudioManager; music and sounds stay off");
    }

    EventManager::DispatchEvent(EventName::OnLanguageChange);

    std::optional<std::vector<double>> tips =
        Tool::UniversalLoadDataByBF<std::vector<double>>(DataPath::TipsLevelFilePath());
    // A missing and an empty tips list both give an empty vector, and the optional is read only
    // after it is known to hold a value.
    data.useTipLevel = tips && !tips->empty() ? std::move(*tips) : std::vector<double>{};

    VerumoSDK::VerumoApp::CustomEvent(SDKCustomEventName::OpenGame, "1");
}

void UIManager::Update() {
    if (!EventManager::MainThreadCall()) {
        return;  // a failing item ends this frame's step
    }
    timeCD += engine::Time::deltaTime();
    if (timeCD >= 1) {
        // Subtracting 1 instead of setting 0 keeps the remainder: 0.98 plus a frame of 0.05 gives
        // 1.03 and leaves 0.03.
        timeCD -= 1;
    }
}

void UIManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        CheckNetWorkIsConnect();
    }
}

// The fields are filled before the event is queued, so its listeners find the new values. The adid
// goes into both the player record, which is saved, and DataManager itself.
void UIManager::Result(const std::string& adid, bool is_organic, const std::string& network,
                       const std::string& adgroup) {
    (void)adgroup;
    DataManager& data = DataManager::Instance();
    data.isFinshCallBack = true;
    data.playerData.adid = adid;
    data.adid = adid;
    data.isOrganic = is_organic;
    data.chanel = ChannelOf(network);
    EventManager::MainThreadDispatchEvent(EventName::IsOrganic);
    EventManager::Dispatch(OpenAdCallback());
}

// The switch has no default, so NotReachable and any unlisted value end at the final return false.
bool UIManager::CheckNetWork() {
    switch (engine::Application::internetReachability()) {
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
            return true;
        case engine::NetworkReachability::NotReachable:
            break;
    }
    return false;
}

void UIManager::CheckNetWorkIsConnect() {
    if (CheckNetWork()) {
        return;
    }
    // An open mode screen is first reopened on its own as a pop-up, with all other screens closed;
    // the no-network pop-up is opened after it.
    if (GetUIIsOpened(UIName::UISelectMode)) {
        CloseAllUI();
        OpenUI(UIName::UISelectMode, nullptr, true);
    }
    OpenUINoNetwork([] {});
}

// An absent field leaves its reference as it was, while a field that names no object clears it.
// The local object is shared by both reads but used only right after a successful one.
void UIManager::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    engine::Ref<engine::GameObject> object;
    if (ctx.Read(fields, "popUI", object)) {
        popUI = object ? object->transform() : nullptr;
    }
    if (ctx.Read(fields, "supriteLevel", object)) {
        supriteLevel = object ? object->transform() : nullptr;
    }
    ctx.ReadRef(fields, "mainCanvas", mainCanvas);
}

void UIManager::RemapReferences(const engine::CloneMap& map) {
    map.Remap(popUI);
    map.Remap(mainCanvas);
    map.Remap(supriteLevel);
}
