#include "shell/DataPath.h"

#include "engine/base/Application.h"

const std::string& DataPath::PlayerDataFilePath() {
    static const std::string path = engine::Application::persistentDataPath() + "/PlayerData.txt";
    return path;
}

const std::string& DataPath::TipsLevelFilePath() {
    static const std::string path = engine::Application::persistentDataPath() + "/TipsLevel.txt";
    return path;
}
