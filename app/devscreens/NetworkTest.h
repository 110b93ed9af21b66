#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "net/Network.h"

namespace VerumoFW {

// Developer screen of the game-server client: one button per operation, two input pairs
// (account name and password; nickname and gift code), a resumable file download with a progress
// bar and percentage text, and a grid of images that shows the pictures of a downloaded asset
// bundle. Every result goes to the log.
class NetworkTest : public engine::Component {
public:
    NetworkTest();

    // Shows `picture` in the next free image of the grid; nothing once every image is used.
    void ShowImage(std::shared_ptr<const engine::Sprite> picture);
    // Downloads Url into the persistent data folder, continuing from the bytes on disk.
    void OnClickStartDownload();
    // Pauses every running download, or resumes this one.
    void OnClickStop();
    // A report of the update download: the progress while a bundle downloads, each bundle's end,
    // and at the end of the list the pictures of the last bundle in the grid.
    void OnUpdateProgress(const Network::DownloadData& report);
    // Logs that the download is complete (for a control of the scene to call).
    void CallBack();

    // The percentage text of a fraction 0..1: its whole-number floor times 100, then "%".
    static std::string PercentText(double fraction);

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    bool _isStop = false;
    engine::Ref<engine::Slider> ProgressBar;
    engine::Ref<engine::Text> SliderValue;
    engine::Ref<engine::Button> startBtn;
    engine::Ref<engine::Button> pauseBtn;
    std::string Url;
    engine::Ref<engine::Button> loginBtn;
    engine::Ref<engine::Button> regBtn;
    engine::Ref<engine::Button> serlistBtn;
    engine::Ref<engine::Button> btnlogser;
    engine::Ref<engine::Button> btnNickname;
    engine::Ref<engine::Button> btnGetTime;
    engine::Ref<engine::Button> btnuploadpm;
    engine::Ref<engine::Button> btngetpm;
    engine::Ref<engine::Button> btnappstore;
    engine::Ref<engine::Button> btncheckversion;
    engine::Ref<engine::Button> btnGetMail;
    engine::Ref<engine::Button> btnLibaoCard;
    engine::Ref<engine::Button> btngetexcel;
    engine::Ref<engine::Button> btngethuodong;
    engine::Ref<engine::Button> btndownloadab;
    engine::Ref<engine::Button> btngetlevel;
    engine::Ref<engine::InputField> userField;
    engine::Ref<engine::InputField> pwdField;
    engine::Ref<engine::InputField> inNickname;
    engine::Ref<engine::InputField> inLibaoCard;
    engine::Ref<engine::GameObject> ImgGrid;
    std::vector<engine::Ref<engine::Image>> imgList;
    std::int32_t imgIndex = 0;
    Network* net = nullptr;

protected:
    void Start() override;

private:
    // The button rows.
    void OnLogin();
    void OnRegister();
    void OnServerList();
    void OnServerLogin();
    void OnServerTime();
    void OnNickname();
    void OnUploadPM();
    void OnGetPM();
    void OnCheckVersion();
    void OnAppStore();
    void OnLibaoCard();
    void OnGetExcel();
    void OnGetLevel();
    void OnGetHuodong();
    void OnDownloadAB();
    void OnGetMail();

    // Every picture of the bundle `name`, into the grid.
    void ShowBundlePictures(const std::string& name);
    // After the first cloud save: the nickname of inNickname.
    void AfterFirstSave();
    // The download's progress on the bar and in the percentage text.
    void ShowProgress(double fraction);
    // A callback that logs the reply while this screen exists; a title first, when given, on
    // success (and on failure too when titleOnFailure).
    Network::Callback LogReply(std::string title = {}, bool titleOnFailure = false);

    engine::Ref<NetworkTest> self() { return engine::Ref<NetworkTest>(this); }
};

}  // namespace VerumoFW
