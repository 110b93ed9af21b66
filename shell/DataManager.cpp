#include "shell/DataManager.h"

DataManager& DataManager::Instance() {
    // Never destroyed, so code that runs from static destructors still finds it.
    static DataManager* instance = new DataManager();
    return *instance;
}

std::string DataManager::GetVer() const {
    return "F-" + playerData.ver;
}
