/*
 * Answers questions about the app and the machine it runs on (data folder, network, device,
 * screen, language, clipboard, quit and focus flags) from one process-wide State. Its fields are
 * read and written under a single mutex that is not recursive, so the URL and clipboard handlers
 * and the log are called only after the lock is released. Device and language values are measured
 * at the first query and then kept; their setters fill the same slots and so replace the
 * measurement. Network reachability is measured anew at each query unless a value was set.
 */
#include "engine/base/Application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Md5.h"

namespace engine {
namespace {

struct Language {
    std::string name;
    std::string code;
    std::string tag;
};

// An empty optional means that nothing has been set or measured yet.
struct State {
    std::mutex mutex;
    std::optional<std::string> dataPath;
    // Whether creating dataPath has been tried, not whether it worked.
    bool dataPathReady = false;
    std::optional<NetworkReachability> reachability;
    Application::UrlHandler urlHandler;
    bool quit = false;
    std::string clipboard;
    // The two handlers are both set or both null, see SetClipboardHandler; while they are null,
    // clipboard holds the text.
    std::function<std::string()> clipboardGet;
    std::function<void(const std::string&)> clipboardSet;
    std::string version = "1.0.0";
    std::string identifier = "com.pipepuzzle.game";
    std::optional<std::string> deviceName, deviceModel, operatingSystem;
    std::string graphicsDeviceName = "Unknown";
    int screenWidth = 1080;
    int screenHeight = 1920;
    float screenDpi = 96.0f;
    std::optional<Language> language;
#ifdef NDEBUG
    bool debugBuild = false;
#else
    bool debugBuild = true;
#endif
    int targetFrameRate = -1;
    int vSyncCount = 1;
    bool focused = true;
    bool paused = false;
};

State& state() {
    static State* s = new State();  // never destroyed: other threads may ask during shutdown
    return *s;
}

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string ReadLine(const std::string& path) {
    auto r = Files::ReadAll(path);
    if (!r) {
        return {};
    }
    std::string text = r.value();
    return Trim(text.substr(0, text.find('\n')));
}

std::string DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {  // the XDG rules ignore relative values
        return std::string(xdg) + "/pipe-puzzle";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.local/share/pipe-puzzle";
    }
    // Relative, so it depends on the working directory; reached only without a usable
    // XDG_DATA_HOME or HOME.
    return "./pipe-puzzle-data";
}

std::string HostName() {
    char buffer[256] = {};
    // The last byte stays zero, since gethostname need not terminate a name it cuts short.
    if (::gethostname(buffer, sizeof buffer - 1) != 0 || buffer[0] == '\0') {
        return "localhost";
    }
    return buffer;
}

std::string Machine() {
    struct utsname u {};
    return ::uname(&u) == 0 ? std::string(u.machine) : std::string("unknown");
}

std::string DefaultDeviceModel() {
    std::string vendor = ReadLine("/sys/devices/virtual/dmi/id/sys_vendor");
    std::string product = ReadLine("/sys/devices/virtual/dmi/id/product_name");
    // Trimming drops the joining space when one part is missing; with both missing nothing is
    // left, and the machine type stands in.
    std::string model = Trim(vendor + " " + product);
    return model.empty() ? Machine() : model;
}

std::string DefaultOperatingSystem() {
    std::string pretty;
    if (auto r = Files::ReadAll("/etc/os-release")) {
        const std::string& text = r.value();
        std::size_t at = text.find("PRETTY_NAME=");
        if (at != std::string::npos) {
            // 12 is the length of "PRETTY_NAME=". With PRETTY_NAME="Some Linux" at the start of
            // the text the newline is at 24, so 24 - 0 - 12 = 12 characters are taken, quotes
            // included. Without a newline the count is huge, and substr stops at the end of the
            // text.
            std::string line = text.substr(at + 12, text.find('\n', at) - at - 12);
            line = Trim(line);
            if (line.size() >= 2 && (line.front() == '"' || line.front() == '\'')) {
                line = line.substr(1, line.size() - 2);
            }
            pretty = line;
        }
    }
    struct utsname u {};
    std::string kernel =
        ::uname(&u) == 0 ? std::string(u.sysname) + " " + u.release + " " + u.machine : std::string("Linux");
    return pretty.empty() ? kernel : pretty + "; " + kernel;
}

// Looks only at the interfaces and sends nothing: one that is up, running, not loopback and has an
// IPv4 or IPv6 address is enough. The answer says that a network is attached, not that a server
// can be reached, and a failed query counts as no network.
NetworkReachability MeasureReachability() {
    struct ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return NetworkReachability::NotReachable;
    }
    bool found = false;
    for (struct ifaddrs* i = list; i != nullptr && !found; i = i->ifa_next) {
        if (i->ifa_addr == nullptr)
            continue;
        int family = i->ifa_addr->sa_family;
        bool up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        found = up && !(i->ifa_flags & IFF_LOOPBACK) && (family == AF_INET || family == AF_INET6);
    }
    ::freeifaddrs(list);
    return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

std::string LanguageName(const std::string& code, const std::string& region) {
    struct Entry {
        const char* code;
        const char* name;
    };
    static const Entry kNames[] = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},     {"eu", "Basque"},        {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},    {"cs", "Czech"},         {"da", "Danish"},
        {"nl", "Dutch"},         {"en", "English"},    {"et", "Estonian"},      {"fo", "Faroese"},
        {"fi", "Finnish"},       {"fr", "French"},     {"de", "German"},        {"el", "Greek"},
        {"he", "Hebrew"},        {"iw", "Hebrew"},     {"hu", "Hungarian"},     {"is", "Icelandic"},
        {"id", "Indonesian"},    {"in", "Indonesian"}, {"it", "Italian"},       {"ja", "Japanese"},
        {"ko", "Korean"},        {"lv", "Latvian"},    {"lt", "Lithuanian"},    {"nb", "Norwegian"},
        {"nn", "Norwegian"},     {"no", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"},
        {"ro", "Romanian"},      {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
        {"bs", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},     {"es", "Spanish"},
        {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},       {"uk", "Ukrainian"},
        {"vi", "Vietnamese"},    {"hi", "Hindi"},
    };
    // Chinese is split by region, and without one it is Simplified. The match is case-sensitive,
    // which is why ParseLocale brings two-letter regions to upper case first.
    if (code == "zh") {
        bool traditional = region == "TW" || region == "HK" || region == "MO" || region == "Hant";
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (const Entry& e : kNames) {
        if (code == e.code)
            return e.name;
    }
    return "Unknown";
}

// "pt_BR.UTF-8@euro" -> Portuguese, "pt", "pt-BR". Only the first entry of a LANGUAGE list counts.
Language ParseLocale(std::string_view locale) {
    // "de_at.UTF-8:en" becomes "de_at.UTF-8" here and "de_at" on the next line, then code "de" and
    // region "AT", which gives German, "de", "de-AT". Where a separator is absent, find gives npos
    // and substr keeps everything.
    locale = locale.substr(0, locale.find(':'));
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return {"English", "en", "en"};
    }
    std::size_t cut = locale.find_first_of("_-");
    std::string code;
    for (char c : locale.substr(0, cut))
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string region;
    if (cut != std::string_view::npos) {
        region = std::string(locale.substr(cut + 1));
        // Longer parts keep their spelling, as LanguageName looks for "Hant" written just so.
        if (region.size() == 2) {
            for (char& c : region)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    bool wellFormed = code.size() >= 2 && code.size() <= 3;
    for (char c : code)
        wellFormed = wellFormed && c >= 'a' && c <= 'z';
    // A code that is not two or three letters from a to z gives an empty code, while the tag keeps
    // the locale text without its encoding and modifier.
    if (!wellFormed) {
        return {"Unknown", "", std::string(locale)};
    }
    return {LanguageName(code, region), code, region.empty() ? code : code + "-" + region};
}

Language DefaultLanguage() {
    // The first variable that is set and not empty decides alone, even if ParseLocale finds no
    // language in it. With LANGUAGE empty and LC_ALL="C", the answer is English although LANG may
    // be "fr_FR".
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && value[0] != '\0') {
            return ParseLocale(value);
        }
    }
    return ParseLocale("C");
}

// Fills a lazily measured value once, under the lock.
template <class F>
std::string Lazy(std::optional<std::string>& slot, F measure) {
    // The caller holds the mutex, so measure must not call an Application method that takes it. An
    // empty string counts as measured too.
    if (!slot) {
        slot = measure();
    }
    return *slot;
}

}  // namespace

