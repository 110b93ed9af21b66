// The start-up of the first scene: what UIManager raises, sends and writes on a first run and
// on later runs, and what the SDK start answer does.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppComponents.h"
#include "app/FirstScene.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/java/InProcessJava.h"
#include "engine/ui/UiRegistry.h"
#include "sdk/QovSDK.h"
#include "sdk/standin/VerumoSdkStandin.h"
#include "shell/AudioManager.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/EventManager.h"
#include "shell/EventName.h"
#include "shell/INoNetworkScreen.h"
#include "shell/ShellComponents.h"
#include "shell/Tool.h"
#include "shell/UIManager.h"

namespace {

// The player files of this executable live in one fresh folder (their paths are fixed at first
// use for the whole process).
class DataFolder : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "app-startup-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // This has to come before the first use of a DataPath function, or the paths would settle
        // on another folder.
        engine::Application::SetPersistentDataPath(dir_);
        engine::Log::SetGameThread();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_;
};
// The initializer runs before main, so the environment is registered by the time the tests start;
// googletest takes ownership of the object and deletes it.
[[maybe_unused]] ::testing::Environment* const kDataFolder =
    ::testing::AddGlobalTestEnvironment(new DataFolder());

// The first scene with the stand-in SDK answering at once, and one timeline of what happens:
// "event X" for raised events, "sdk M(args)" for calls into the SDK, "save" for record writes.
class StartupTest : public ::testing::Test {
protected:
    // Much of the state here is process-wide and outlives a test, so the constructor puts it back
    // to a known start: asset root, callbacks, DataManager and both player files. With the files
    // gone, a test begins as a first run unless it writes a record itself.
    StartupTest() {
        // The shell on its own: the level file and settings, but no game screens.
        engine::Resources::SetRoot(std::string(TEST_TREE_DIR) + "/shell/fixtures");
        // One test points the root at the game's own assets, so the cache is emptied along with
        // each change of root.
        engine::Resources::ClearCache();
        engine::RegisterUiComponents();
        engine::RegisterAudioLoaders();
        RegisterShellComponents();
        engine::Audio::SetBackend(std::make_unique<engine::SilentAudioBackend>());
        VerumoSDK::QovSDK::ClearCallBacks();
        DataManager::Instance() = DataManager();
        std::filesystem::remove(DataPath::PlayerDataFilePath());
        std::filesystem::remove(DataPath::TipsLevelFilePath());

        // The adid and network set here come back in the SDK's answer, and the tests look for them
        // as "ad-1" and, in lower case, "organic".
        standin::StandinSettings settings;
        settings.answerDelayMs = 0;
        settings.answerThreads = 1;
        settings.adid = "ad-1";
        settings.network = "Organic";
        // Before a scope operator only namespaces and types are looked up, so standin:: still
        // means the namespace although a member has the same name.
        standin = standin::VerumoSdkStandin::Create(settings, java);
        // The bridge has to be in place before LoadScene, because the SDK host calls GetInitState
        // as soon as it is created.
        engine::JavaEnvironment::SetCurrent(java);

        for (const std::string* name : {&EventName::OnLanguageChange, &EventName::IsOrganic}) {
            const std::string event = *name;
            // The name is captured by value since the listener outlives this loop; the captured
            // this is why the destructor removes the listeners.
            EventManager::AddEvent(event, [this, event] { timeline.push_back("event " + event); });
        }
        logHook =
            engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
                const std::string bridge = "SDK stand-in: com.verumo.sdk.VerumoBridge.";
                if (text.rfind(bridge, 0) == 0) {
                    timeline.push_back("sdk " + text.substr(bridge.size()));
                } else if (type == engine::LogType::Log &&
                           text.find(DataPath::PlayerDataFilePath()) != std::string::npos) {
                    timeline.push_back("save");
                }
            });
    }
    ~StartupTest() override {
        standin->WaitIdle();
        engine::Log::RemoveHook(logHook);
        EventManager::RemoveAllEvents();
        // Work a test queued but did not pump must not reach the next test.
        for (int i = 0; i < 10; ++i) {
            EventManager::MainThreadCall();
        }
        engine::JavaEnvironment::SetCurrent(nullptr);
        VerumoSDK::QovSDK::ClearCallBacks();
    }

    // Loads the scene and makes the SDK host the way the start-up hook does.
    void LoadScene() {
        FirstScene::Load();
        // Adding the component is enough to send GetInitState; no frame has to run.
        engine::GameObject* host = engine::GameObject::Create("QovSDK");
        host->AddComponent<VerumoSDK::QovSDK>();
        engine::Object::DontDestroyOnLoad(host);
    }
    void Frame() { loop.Step(1.0 / 60); }
    // Lets the SDK answer cross to the game thread and the queued work run.
    void DeliverAnswer() {
        ASSERT_TRUE(standin->WaitIdle());
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
    }
    // Taking the timeline also empties it, so each check covers just what happened since the last
    // one.
    std::vector<std::string> TakeTimeline() { return std::exchange(timeline, {}); }
    // The stand-in's call record: the method and its text arguments.
    std::vector<std::string> SdkCalls() const {
        // Only non-null text arguments are kept, so the listener passed to GetInitState leaves the
        // bare method name, while an event reads "Event CUSTOM OpenGame 1".
        std::vector<std::string> out;
        for (const standin::CallRecord& call : standin->calls()) {
            std::string line = call.method;
            for (const engine::JavaValue& arg : call.args) {
                if (arg.kind() == engine::JavaKind::String && !arg.isNull()) {
                    line += " " + arg.AsString();
                }
            }
            out.push_back(line);
        }
        return out;
    }

    engine::FrameLoop loop;
    std::shared_ptr<engine::InProcessJava> java = std::make_shared<engine::InProcessJava>();
    std::shared_ptr<standin::VerumoSdkStandin> standin;
    std::vector<std::string> timeline;
    int logHook = 0;
};

