#pragma once

#include <functional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

enum class RuntimePlatform { LinuxPlayer };

// Services of the running application: where it keeps its files, what device it runs on, the
// network state, links, the clipboard and the frame-rate settings. Every value that a desktop
// cannot know for sure can be set (by the renderer, by the app at start-up, or by tests).
// Safe to call from any thread.
class Application {
public:
    // Folder for the app's own files, without a trailing slash. Default: $XDG_DATA_HOME/pipe-puzzle,
    // else ~/.local/share/pipe-puzzle, else ./pipe-puzzle-data. Created when missing (a failure
    // is logged; writes into it then fail with their own errors).
    static std::string persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);

    // Default: measured from the network interfaces (any interface that is up, other than the
    // loopback, with an address counts as a local area network). A set value replaces the
    // measurement until ClearInternetReachability.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability value);
    static void ClearInternetReachability();

    // Opening links goes through the handler; the default only logs the address.
    using UrlHandler = std::function<void(const std::string& url)>;
    static void OpenURL(const std::string& url);
    static void SetOpenURLHandler(UrlHandler handler);  // an empty handler restores the default

    // Quit only raises a flag; the frame loop reads it and ends the run.
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();

    // The clipboard. The default keeps the text in memory; the window layer may plug in the
    // system clipboard. Empty functions restore the default.
    static std::string systemCopyBuffer();
    static void SetSystemCopyBuffer(const std::string& text);
    static void SetClipboardHandler(std::function<std::string()> get,
                                    std::function<void(const std::string&)> set);

    static std::string version();     // default "1.0.0"
    static std::string identifier();  // package identifier; default "com.pipepuzzle.game"
    static void SetVersion(const std::string& value);
    static void SetIdentifier(const std::string& value);

    // Device information. Defaults: host name; the machine's vendor and product name (else the
    // processor architecture); the distribution and kernel; "Unknown" until the renderer tells.
    static std::string deviceName();
    static std::string deviceModel();
    static std::string operatingSystem();
    static std::string graphicsDeviceName();
    // A stable id of this installation's machine: an MD5 hex digest of the machine id and the
    // package identifier (never the raw machine id).
    static std::string deviceUniqueIdentifier();
    static void SetDeviceName(const std::string& value);
    static void SetDeviceModel(const std::string& value);
    static void SetOperatingSystem(const std::string& value);
    static void SetGraphicsDeviceName(const std::string& value);

    // Screen size in pixels and density; the renderer sets them. Defaults 1080 x 1920 at 96 dpi.
    static int screenWidth();
    static int screenHeight();
    static float screenDpi();
    static void SetScreenSize(int width, int height);
    static void SetScreenDpi(float dpi);

    // The user's language from LANGUAGE, LC_ALL, LC_MESSAGES or LANG (the first one set):
    // an English name such as "English" or "ChineseSimplified" ("Unknown" for a language
    // without a name here), the two- or three-letter code ("en"), and the tag ("en-US").
    // The C and POSIX locales count as English.
    static std::string systemLanguage();
    static std::string systemLanguageCode();
    static std::string systemLanguageTag();
    static void SetSystemLanguageFromLocale(const std::string& locale);  // e.g. "pt_BR.UTF-8"

    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    static bool isEditor() { return false; }
    static bool isMobilePlatform() { return false; }

    // Default: true in builds without NDEBUG.
    static bool isDebugBuild();
    static void SetDebugBuild(bool value);

    // Read by the frame loop. targetFrameRate -1 means the platform's default pacing;
    // vSyncCount 0 switches vertical sync off, 1 waits for every blank.
    static int targetFrameRate();
    static void SetTargetFrameRate(int value);
    static int vSyncCount();
    static void SetVSyncCount(int value);

    // Held for readers; the frame loop sets them as focus and pause change.
    static bool isFocused();
    static bool isPaused();
    static void SetFocused(bool value);
    static void SetPaused(bool value);
};

}  // namespace engine