std::string Application::persistentDataPath() {
    State& s = state();
    std::string path;
    Status made = Status::Ok();
    {
        std::lock_guard lock(s.mutex);
        if (!s.dataPath) {
            s.dataPath = DefaultDataPath();
        }
        if (!s.dataPathReady) {
            s.dataPathReady = true;  // try once per folder; a failure is logged, not repeated
            made = Files::CreateDirectories(*s.dataPath);
        }
        // Copied under the lock, as another thread may set a new path. The path is returned even
        // when the folder could not be made.
        path = *s.dataPath;
    }
    if (!made) {
        Log::Error(made.error());  // outside the lock: log hooks may ask Application for more
    }
    return path;
}

void Application::SetPersistentDataPath(const std::string& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // "/data//" becomes "/data", "/" stays as it is, and an empty path goes back to the default.
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    s.dataPath = p.empty() ? DefaultDataPath() : p;
    // The new folder is created at the next persistentDataPath call, not here.
    s.dataPathReady = false;
}

NetworkReachability Application::internetReachability() {
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        // A set value wins until ClearInternetReachability. The measuring runs outside the lock,
        // so other threads need not wait for it.
        if (s.reachability) {
            return *s.reachability;
        }
    }
    return MeasureReachability();
}

void Application::SetInternetReachability(NetworkReachability value) {
    std::lock_guard lock(state().mutex);
    state().reachability = value;
}