// The logged form of the call, in which the listener argument appears as its class name in angle
// brackets.
const char* const kInit = "sdk GetInitState(<com.verumo.sdk.VerumoBridge$VerumoBridgeListener>)";

// Three steps are checked apart: creating the SDK host, the first frame, and the SDK's answer. The
// answer is held back until DeliverAnswer, whose frames let it reach the record.
TEST_F(StartupTest, FirstRunCreatesTheRecordReportsTheLanguageAndSavesOnTheAnswer) {
    LoadScene();
    EXPECT_EQ(TakeTimeline(), std::vector<std::string>{kInit});  // at creation
    Frame();
    EXPECT_EQ(TakeTimeline(), (std::vector<std::string>{
                                  "event OnLanguageChange",
                                  "sdk Event(\"CUSTOM\", \"AutoLanguage\", \"1\")",
                                  "event OnLanguageChange",
                                  "sdk Event(\"CUSTOM\", \"OpenGame\", \"1\")",
                              }));
    EXPECT_FALSE(std::filesystem::exists(DataPath::PlayerDataFilePath()));  // not written at start-up
    EXPECT_EQ(SdkCalls(), (std::vector<std::string>{"GetInitState", "Event CUSTOM AutoLanguage 1",
                                                    "Event CUSTOM OpenGame 1"}));
    EXPECT_EQ(DataManager::Instance().playerData.curLanguage, 1);
    // The flag stays set until the answer arrives, and clearing it is part of what the save then
    // stores.
    EXPECT_TRUE(DataManager::Instance().playerData.isFirstLoading);

    DeliverAnswer();
    EXPECT_EQ(TakeTimeline(), (std::vector<std::string>{"event IsOrganic", "save"}));
    const DataManager& data = DataManager::Instance();
    EXPECT_TRUE(data.isFinshCallBack);
    EXPECT_EQ(data.adid, "ad-1");
    EXPECT_EQ(data.playerData.adid, "ad-1");
    EXPECT_TRUE(data.isOrganic);
    EXPECT_EQ(data.chanel, "organic");
    EXPECT_FALSE(data.playerData.isFirstLoading);
    std::optional<PlayerData> saved = Tool::UniversalLoadDataByBF<PlayerData>(DataPath::PlayerDataFilePath());
    ASSERT_TRUE(saved);
    // Comparing the file with memory shows that the save came after the answer's last change to
    // the record; a field changed later would differ.
    EXPECT_EQ(*saved, data.playerData);
}

