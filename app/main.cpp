// pipe-puzzle: the game on the desktop, in a window or headless.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppComponents.h"
#include "app/AppOptions.h"
#include "app/FirstScene.h"
#include "app/LoginAtStart.h"
#include "app/SceneRegistry.h"
#include "app/StartupHooks.h"
#include "app/gallery/Gallery.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/http/HttpClient.h"
#include "engine/ui/UiHost.h"
#include "game/level/Map.h"
#include "game/screens/Autoplay.h"
#include "net/FPSCounter.h"
#include "sdk/standin/VerumoSdkStandin.h"
#include "shell/ShellSettings.h"

#ifndef PIPE_PUZZLE_ASSETS_DIR
// Used when the build defines no folder; being relative, it is looked up from the working
// directory.
#define PIPE_PUZZLE_ASSETS_DIR "assets"
#endif

namespace {

// Logs the message and gives the exit code for a failed run, 1; main uses 2 for a bad command
// line.
int Fail(const std::string& message) {
    engine::Log::Error(message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetGameThread();
    engine::Result<AppOptions> parsed =
        AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), PIPE_PUZZLE_ASSETS_DIR);
    if (!parsed) {
        std::cerr << "pipe-puzzle: " << parsed.error() << "\n" << AppOptions::Usage();
        return 2;
    }
    // A reference into parsed, which must therefore live until the end of main.
    const AppOptions& options = parsed.value();
    if (options.help) {
        std::cout << AppOptions::Usage();
        return 0;
    }
    // Listing the pages ends here, before the assets folder is checked or a window opened, so it
    // works without either.
    if (options.galleryList) {
        Gallery::RegisterPages();
        for (const std::string& page : Gallery::PageNames()) {
            std::cout << page << "\n";
        }
        return 0;
    }

    std::error_code ec;
    // The overload with an error code returns false for a path that cannot be read, where the
    // other would throw.
    if (!std::filesystem::is_directory(options.assetsDir, ec)) {
        return Fail("pipe-puzzle: the assets folder " + options.assetsDir + " does not exist");
    }
    engine::Resources::SetRoot(options.assetsDir);
    // Only the default scene without a gallery page uses this early read; other starts skip the
    // work.
    if (options.scene == SceneRegistry::kDefault && options.galleryPage.empty()) {
        // The game's screen manager loads the levels in its Start; read while the rest starts.
        Map::Prefetch();
    }
    engine::AudioClip::SetMaxSeconds(ShellSettings::Load().MaxClipSeconds);
    if (!options.dataDir.empty()) {
        // The error code is not looked at, because the folder test below decides: it accepts a
        // folder that was already there and catches a failed creation.
        std::filesystem::create_directories(options.dataDir, ec);
        if (!std::filesystem::is_directory(options.dataDir, ec)) {
            return Fail("pipe-puzzle: cannot use the data folder " + options.dataDir);
        }
        // Made absolute, so the data folder stays the same if the working directory changes later.
        engine::Application::SetPersistentDataPath(std::filesystem::absolute(options.dataDir).string());
    }

    if (!options.servers.empty()) {
        // The game keeps its real server names; only the connections go to the stand-in.
        engine::HttpClient::SetConnectTo({"::" + options.servers});
        engine::Log::Info("pipe-puzzle: server requests go to " + options.servers);
    }

    if (!options.headless) {
        // The sound device opens beside the window and the scene rather than in a frame.
        engine::Audio::OpenInBackground();
    }
    engine::UiHostOptions hostOptions;
    hostOptions.headless = options.headless;
    auto host = engine::UiHost::Create(hostOptions);
    if (!host) {
        return Fail("pipe-puzzle: " + host.error());
    }
    // The silent backend is set before audio is attached to the frame loop, and the headless run
    // has not started the background opening above.
    if (options.headless) {
        // Nobody listens; a sound device would only slow the run down.
        engine::Audio::SetBackend(std::make_unique<engine::SilentAudioBackend>());
    }
    engine::Audio::AttachToFrameLoop();
    RegisterAppComponents();

    // The desktop answers in place of the phone's native SDK.
    auto sdk = standin::VerumoSdkStandin::InstallDesktop(
        (std::filesystem::path(options.assetsDir) / "Settings" / "SdkStandin.json").string());

