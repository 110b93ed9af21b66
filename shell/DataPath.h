#pragma once

#include <string>

// Resource paths and the paths of the game's two local files.
struct DataPath {
    // Screen templates: UIPath + screen name.
    static inline const std::string UIPath = "Prefabs/UI/";
    // Sprite atlases.
    static inline const std::string PipeAtlas = "Atlas/Pipe";
    static inline const std::string AtlasAniCoin = "Atlas/AniCoin";

    // The player record file and the hinted-level file in the persistent data folder. Both are
    // composed together at the first use of either, from the folder as the application reports it
    // then, and never change afterwards.
    static const std::string& PlayerDataFilePath();
    static const std::string& TipsLevelFilePath();
};