// Differs from a first run in two ways: the stored language is kept, so there is one language
// event and no AutoLanguage report, and the cleared isFirstLoading flag lets the answer show the
// advertisement before it saves.
TEST_F(StartupTest, LaterRunsReadTheRecordAndShowTheOpeningAd) {
    PlayerData record;
    record.isFirstLoading = false;
    record.CoinsNum = 42;
    record.curLanguage = 3;
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record));
    // Drops whatever the hook noted while the test wrote its own record.
    TakeTimeline();

    LoadScene();
    Frame();
    EXPECT_EQ(TakeTimeline(), (std::vector<std::string>{
                                  kInit,
                                  "event OnLanguageChange",
                                  "sdk Event(\"CUSTOM\", \"OpenGame\", \"1\")",
                              }));
    EXPECT_EQ(DataManager::Instance().playerData.CoinsNum, 42);

    DeliverAnswer();
    EXPECT_EQ(TakeTimeline(), (std::vector<std::string>{
                                  "event IsOrganic",
                                  "sdk Event(\"CUSTOM\", \"ShowOpenAd\", \"1\")",
                                  "sdk ShowOpenAd()",
                                  "save",
                              }));
    EXPECT_EQ(SdkCalls(), (std::vector<std::string>{"GetInitState", "Event CUSTOM OpenGame 1",
                                                    "Event CUSTOM ShowOpenAd 1", "ShowOpenAd"}));
    EXPECT_EQ(Tool::UniversalLoadDataByBF<PlayerData>(DataPath::PlayerDataFilePath())->adid, "ad-1");
}

// Two language events mark a first run, since a run that reads a good record raises one.
TEST_F(StartupTest, ADamagedRecordCountsAsAFirstRun) {
    { std::ofstream(DataPath::PlayerDataFilePath()) << "not a record"; }
    LoadScene();
    Frame();
    std::vector<std::string> t = TakeTimeline();
    EXPECT_EQ(std::count(t.begin(), t.end(), "event OnLanguageChange"), 2);
    PlayerData fresh;
    fresh.adid = DataManager::Instance().playerData.adid;  // the SDK answer may have come already
    fresh.isFirstLoading = DataManager::Instance().playerData.isFirstLoading;
    EXPECT_EQ(DataManager::Instance().playerData, fresh);
}

// Covers both sides of the rule: at volume 0 the music must stay stopped, at 0.5 it must play. The
// sound volume is the same in both passes and must be taken over unchanged.
TEST_F(StartupTest, TheSavedMusicVolumeStartsOrStopsTheMusic) {
    for (float volume : {0.0f, 0.5f}) {
        PlayerData record;
        record.musicVolum = volume;
        record.soundVolum = 0.25f;
        ASSERT_TRUE(Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record));
        LoadScene();
        AudioManager* audio = AudioManager::Instance();
        ASSERT_NE(audio, nullptr);
        // The clip goes in after the load and before the first frame, because the start-up in that
        // frame decides whether to play it.
        audio->audioDic["BGM"] =
            engine::AudioClip::FromSamples("BGM", std::vector<std::int16_t>(1000), 1000, 1).value();
        Frame();
        EXPECT_EQ(audio->bgAudioSource->isPlaying(), volume > 0) << volume;
        EXPECT_FLOAT_EQ(audio->BgMusicVolume, volume);
        EXPECT_FLOAT_EQ(audio->SoundVolume, 0.25f);
        standin->WaitIdle();
        // Without this the second pass would meet the AudioManager of the first, with its volumes
        // and playing state already set.
        engine::Object::DestroyImmediate(audio->gameObject());  // kept across loads otherwise
    }
}