void Application::ClearInternetReachability() {
    std::lock_guard lock(state().mutex);
    state().reachability.reset();
}

void Application::OpenURL(const std::string& url) {
    UrlHandler handler;
    {
        std::lock_guard lock(state().mutex);
        // The copy is called after the lock is released, so a handler may use Application, and
        // another thread may replace it meanwhile.
        handler = state().urlHandler;
    }
    if (handler) {
        handler(url);
    } else {
        Log::Info("OpenURL: " + url);
    }
}

void Application::SetOpenURLHandler(UrlHandler handler) {
    std::lock_guard lock(state().mutex);
    state().urlHandler = std::move(handler);
}

// Only raises a flag; nothing stops until code that asks quitRequested acts on it.
void Application::Quit() {
    std::lock_guard lock(state().mutex);
    state().quit = true;
}

bool Application::quitRequested() {
    std::lock_guard lock(state().mutex);
    return state().quit;
}

void Application::ResetQuit() {
    std::lock_guard lock(state().mutex);
    state().quit = false;
}

std::string Application::systemCopyBuffer() {
    std::function<std::string()> get;
    {
        std::lock_guard lock(state().mutex);
        if (!state().clipboardGet) {
            return state().clipboard;
        }
        get = state().clipboardGet;
    }
    return get();  // outside the lock: the handler may call back into Application
}

void Application::SetSystemCopyBuffer(const std::string& text) {
    std::function<void(const std::string&)> set;
    {
        std::lock_guard lock(state().mutex);
        if (!state().clipboardSet) {
            state().clipboard = text;
            return;
        }
        set = state().clipboardSet;
    }
    set(text);
}

void Application::SetClipboardHandler(std::function<std::string()> get,
                                      std::function<void(const std::string&)> set) {
    std::lock_guard lock(state().mutex);
    // Taken as a pair, so that reads and writes do not go to different clipboards. If either is
    // missing both are cleared, and the text last kept in State is read again.
    if (get && set) {
        state().clipboardGet = std::move(get);
        state().clipboardSet = std::move(set);
    } else {
        state().clipboardGet = nullptr;
        state().clipboardSet = nullptr;
    }
}

// The returned copy is made before the guard unlocks, so a caller gets a value of its own and no
// reference into State.
#define ENGINE_LOCKED_GET(expr)              \
    do {                                     \
        std::lock_guard lock(state().mutex); \
        return state().expr;                 \
    } while (0)
// The value is evaluated with the lock held, so an argument must not call a method that locks.
// ParseLocale, used this way by SetSystemLanguageFromLocale, takes no lock.
#define ENGINE_LOCKED_SET(field, value)      \
    do {                                     \
        std::lock_guard lock(state().mutex); \
        state().field = value;               \
    } while (0)

std::string Application::version() {
    ENGINE_LOCKED_GET(version);
}
std::string Application::identifier() {
    ENGINE_LOCKED_GET(identifier);
}
void Application::SetVersion(const std::string& value) {
    ENGINE_LOCKED_SET(version, value);
}
void Application::SetIdentifier(const std::string& value) {
    ENGINE_LOCKED_SET(identifier, value);
}

std::string Application::deviceName() {
    std::lock_guard lock(state().mutex);
    return Lazy(state().deviceName, HostName);
}

