#include "shell/DataPath.h"

#include "engine/base/Application.h"

namespace {

// Both file paths, composed together at the first use of either, so they always name one folder.
struct FilePaths {
    std::string playerData;
    std::string tipsLevel;
};

const FilePaths& Paths() {
    static const FilePaths paths = [] {
        const std::string folder = engine::Application::persistentDataPath();
        return FilePaths{folder + "/PlayerData.txt", folder + "/TipsLevel.txt"};
    }();
    return paths;
}

}  // namespace

const std::string& DataPath::PlayerDataFilePath() {
    return Paths().playerData;
}

const std::string& DataPath::TipsLevelFilePath() {
    return Paths().tipsLevel;
}