// The list starts as {99} in each case, so an empty result shows that start-up replaced it and did
// not merely leave it alone. A missing file and a file with an empty list both end in {}, and {3,
// 17} comes through as saved.
TEST_F(StartupTest, TheHintedLevelListIsReadWhenItHoldsLevels) {
    struct Case {
        std::optional<std::vector<double>> file;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {std::nullopt, {}},
        {std::vector<double>{}, {}},
        {std::vector<double>{3, 17}, {3, 17}},
    };
    for (const Case& c : cases) {
        // Clears the file of the previous case, which the case without a file relies on.
        std::filesystem::remove(DataPath::TipsLevelFilePath());
        if (c.file) {
            ASSERT_TRUE(Tool::UniversalSaveDataByBF(DataPath::TipsLevelFilePath(), *c.file));
        }
        DataManager::Instance().useTipLevel = {99};
        LoadScene();
        Frame();
        EXPECT_EQ(DataManager::Instance().useTipLevel, c.expected);
        standin->WaitIdle();
    }
}

// The 720 by 1280 screen has the same shape as the 1080 by 1920 reference, 0.5625. The scale is
// 720 / 1080 = 0.667 and 1280 / 0.667 gives 1920, so the canvas matches the reference exactly
// while CurPhoneCanvasPos keeps the raw pixels.
TEST_F(StartupTest, StartUpStoresTheScreenAndReferenceSizes) {
    engine::Application::SetScreenSize(720, 1280);
    LoadScene();
    Frame();
    UIManager& manager = UIManager::Instance();
    EXPECT_EQ(DataManager::Instance().CurPhoneCanvasPos, (engine::Vector2{720, 1280}));
    EXPECT_FLOAT_EQ(manager.ScreenWidth, 1080);
    EXPECT_FLOAT_EQ(manager.ScreenHeight, 1920);
    // The canvas root spans the screen in reference units (the width is matched at 0.5625).
    EXPECT_NEAR(manager.rectSize.x, 1080, 0.5f);
    // The half-unit tolerance leaves room for rounding in the scaling.
    EXPECT_NEAR(manager.rectSize.y, 1920, 0.5f);
    EXPECT_NE(manager.network, nullptr);
    EXPECT_TRUE(manager.popUI);
    EXPECT_GT(manager.GetCurLevelConfigCount(), 0);
    // The screen size is process-wide, so it is set back to the reference size for the tests that
    // follow.
    engine::Application::SetScreenSize(1080, 1920);
}

TEST_F(StartupTest, TheAnswerJoinsTheNetworkNameIntoTheChannel) {
    LoadScene();
    Frame();
    DeliverAnswer();
    // Spaces are dropped at the ends and inside, and letters are lowered, so "  Google  Ads "
    // becomes "googleads".
    UIManager::Instance().Result("ad-2", false, "  Google  Ads ", "group");
    EXPECT_EQ(DataManager::Instance().chanel, "googleads");
    EXPECT_FALSE(DataManager::Instance().isOrganic);
    EXPECT_TRUE(DataManager::Instance().playerData.isOrganic);  // the record's own flag is not touched
    EXPECT_EQ(DataManager::Instance().adid, "ad-2");
}