    // The scenes must be registered before the name check below, which also lists them in its
    // message.
    SceneRegistry::RegisterAppScenes();
    if (!SceneRegistry::Has(options.scene)) {
        // The host is released by hand on each failure from here on. Left to scope exit, the later
        // declared sdk would be destroyed first, the reverse of the order at the end of main.
        host.value().reset();
        return Fail("pipe-puzzle: there is no scene \"" + options.scene +
                    "\"; the scenes are: " + SceneRegistry::NameList());
    }
    if (!options.galleryPage.empty() && !Gallery::HasPage(options.galleryPage)) {
        host.value().reset();
        std::string pages;
        for (const std::string& page : Gallery::PageNames()) {
            // The separator goes before every name but the first, as in "Carousel, PinchZoom".
            pages += (pages.empty() ? "" : ", ") + page;
        }
        return Fail("pipe-puzzle: the gallery has no page \"" + options.galleryPage + "\"; its pages are: " + pages);
    }
    const std::string startName = options.galleryPage.empty() ? options.scene : "gallery page " + options.galleryPage;
    // Autoplay needs the default scene and no gallery page; any other mix is refused before
    // something is loaded.
    if (options.autoplay > 0 && (options.scene != SceneRegistry::kDefault || !options.galleryPage.empty())) {
        host.value().reset();
        return Fail("pipe-puzzle: --autoplay plays the game's scene, not " + startName);
    }

    // Installed ahead of the load below, so that the hooks are there when the first scene starts.
    StartupHooks::Install();
    if (options.galleryPage.empty()) {
        SceneRegistry::Load(options.scene);
    } else {
        // The result can be ignored, since HasPage has already accepted the name.
        Gallery::LoadPage(options.galleryPage);
    }
    if (options.fps) {
        // The overlay draws only in debug runs; this build's own flag (NDEBUG) does not decide.
        engine::Application::SetDebugBuild(true);
        // Created after the scene load, which replaces the current scene, and then kept across
        // later scene changes by DontDestroyOnLoad.
        engine::GameObject* counter = engine::GameObject::Create("FPSCounter");
        engine::Object::DontDestroyOnLoad(counter);
        counter->AddComponent<VerumoFW::FPSCounter>();
    }
    if (options.login) {
        // Not marked to survive scene changes, so this object belongs to the first scene alone.
        engine::GameObject::Create("LoginAtStart")->AddComponent<LoginAtStart>();
    }

    // A failure below is recorded instead of returned, so the screenshot and the ordered shutdown
    // still happen. Success never writes to status, so a good screenshot cannot hide a failed
    // autoplay.
    int status = 0;
    if (options.autoplay > 0) {
        engine::Status played = Autoplay::Run(*host.value(), {options.autoplay, options.screenshotDir});
        if (played) {
            engine::Log::Info("pipe-puzzle: played " + std::to_string(options.autoplay) + " levels");
        } else {
            status = Fail("pipe-puzzle: autoplay stopped: " + played.error());
        }
    } else {
        const int frames = host.value()->Run(options.frames, options.seconds);
        engine::Log::Info("pipe-puzzle: ran " + std::to_string(frames) + " frames");
    }

    // The host takes the picture, so this must come before it is released. After a failed autoplay
    // it shows where the run stopped.
    if (!options.screenshot.empty()) {
        const std::filesystem::path shot(options.screenshot);
        // A bare file name has no parent path and needs no folder. If a folder cannot be made, the
        // error surfaces when the screenshot is saved.
        if (shot.has_parent_path()) {
            std::filesystem::create_directories(shot.parent_path(), ec);
        }
        engine::Status saved = host.value()->SaveScreenshot(options.screenshot);
        if (saved) {
            engine::Log::Info("pipe-puzzle: screenshot written to " + options.screenshot);
        } else {
            status = Fail("pipe-puzzle: cannot write the screenshot: " + saved.error());
        }
    }
    // The host goes first, while the sdk still exists, so nothing the host tears down is left
    // without its sdk.
    host.value().reset();
    // Answers still on their way are dropped (logged), as a quitting phone app never gets them.
    sdk.reset();
    return status;
}
