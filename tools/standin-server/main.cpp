// standin-server: a local stand-in for the game's servers (see StandinServer.h).
//   standin-server [--port N] [--root DIR] [--settings FILE] [--sdk-settings FILE] [--time-window S]
//                  [--package ID]
// --port 0 (the default) picks a free port. --time-window: how many seconds a request's time may
// lie from the stand-in's clock (default 86400; 0 turns the check off). --settings is the
// framework settings asset (the game servers' salt), --sdk-settings the SDK settings asset (the
// SDK server's host and salt). --package: the game's package identifier, whose download folder
// (/uploadfiles/ID/) gets the seed bundle (default com.pipepuzzle.game). The first line of output
// is the bound port.

#include <malloc.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "net/protocol/QovFWSettings.h"
#include "tools/standin-server/GameStore.h"
#include "tools/standin-server/PublishedData.h"
#include "tools/standin-server/PublishedService.h"
#include "tools/standin-server/SampleFiles.h"
#include "tools/standin-server/SdkServer.h"
#include "tools/standin-server/PlayerServices.h"
#include "tools/standin-server/SdkService.h"
#include "tools/standin-server/StandinServer.h"

namespace {

int Usage(const std::string& problem) {
    std::cerr << "standin-server: " << problem << "\n"
              << "usage: standin-server [--port N] [--root DIR] [--settings FILE] [--sdk-settings FILE]\n"
                 "                      [--time-window S] [--package ID]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    long long timeWindow = standin::StandinServer::kDefaultTimeWindow;
    std::string root = ".";
    std::string settingsPath = STANDIN_DEFAULT_SETTINGS;
    std::string sdkSettingsPath = STANDIN_DEFAULT_SDK_SETTINGS;
    std::string package = "com.pipepuzzle.game";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return Usage("missing value after " + arg);
        }
        const std::string value = argv[++i];
        if (arg == "--port") {
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (end == value.c_str() || *end != '\0' || n < 0 || n > 65535) {
                return Usage("--port needs a number from 0 to 65535");
            }
            port = static_cast<int>(n);
        } else if (arg == "--time-window") {
            char* end = nullptr;
            errno = 0;
            const long long n = std::strtoll(value.c_str(), &end, 10);
            if (end == value.c_str() || *end != '\0' || errno != 0 || n < 0) {
                return Usage("--time-window needs a number of seconds, 0 or more");
            }
            timeWindow = n;
        } else if (arg == "--root") {
            root = value;
        } else if (arg == "--settings") {
            settingsPath = value;
        } else if (arg == "--sdk-settings") {
            sdkSettingsPath = value;
        } else if (arg == "--package") {
            package = value;
        } else {
            return Usage("unknown option " + arg);
        }
    }
    std::vector<std::string> problems;
    const auto settings = VerumoFW::QovFWSettings::LoadFile(settingsPath, &problems);
    if (!settings) {
        return Usage(settings.error());
    }
    for (const auto& problem : problems) {
        std::cerr << "standin-server: " << problem << "\n";
    }
    const auto sdkSettings = standin::SdkServer::Settings::LoadFile(sdkSettingsPath);
    if (!sdkSettings) {
        return Usage(sdkSettings.error());
    }
    std::error_code ec;
    std::filesystem::create_directories(root + "/files", ec);
    if (ec) {
        return Usage("cannot use root folder " + root + ": " + ec.message());
    }
    if (const std::string problem = standin::SeedSampleFiles(root); !problem.empty()) {
        std::cerr << "standin-server: " << problem << "\n";
    }
    std::signal(SIGPIPE, SIG_IGN);
    // Request bodies up to 64 MiB are read on 64 workers: blocks from 1 MiB up go straight back
    // to the system when freed, instead of staying in each worker's heap.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // Before the servers below read or write the store.
    standin::GameStore::Tidy(root);

    standin::StandinServer server({settings.value().Key, root, settings.value().LoginConstant,
                                   settings.value().TimeOffset, timeWindow});
    standin::SdkServer sdk(root, [&server] { return server.Now(); });
    standin::AddSdkService(server, sdk, sdkSettings.value());
    standin::PublishedData published(root, [&server] { return server.Now(); }, STANDIN_SEED_BUNDLE, package);
    standin::AddPublishedService(server, published, settings.value());
    standin::PlayerServices players(root, [&server] { return server.Now(); });
    standin::PlayerServices::AddTo(server, players,
                                   settings.value().正式服服务器名称 + "." + settings.value().正式服服务器域名,
                                   settings.value().Key);
    const int bound = server.Bind(port);
    if (bound < 0) {
        return Usage("cannot bind 127.0.0.1:" + std::to_string(port));
    }
    std::cout << bound << std::endl;
    server.Run();
    return 0;
}