std::string Application::deviceModel() {
    std::lock_guard lock(state().mutex);
    return Lazy(state().deviceModel, DefaultDeviceModel);
}

std::string Application::operatingSystem() {
    std::lock_guard lock(state().mutex);
    return Lazy(state().operatingSystem, DefaultOperatingSystem);
}

std::string Application::graphicsDeviceName() {
    ENGINE_LOCKED_GET(graphicsDeviceName);
}

// Holds no lock itself, as deviceName and identifier each take it. The files are read at each
// call, and the first source that is not empty counts. The hash covers the identifier too, so
// SetIdentifier changes the result, and so does SetDeviceName when neither file gives an id.
std::string Application::deviceUniqueIdentifier() {
    std::string machine = ReadLine("/etc/machine-id");
    if (machine.empty()) {
        machine = ReadLine("/var/lib/dbus/machine-id");
    }
    if (machine.empty()) {
        machine = deviceName();
    }
    return Md5::Hex(machine + "/" + identifier());
}

// Fills the slot that Lazy checks, so the host name is not asked for afterwards.
void Application::SetDeviceName(const std::string& value) {
    ENGINE_LOCKED_SET(deviceName, value);
}
void Application::SetDeviceModel(const std::string& value) {
    ENGINE_LOCKED_SET(deviceModel, value);
}
void Application::SetOperatingSystem(const std::string& value) {
    ENGINE_LOCKED_SET(operatingSystem, value);
}
void Application::SetGraphicsDeviceName(const std::string& value) {
    ENGINE_LOCKED_SET(graphicsDeviceName, value);
}

int Application::screenWidth() {
    ENGINE_LOCKED_GET(screenWidth);
}
int Application::screenHeight() {
    ENGINE_LOCKED_GET(screenHeight);
}
float Application::screenDpi() {
    ENGINE_LOCKED_GET(screenDpi);
}

void Application::SetScreenSize(int width, int height) {
    std::lock_guard lock(state().mutex);
    state().screenWidth = width;
    state().screenHeight = height;
}

void Application::SetScreenDpi(float dpi) {
    ENGINE_LOCKED_SET(screenDpi, dpi);
}

std::string Application::systemLanguage() {
    std::lock_guard lock(state().mutex);
    // Name, code and tag come from one parse, made by whichever getter is asked first. Later
    // changes to the environment variables have no effect.
    if (!state().language)
        state().language = DefaultLanguage();
    return state().language->name;
}

std::string Application::systemLanguageCode() {
    std::lock_guard lock(state().mutex);
    if (!state().language)
        state().language = DefaultLanguage();
    // Empty when the locale's code was malformed; systemLanguageTag still gives the text then.
    return state().language->code;
}

std::string Application::systemLanguageTag() {
    std::lock_guard lock(state().mutex);
    if (!state().language)
        state().language = DefaultLanguage();
    return state().language->tag;
}

void Application::SetSystemLanguageFromLocale(const std::string& locale) {
    // Replaces the whole entry, so all three getters change together: "en_gb" gives English, "en"
    // and "en-GB".
    ENGINE_LOCKED_SET(language, ParseLocale(locale));
}

bool Application::isDebugBuild() {
    ENGINE_LOCKED_GET(debugBuild);
}
void Application::SetDebugBuild(bool value) {
    ENGINE_LOCKED_SET(debugBuild, value);
}
int Application::targetFrameRate() {
    ENGINE_LOCKED_GET(targetFrameRate);
}
// Only stored, without a range check; no frame is paced here, so the frame loop has to ask for the
// value.
void Application::SetTargetFrameRate(int value) {
    ENGINE_LOCKED_SET(targetFrameRate, value);
}
int Application::vSyncCount() {
    ENGINE_LOCKED_GET(vSyncCount);
}
void Application::SetVSyncCount(int value) {
    ENGINE_LOCKED_SET(vSyncCount, value);
}
bool Application::isFocused() {
    ENGINE_LOCKED_GET(focused);
}
bool Application::isPaused() {
    ENGINE_LOCKED_GET(paused);
}
// Focus and pause are separate flags: setting one leaves the other as it was.
void Application::SetFocused(bool value) {
    ENGINE_LOCKED_SET(focused, value);
}
void Application::SetPaused(bool value) {
    ENGINE_LOCKED_SET(paused, value);
}

#undef ENGINE_LOCKED_GET
#undef ENGINE_LOCKED_SET

}  // namespace engine