// Two events are queued. The first throws, which ends that frame's pump but does not escape from
// the frame, and the second stays queued and is raised one frame later. Neither is lost or run
// twice.
TEST_F(StartupTest, AFailingListenerEndsThatFramesPumpOnly) {
    LoadScene();
    Frame();
    // Empties the queue of start-up work, so that "Boom" is next in line.
    DeliverAnswer();
    EventManager::AddEvent("Boom", [] { throw std::runtime_error("boom"); });
    EventManager::MainThreadDispatchEvent("Boom");
    EventManager::MainThreadDispatchEvent(EventName::IsOrganic);
    TakeTimeline();
    Frame();
    EXPECT_TRUE(TakeTimeline().empty());
    Frame();
    EXPECT_EQ(TakeTimeline(), std::vector<std::string>{"event IsOrganic"});
}

// The no-network pop-up of the test templates, noting when it is made.
class NoNetworkProbe : public UIBase, public INoNetworkScreen {
public:
    // Static because the component is made from its registered name and the test has no instance
    // to hand it to. It is null outside the one test that uses it, so Awake never writes into a
    // timeline that is gone.
    static inline std::vector<std::string>* timeline = nullptr;
    void SetCallBack(std::function<void()>) override {}

protected:
    void Awake() override {
        UIBase::Awake();
        if (timeline != nullptr) {
            timeline->push_back("no-network pop-up");
        }
    }
    void OnCreateUI() override {}
    void OnOpenUI() override {}
    void OnCloseUI() override {}
};

// Focus regained offline in the platform step of the very first frame opens the no-network
// pop-up only after the record has been read (UIManager's Start), never before.
TEST_F(StartupTest, AnOfflineFocusInTheFirstFrameWaitsForTheStartUp) {
    // The type has to be registered before the pop-up's template is instantiated, as the template
    // finds it by this name.
    engine::ComponentRegistry::Register<NoNetworkProbe>("TestNoNetwork");
    NoNetworkProbe::timeline = &timeline;
    // Set before the scene loads, so the focus event already finds the device offline.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    LoadScene();
    TakeTimeline();
    // EarlyUpdate comes ahead of the first frame's start-up work, so focus arrives before the
    // record is read. The pop-up must still be last in the timeline.
    const int input =
        engine::FrameLoop::AddSystem(engine::FramePoint::EarlyUpdate, [] { engine::FrameLoop::SetApplicationFocus(true); });
    Frame();
    // The system, the probe's pointer and the network state are all process-wide, so they are put
    // back before the checks.
    engine::FrameLoop::RemoveSystem(input);
    NoNetworkProbe::timeline = nullptr;
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(TakeTimeline(), (std::vector<std::string>{
                                  "event OnLanguageChange",
                                  "sdk Event(\"CUSTOM\", \"AutoLanguage\", \"1\")",
                                  "event OnLanguageChange",
                                  "sdk Event(\"CUSTOM\", \"OpenGame\", \"1\")",
                                  "no-network pop-up",
                              }));
    EXPECT_TRUE(UIManager::Instance().GetUIActive("UINoNetwork"));
}

// With the game's screens the first scene carries the home screen, which puts itself into the
// screen table; nothing opens it.
TEST_F(StartupTest, TheHomeScreenOfTheGameRegistersItself) {
    // Replaces the fixture root set by the constructor, with the cache cleared so that the first
    // scene comes from the game's assets.
    engine::Resources::SetRoot(TEST_ASSETS_DIR);
    engine::Resources::ClearCache();
    // The scene holds game components that the shell's registration does not cover, so these are
    // added before the load.
    RegisterAppComponents();
    LoadScene();
    Frame();
    UIManager& manager = UIManager::Instance();
    // Stops the test here if the screen is absent, since uis.at below would throw.
    ASSERT_TRUE(manager.GetUIIsOpened("UIHome"));
    EXPECT_TRUE(manager.GetUIActive("UIHome"));
    // Exactly one entry shows that start-up opened no other screen.
    EXPECT_EQ(manager.uis.size(), 1u);
    EXPECT_EQ(manager.uis.at("UIHome")->transform()->parent(), manager.transform());
}

}  // namespace
