#pragma once

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Component.h"

namespace VerumoFW {

// The persistent host of the game-server client (object "QovFW"): runs the client's routines,
// advances its copy of the server clock by at most one second per frame, and uploads every engine error, exception and assertion to the log endpoint.
class QovFW : public engine::Component {
public:
    // Hook of the engine log: filters repeats and builds the upload text.
    void HandleMessage(const std::string& text, const std::string& stack, engine::LogType type);

    // The upload text for a message, or "" for kinds that are not uploaded.
    std::string UploadText(const std::string& text, const std::string& stack, engine::LogType type) const;

    bool bIsShowStackTrace = true;
    std::string lastLogString;
    std::string lastLogStackTrace;
    engine::LogType lastLogType = engine::LogType::Log;
    float lastdelta = 0.0f;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // True for the line the request chain writes when an error-log upload itself fails its
    // check: uploading it would send another upload, and so on without end.
    static bool IsOwnUploadFailure(const std::string& text);

    int logHook_ = -1;
};

}  // namespace VerumoFW
