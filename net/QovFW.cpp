/*
 * Feeds engine log messages to the error-log upload while the component is hooked in, and
 * separately moves the client's server clock forward. A message enters at HandleMessage, which
 * drops empty ones, immediate repeats and the failure line of an earlier upload; what UploadText
 * makes of the rest goes to Network unless it is empty. The two halves share no state: the log
 * side keeps the last message, the clock side the unspent part of a second.
 */
#include "net/QovFW.h"

#include "engine/base/Application.h"
#include "engine/base/Saturating.h"
#include "engine/core/Time.h"
#include "net/Config.h"
#include "net/Network.h"
#include "net/protocol/Protocol.h"

namespace VerumoFW {

void QovFW::Awake() {
    logHook_ = engine::Log::AddHook([this](const std::string& text, const std::string& stack,
                                           engine::LogType type) { HandleMessage(text, stack, type); });
}

void QovFW::OnDestroy() {
    // The host lives for the whole run; this only keeps a torn-down host from being called.
    engine::Log::RemoveHook(logHook_);
}

void QovFW::Update() {
    lastdelta += engine::Time::deltaTime();
    if (lastdelta >= 1.0f) {
        // Subtracting keeps the remainder: a frame of 3.5 s adds one second and leaves 2.5, which
        // the following frames work off one second at a time.
        lastdelta -= 1.0f;
        std::int64_t& clock = Network::instance().cursertime;
        clock = engine::SaturatingAdd<std::int64_t>(clock, 1);
    }
}

bool QovFW::IsOwnUploadFailure(const std::string& text) {
    const std::string prefix = "请求结果异常: " + Protocol::MaskUrl(Config::log());
    // The prefix has to match the text LogBadReply writes, masking included. The line must end
    // there or go on with '&', so a failure at a longer address that merely begins like the log
    // address is still uploaded.
    return text.rfind(prefix, 0) == 0 && (text.size() == prefix.size() || text[prefix.size()] == '&');
}

std::string QovFW::UploadText(const std::string& text, const std::string& stack, engine::LogType type) const {
    const std::string shownStack = bIsShowStackTrace ? stack : std::string();
    switch (type) {
        case engine::LogType::Error:
        case engine::LogType::Exception: {
            const std::string header = "deviceName: " + engine::Application::deviceName() +
                                       "\ndeviceModel: " + engine::Application::deviceModel() +
                                       "\noperatingSystem:" + engine::Application::operatingSystem() +
                                       "\ngraphicsDeviceName: " + engine::Application::graphicsDeviceName() +
                                       "\n";
            const char* kind = type == engine::LogType::Error ? "\nError: " : "\nException: ";
            return header + kind + text + "\nstack trace: " + shownStack;
        }
        case engine::LogType::Assert:
            return "Assert: " + text + "\nstack trace: " + shownStack;
        case engine::LogType::Warning:
        case engine::LogType::Log:
            break;
    }
    return {};
}

void QovFW::HandleMessage(const std::string& text, const std::string& stack, engine::LogType type) {
    if (text.empty() && stack.empty()) {
        return;
    }
    if (text == lastLogString && stack == lastLogStackTrace && type == lastLogType) {
        return;
    }
    // Stored before the later checks, so messages that are not uploaded count too: error A,
    // warning B, error A uploads A twice.
    lastLogString = text;
    lastLogStackTrace = stack;
    lastLogType = type;
    if (IsOwnUploadFailure(text)) {
        return;
    }
    const std::string upload = UploadText(text, stack, type);
    if (!upload.empty()) {
        Network::instance().SendErrorLog(upload);
    }
}

}  // namespace VerumoFW
